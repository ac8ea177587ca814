{ EXPECT
  output: 0 0 False False
  output: 1 0 False False
  output: 4 526248 [seed]
  output: 11 444007 [edseedxyzbz]
  output: 2 2642 [Rd]
  output: 37 971405 [seedseedseed]
  output: 11 14 False False
  output: 17 0 False False
  output: 56 297704 [dyzbzdseedxy]
  output: 11 444007 [edseedxyzbz]
  output: 43 482031 [seedseedseed]
  output: 56 297704 [dyzbzdseedxy]
  output: 226 285615 [dyzbzdseedxy]
  output: 3 96323 [aac]
  output: 183 530324 [zdsdxyzbzyxy]
  output: 3 100292 [eed]
  output: 31 0 False False
  output: 39 0 True False
  output: 8 546184 [aadyzbzd]
  output: 8 271175 [aacxazca]
  output: 180 84891 [Qdsdbzyxyedx]
  output: 16 333231 [eedaxayaeeda]
  output: 41 0 True False
  output: 8 271175 [aacxazca]
  output: 47 3 False False
  output: 28 86603 [zyxyedzyxyed]
  output: 16 333231 [eedaxayaeeda]
  output: 180 84891 [Qdsdbzyxyedx]
  output: 178 222050 [sdbzyxyedxyz]
  output: 16 333231 [eedaxayaeeda]
  output: 24 839290 [Syzyxyedeeda]
  output: 22 477825 [byxyedeedaxa]
  output: 177 633801 [Qdsdbzedxyzb]
  output: 36 782306 [byyxcxbyyxcx]
  output: 177 278269 [dedxyzbacbxb]
  output: 546 802824 [Qdsdbzedxyzb]
  output: 203 987601 [dedxyzbacbxb]
  output: 546 802824 [Qdsdbzedxyzb]
  output: 203 987601 [dedxyzbacbxb]
  output: 78 0 False False
  output: 5 99558 [cxaax]
  output: 5 99558 [cxaax]
  output: 206 349930 [dxcyedxyzbac]
  output: 551 763641 [Qbzedxzbazcx]
  output: 1 98 [b]
  output: 5 445873 [cbbzb]
  output: 1111 275177 [Qbzedxzbazbc]
  output: 15 21454 [Qbzedxzbazbc]
  output: 1 98 [b]
  output: 92 0 False False
  output: 5 445873 [cbbzb]
  output: 98 0 True False
  output: 1 81 [Q]
  output: 5 445873 [cbbzb]
  output: 7 8927 [Qbzedxz]
  output: 16 721495 [Qbzedxzbazbb]
  output: 100 0 False False
  output: 105 0 True False
  output: 1 81 [Q]
  output: 8 200144 [bzbxQbze]
  output: 10 340400 [bzbxQbzeQQ]
  output: 0 0 []
  output: 0 0 []
  output: 5 498689 [cczxy]
  output: 29 606967 [QbzbxQbzeQQb]
  output: 89 515318 [bzbxQbzeQQbz]
  output: 89 515318 [bzbxQbzeQQbz]
  output: 121 0 True True
  output: 122 0 False False
  output: 2 3850 [yc]
  output: 107 445631 [yzxyycbzbxQb]
  output: 32 164422 [QbzbQQbyacbx]
  output: 89 130750 [QzbxQbzeQQbz]
  output: 138 4 False False
  output: 92 235200 [bxQbzeQQbzbx]
  output: 300 382434 [xyycbzbxQbze]
  output: 196 658675 [ybQbzbbxQbze]
  output: 420 566944 [yzxyycbzbxQb]
  output: 145 0 False False
  output: 300 382434 [xyycbzbxQbze]
  output: 18 896966 [zbxQbzeQQzbx]
  output: 300 382434 [xyycbzbxQbze]
  output: 0 0 []
  output: 5 468217 [cbzbz]
  output: 150 0 True False
  output: 154 0 True True
  output: 26 465375 [zbxQbzeQQbzb]
  output: 159 6 False False
  output: 300 382434 [xyycbzbxQbze]
  output: 300 382434 [xyycbzbxQbze]
  output: 3 120402 [zbz]
  output: 4 39911 [bzbz]
  output: live 0
}
program AnsiStringOps;
{$IFDEF FPC}{$H+}{$ENDIF}
{ A fixed sequence of generated AnsiString joins, copies, deletions,
  insertions, character stores, comparisons and searches on four
  variables, checked against an independent implementation; no block is
  left at the end. }
var
  A, B, C, D: AnsiString;
  Base: LongInt;

function Twice(const S: AnsiString): AnsiString;
begin
  Result := S + S;
end;

{ The length and a checksum of the characters (the text may be long). }
procedure Show(const S: AnsiString);
var
  I, Sum: LongInt;
begin
  Sum := 0;
  for I := 1 to Length(S) do Sum := (Sum * 31 + Ord(S[I])) mod 1000003;
  WriteLn(Length(S), ' ', Sum, ' [', Copy(S, 1, 12), ']');
end;

begin
{$IFNDEF FPC}
  Base := AnsiBlocksLive;
{$ENDIF}
  A := 'seed';
  B := '';
  C := A + 'xyz';
  D := C;
  WriteLn(0, ' ', Pos('cb', D), ' ', D < C, ' ', D = B);
  WriteLn(1, ' ', Pos('cyc', D), ' ', D < D, ' ', D = 'abbbz');
  B := 'zacxayxz';
  if Length(B) > 0 then B[1] := 'R';
  C := A + Copy(C, 1, 300) + 'bz';
  B := '' + A + C + C + D;
  D := Copy(B, 1, 300);
  B := Copy(C, 3, 300);
  C := Copy(A, 3, 300);
  if Length(C) > 0 then C[1] := 'R';
  Show(A); Show(B); Show(C); Show(D);
  D := D;
  WriteLn(11, ' ', Pos('y', D), ' ', D < D, ' ', D = C + 'ya');
  D := Twice(Copy(B, 2, 300));
  C := Copy(B, 3, 300);
  D := D + 'y' + D + C + B;
  if Length(A) > 400 then SetLength(A, 1);
  Delete(D, 2, 5);
  WriteLn(17, ' ', Pos('', A), ' ', A < D, ' ', A = Copy(A, 2, 300));
  C := Twice(A) + Twice(C) + B + Copy(C, 4, 300);
  A := D;
  Show(A); Show(B); Show(C); Show(D);
  C := Copy(B, 3, 300) + 'yxy';
  if Length(B) > 0 then B[1] := 'Q';
  Insert('xc', B, 5);
  Insert('z', A, 1);
  B := Twice(Twice(C)) + D + A + C;
  C := Copy(D, 5, 3) + Copy(C, 4, 300) + Copy(B, 3, 300);
  A := D + Copy(B, 4, 300);
  B := Copy(B, 2, 300);
  D := Copy(B + D + A + B, 1, 3);
  B := 'aac';
  Show(A); Show(B); Show(C); Show(D);
  Delete(C, 5, 3);
  WriteLn(31, ' ', Pos('', C), ' ', C < A, ' ', C = Copy('azacc', 4, 6));
  if Length(B) > 400 then SetLength(B, 6);
  A := Twice('a') + Twice(A) + D;
  Insert('xazca', B, 8);
  if Length(A) > 400 then SetLength(A, 8);
  D := Twice(Copy(D, 0, 4) + 'axa' + 'ya');
  if Length(B) > 400 then SetLength(B, 4);
  if Length(C) > 0 then C[1] := 'Q';
  WriteLn(39, ' ', Pos('xaaxaxyx', B), ' ', B < D, ' ', B = Twice('byyzx'));
  Show(A); Show(B); Show(C); Show(D);
  if Length(B) > 400 then SetLength(B, 14);
  WriteLn(41, ' ', Pos('cxcbyaby', C), ' ', C < D, ' ', C = A);
  Show(B);
  B := D;
  if Length(D) > 0 then D[1] := 'S';
  A := Twice(Copy(C, 6, 6)) + B;
  Delete(D, 6, 3);
  WriteLn(47, ' ', Pos('x', A), ' ', A < D, ' ', A = Copy(B, -1, 8));
  D := Copy(C, 3, 300) + Copy(Copy(D, 1, 300), 1, 0);
  Delete(B, 3, -1);
  Show(A); Show(B); Show(C); Show(D);
  Delete(C, 8, 1);
  Delete(C, 7, 2);
  Delete(A, 3, 4);
  Show(B);
  B := A;
  B := 'b' + Copy(A, 4, 300);
  if Length(A) > 0 then A[1] := 'S';
  D := A + A + B + Copy(C, 3, 300);
  D := Twice(Copy('xbbyyxcx', 3, 9)) + A;
  if Length(C) > 400 then SetLength(C, 5);
  Show(A); Show(B); Show(C); Show(D);
  Insert('bacbx', C, 12);
  D := B;
  D := 'byzax';
  Delete(B, 8, 1);
  B := A;
  D := Twice(C) + C;
  Delete(C, 3, 4);
  B := D;
  A := Copy(C, 2, 300);
  C := A + 'bybzxaca' + Twice('c') + Twice('byacxacz');
  Show(A); Show(B); Show(C); Show(D);
  Show(C);
  Delete(D, 2, 3);
  B := Copy(D, 3, 300) + A;
  B := 'cxaax';
  Insert('zbazcxxz', D, 7);
  Delete(A, 6, 0);
  A := B;
  if Length(D) > 0 then D[1] := 'Q';
  WriteLn(78, ' ', Pos('bbcbcyzb', C), ' ', C < C, ' ', C = Copy(A, 4, 300));
  Insert('xcy', C, 2);
  Show(A); Show(B); Show(C); Show(D);
  B := 'cbb';
  Insert('bc', D, 11);
  A := Copy(C, 4, 300) + B + D + B + Copy(A, 4, 300);
  if Length(C) > 0 then C[1] := 'S';
  A := Copy(B, 3, 300);
  C := A;
  C := D + 'zaa' + C + Copy(A, 4, 300) + C + D;
  if Length(D) > 400 then SetLength(D, 15);
  A := A;
  Insert('zb', B, 4);
  Show(A); Show(B); Show(C); Show(D);
  Show(A);
  Insert('b', D, 12);
  WriteLn(92, ' ', Pos('aya', B), ' ', B < C, ' ', B = Twice('c'));
  if Length(D) > 400 then SetLength(D, 35);
  Delete(B, 2, 0);
  D := Copy(D, 1, 300) + Copy(Twice('z'), 3, 3);
  if Length(A) > 0 then A[1] := 'Q';
  Show(B);
  WriteLn(98, ' ', Pos('b', A), ' ', A < B, ' ', A = Twice(D));
  C := Copy(C + D + A + A, 0, 7);
  Show(A); Show(B); Show(C); Show(D);
  WriteLn(100, ' ', Pos('ayyxccac', D), ' ', D < C, ' ', D = Copy(A, 3, 300));
  D := Twice(B);
  B := A + Copy(B, 2, 5) + Copy('axx', 3, 5);
  D := Copy(C, 2, 300) + 'yyaaxxxc' + Copy(C, 4, 300);
  B := B + C;
  WriteLn(105, ' ', Pos('cycbxzab', B), ' ', B < D, ' ', B = 'b' + D);
  if Length(C) > 400 then SetLength(C, 26);
  B := Copy(Copy(B, 1, 300), 3, 8);
  D := Copy(Copy(Copy(B, 4, 300), 5, -1), 3, 0);
  C := B + A + A;
  Show(A); Show(B); Show(C); Show(D);
  C := A + C + C + 'yabxx' + 'azb';
  B := Copy(Copy(C, 2, 300), 6, 5) + Twice('' + C);
  if Length(D) > 0 then D[1] := 'Q';
  D := Copy(C, 2, 300) + A + Copy(B, 4, 300);
  Delete(A, -1, 3);
  A := D;
  D := Copy(C, 2, 9);
  B := 'cczxy';
  D := A;
  A := '';
  Show(A); Show(B); Show(C); Show(D);
  Show(D);
  WriteLn(121, ' ', Pos('cxb', A), ' ', A < C, ' ', A = A);
  WriteLn(122, ' ', Pos('', B), ' ', B < A, ' ', B = D);
  D := D;
  Insert('yc', A, 2);
  B := Twice(A) + B + A + D + A + Twice(B);
  Delete(B, 2, 5);
  Insert('byacbxbc', C, 12);
  Delete(C, 5, 5);
  if Length(D) > 0 then D[1] := 'Q';
  Show(A); Show(B); Show(C); Show(D);
  if Length(B) > 400 then SetLength(B, 22);
  A := Copy(D, 3, 300) + 'ybacy';
  Insert('bbb', D, 6);
  C := 'ca' + 'yb' + C + Copy(B, 4, 300);
  if Length(A) > 400 then SetLength(A, 32);
  B := B + Copy(C, 5, 3) + 'z' + B;
  D := B + Twice(A) + Twice(Copy(C, -1, 9));
  B := Copy(D, 3, 300);
  WriteLn(138, ' ', Pos('c', B), ' ', B < A, ' ', B = Twice(B));
  C := Twice(Copy(C, 3, 6) + A);
  Show(A); Show(B); Show(C); Show(D);
  A := B;
  C := Twice(Copy(A + 'x', -1, -1));
  if Length(C) > 0 then C[1] := 'S';
  D := 'cbzbz';
  Insert('zbz', A, 8);
  WriteLn(145, ' ', Pos('azazc', A), ' ', A < D, ' ', A = 'yxbca');
  Insert('xby', A, 10);
  A := D;
  A := Twice(Copy(A, 1, 0) + Copy(B, 6, 9));
  Show(B);
  Show(A); Show(B); Show(C); Show(D);
  WriteLn(150, ' ', Pos('acczczxx', C), ' ', C < B, ' ', C = D + A);
  D := Copy(D, 2, 300);
  C := Copy(D, 2, 300);
  Insert('bzbxbbzx', A, 10);
  WriteLn(154, ' ', Pos('xbxazxyz', B), ' ', B < C, ' ', B = B);
  Show(A);
  A := Twice(Twice(Copy(A, -1, 4)));
  A := Copy(Twice(B), 6, 8);
  A := B;
  WriteLn(159, ' ', Pos('z', A), ' ', A < D, ' ', A = 'axz');
  Show(A); Show(B); Show(C); Show(D);
  A := '';
  B := '';
  C := '';
  D := '';
{$IFDEF FPC}
  WriteLn('live 0');
{$ELSE}
  WriteLn('live ', AnsiBlocksLive - Base);
{$ENDIF}
end.
