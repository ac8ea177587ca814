{ EXPECT
  output: [seedxyz]
  output: 3 0 True False 8
  output: [seedxyz]
  output: [seedxyz]
  output: [||seedxyz|seedxyz]
  output: [seedxyzxyz|edxyz|xyzseedxyzseedxyz|seedxyzxyzseedxyzseedxyzseedxyzxyzseedxyzseedxyz]
  output: 20 0 False False 48
  output: [edxyz]
  output: 24 0 False False 10
  output: [seedxyzxyzseedxyzseedxyzseedxyzxyzseedxyzseedxyz]
  output: 27 0 True False 5
  output: [seedxyzxyz|edxyz|seedxyzxyzseedxyzseedxyzseedxyzxyzseedxyzseedxyz|seedxyzxyzseedxyzseedxyzseedxyzxyzseedxyzseedxyz]
  output: 32 7 False False 10
  output: 34 0 False False 10
  output: [edxyzxyzse|seedxyzxyzseedxyzseedxyzyzxyzseseedxyzxy|edxyzxyzseedxyzS|edxyzxyzseedxyzS]
  output: [edxyzxyzseedxyzS]
  output: [edxyzxyzseedxyzSseedxyzxyzse]
  output: 44 0 True False 10
  output: [edxyzxyzse|xyzxyzse|edxyzxyzseedxyzSseedxyzxyzse|edxyzxyzseedxyzSseedxyzxyzse]
  output: 50 0 False False 10
  output: 52 0 False False 28
  output: [edxyzxyzseedxyzSseedxyzxyzse]
  output: 59 0 True False 10
  output: [edxyzxyzse|edxyzxyzsexyzxyzsebxyzxyzseb|edxyzxyzseedxyzSseedxyzxyzse|edxyzxyzse]
  output: [yayzbbedxy|edxyzxyzsexyyccazzxyzsebxyzxyzseR|b|dxyzxyzsQ]
  output: [yzbbedxS]
  output: [yzbbedxS|yayzbbedxR|bb|]
  output: [yayzbbedxR]
  output: [yayzbbedxR|ayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzb|yayzbbedxRbabxybbxbxacbxzyyayzbbedxRbabxybbxbxacbxzyyayzbbedxRyayzbbedxRxb|ayzbbedxR]
  output: 95 0 False False 11
  output: 96 8 False False 9
  output: 97 0 False False 9
  output: [ayzbbedxR|yayzb|ayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbbedxRbabxybbxbxacbxzyyayzbbedxRyayzbbedxRxbbbybybcaayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyyayzbbedxR|ayzbbedxR]
  output: [ayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbbedxRbabxybbxbxacbxzyyayzbbedxRyayzbbedxRxbbbybybcaayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyyayzbbedxR]
  output: [ayzbbedxR]
  output: [ayzbbedxR]
  output: 109 0 False False 255
  output: [ayzbbedxQ|ayzbbedxR|ayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbbedxRbabxybbxbxacbxzyyayzbbedxRyayzbbedxRxbbbybybcaayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyyayzbbedxR|dxRyayzbbedxRbaayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbbedxRbabxybbxbxacbxzyyayzbbedxRyayzbbedxRxbbbybybcaayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayzbyyayzbbedxRayzbbedxRyayzbbedxRbabxybbxbxacbxzyyayz]
  output: [zbyxaayzbbedxRazzay]
  output: [byxaayzbbe|byxaayzbbedxRazzayzbyxaayzbbedxRazzayaax|byxaayzb|zbyxaayzbbedxRazzay]
  output: [xaayzbbezbyxaayzbbed]
  output: [byxaayzbbbyxaayzbbezbyxaayzbbedxRazzaybyxaayzbzbyxaayzbbedxRazzaybyxaayzbbyxaayzbbbyxaayzbb]
  output: [zbyxaayzbb|aaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzb|byxaayzbbezbyxaayzbbedxRazzaybyxaayzbzbyxaayzbbedxRazzaybyxaayzb|byxaayzbbbyxaayzbbezbyxaayzbbedxRazzaybyxaayzbzbyxaayzbbedxRazzaybyxaayzbbyxaayzbbbyxaayzbb]
  output: 132 0 False False 91
  output: 134 8 True False 40
  output: [aaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzR]
  output: [zbyxaayzbb|aaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzR|zbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzacc|zbyxaayzbbzbyxaayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzx]
  output: 146 0 True False 101
  output: [zbbzccyccS||zbyxaayzbbzbyxazbbzccycczayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzxzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzacczbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccabbcy|ayzbbzbyxazbbzccycczayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzx]
  output: []
  output: [zbyxaayzbbzbyxazbbzccycxazbbzccycczbbzbyxaczayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzxzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzacczbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccabbcR]
  output: [zbbzccyccS|zbyxaayzbbzbyxazbbzccycxazbbzccycczbbzby|zbyxaayzbbzbyxazbbzccycxazbbzccycczbbzbyxaczayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzxzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzacczbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccabbcR|zbyxaayzbbzbyxazbbzccycxazbbzccycczbbzbyxaczayzbbzbyxaayzbbzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccxzxzbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzacczbaxzaccxaaxbyxaayzbbezbyxaayzbbedxRazzaybyxaayzRyzbaxzaccabbcRayzbbzbyxazbbz]
}
program ShortStringOps;
{$IFDEF FPC}{$H-}{$ENDIF}
{ A fixed sequence of generated short-string joins, CONCAT, copies,
  deletions, insertions, character stores, comparisons and searches on
  variables of 10, 40 and 255 characters, cut to their sizes; checked
  against an independent implementation. }
var
  A: String[10];
  B: String[40];
  C, D: String;
begin
  A := 'seed';
  B := '';
  C := A + 'xyz';
  D := C;
  WriteLn('[', C, ']');
  A := B + A + A + '';
  Insert(Copy(Copy(C, 3, 300), 8, 8), C, 19);
  WriteLn(3, ' ', Pos('z', A), ' ', A < D, ' ', A = 'bbbyczyb' + D, ' ', Length(A));
  Insert(Copy(C, 3, 300), A, 5);
  WriteLn('[', C, ']');
  WriteLn('[', C, ']');
  Delete(D, 15, 1);
  Insert(D, A, 24);
  A := B;
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  Delete(A, 27, 10);
  A := Copy(D, 4, 300);
  B := A;
  if Length(B) > 0 then B[Length(B)] := 'S';
  B := Copy(D, 3, 300) + Copy(B + 'xcy', 7, 0);
  C := Copy(A + A + D + C, 6, 18);
  Delete(B, 18, 3);
  A := D;
  D := A + C + D + C;
  A := Copy(D, 1, 300);
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  WriteLn(20, ' ', Pos('bc', D), ' ', D < B, ' ', D = Copy('z', 5, 18), ' ', Length(D));
  C := B;
  WriteLn('[', B, ']');
  Delete(C, 17, 8);
  WriteLn(24, ' ', Pos('yacab', A), ' ', A < C, ' ', A = B, ' ', Length(A));
  Delete(C, 7, 4);
  WriteLn('[', D, ']');
  WriteLn(27, ' ', Pos('', C), ' ', C < D, ' ', C = B + A, ' ', Length(C));
  C := D;
  Delete(A, -1, 5);
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  D := Copy('zzczbbya' + D + B + 'cczcxxyycczab', 11, 16);
  B := Concat(C, Copy(A, 1, 300), 'aazxzayccyyxz');
  WriteLn(32, ' ', Pos('z', A), ' ', A < A, ' ', A = Copy(D, 11, 0), ' ', Length(A));
  A := Concat(D + B + B, Concat('ybacz' + C, D, 'bby'), 'bcayy');
  WriteLn(34, ' ', Pos('bayczaax', A), ' ', A < A, ' ', A = B, ' ', Length(A));
  if Length(D) > 0 then D[Length(D)] := 'S';
  C := Concat(Copy(A, 4, 300), B + C + Copy(B, 4, 300), 'by');
  Delete(C, 24, 9);
  Insert(C + A + Concat('acbaayybcxbya', B, 'bxzcz'), B, 25);
  C := D;
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  Insert(Copy(B, 0, 12), C, 17);
  B := B;
  WriteLn('[', D, ']');
  WriteLn('[', C, ']');
  WriteLn(44, ' ', Pos('bzzaxyxzzabxa', A), ' ', A < C, ' ', A = Copy(D, 2, 300), ' ', Length(A));
  Insert(C, B, 35);
  B := Copy(A, 3, 300);
  Delete(C, 29, 1);
  D := C;
  B := B;
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  WriteLn(50, ' ', Pos('a', A), ' ', A < A, ' ', A = 'az', ' ', Length(A));
  Delete(A, 19, 8);
  WriteLn(52, ' ', Pos('abcabaaabaabb', D), ' ', D < A, ' ', D = Copy('xx', 10, 0), ' ', Length(D));
  Insert(D, A, -1);
  D := Copy(Copy(C + A, -1, 1), 12, 9);
  Insert(D + D + A, D, 20);
  Delete(B, 23, -1);
  WriteLn('[', C, ']');
  B := Concat(Concat(D, B, 'bx'), Copy(A, 4, 300), 'b');
  WriteLn(59, ' ', Pos('aax', D), ' ', D < C, ' ', D = Copy(C, 1, 20), ' ', Length(D));
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  C := Concat(B, A, 'abxya');
  C := Copy('cb', 2, 13);
  if Length(B) > 0 then B[Length(B)] := 'R';
  A := Concat(B, Copy(D, -1, 14), '') + Concat('aacybaxbxzcxc', B, 'xcxbbazz') + D + A;
  Insert('yccaz', B, 13);
  D := D;
  if Length(D) > 0 then D[Length(D)] := 'Q';
  D := Copy(A, 2, 300);
  if Length(D) > 0 then D[Length(D)] := 'Q';
  A := Concat(Concat(Copy('zzayayzb', 4, 5), C + B, 'xa'), Copy(A, 7, 15) + Concat(D, 'xacbyaza', 'ax'), 'xbbbb');
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  B := A;
  A := Copy(C, 3, 300) + Copy(B, 3, 300);
  if Length(A) > 0 then A[Length(A)] := 'S';
  D := Copy('xxaay', 6, 9);
  Insert(Copy(Copy(A, 4, 8), 12, 0), B, 30);
  D := Copy(D, 1, 300);
  Insert(Copy(C, 1, 300), C, 2);
  WriteLn('[', A, ']');
  if Length(B) > 0 then B[Length(B)] := 'S';
  if Length(B) > 0 then B[Length(B)] := 'R';
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  D := B + Copy(C, 2, 300) + Concat('abx', 'ybbxcbabxacbx', 'zy');
  A := B + B + D;
  Delete(C, 29, 5);
  Delete(D, 19, 3);
  Insert(C, C, 6);
  C := Copy(D, 6, 18);
  C := D + Concat(D, B + A, 'xb');
  B := Copy(B, 2, 2) + Copy(A, 4, 300) + C;
  WriteLn('[', A, ']');
  D := Copy(Copy(A, 2, 300), 0, 19);
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  C := B + A + Concat(D, C, 'bbybybca') + B + 'y' + A;
  B := Concat(D, Copy(D, 11, 20) + Copy(D, 3, 4), 'zxx');
  B := D + Concat(C + 'z', 'abycz', 'xybbz');
  B := A + 'z';
  A := D;
  WriteLn(95, ' ', Pos('yzzzccbabbzcy', B), ' ', B < C, ' ', B = C + 'yzxxy', ' ', Length(B));
  WriteLn(96, ' ', Pos('x', D), ' ', D < D, ' ', D = Copy('c', 8, 8), ' ', Length(D));
  WriteLn(97, ' ', Pos('zxcxxxbc', A), ' ', A < A, ' ', A = A + A, ' ', Length(A));
  Delete(A, 22, 12);
  Delete(B, 6, 10);
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  Delete(C, -1, 7);
  B := A;
  WriteLn('[', C, ']');
  WriteLn('[', A, ']');
  D := A + Concat(C, Concat(C, C, 'b'), 'xzxyz');
  WriteLn('[', A, ']');
  B := B;
  D := Copy(C + D, 7, 15) + Concat(D + A, D + 'bayazzcczybby', 'xy');
  if Length(A) > 0 then A[Length(A)] := 'Q';
  WriteLn(109, ' ', Pos('', D), ' ', D < A, ' ', D = 'zcxax' + D, ' ', Length(D));
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  A := '';
  C := A;
  D := Concat(Copy(C, -1, 12), A + 'zbyxa' + B, 'azzay');
  C := Copy(C, 1, 300);
  B := Copy(C, 5, 9);
  C := Copy(D, 2, 300);
  B := C + Copy(A, 1, 300) + B + B + Concat(A, D, 'aaxczbyzzaxxz');
  A := Concat('', C, 'x') + 'ycyzcxyyaxzxb' + C + Copy(Concat(D, A, 'z'), 7, 17);
  C := Copy(Concat(C, B + A, 'zy'), 1, 8);
  WriteLn('[', D, ']');
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  B := Copy(A, 3, 300);
  C := A + D + C + D + C;
  Insert(Copy(D, 1, 12), B, 31);
  D := D + B;
  WriteLn('[', B, ']');
  A := D;
  D := Copy(A, 2, 300);
  B := 'aax' + Concat(C, 'y', 'zbaabcaa');
  Insert(C + Concat(D, D, ''), D, 21);
  WriteLn('[', D, ']');
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  Insert(Copy(B, 11, 13), A, 10);
  Insert(Copy(B + A, -1, 6), C, 4);
  WriteLn(132, ' ', Pos('ybbcyczzzyxaz', D), ' ', D < D, ' ', D = Copy(A, 4, 300), ' ', Length(D));
  C := 'zbaxzacc';
  WriteLn(134, ' ', Pos('ay', B), ' ', B < D, ' ', B = A, ' ', Length(B));
  D := A;
  if Length(B) > 0 then B[Length(B)] := 'R';
  C := Concat(C + 'x', B, 'y') + C;
  Insert(Concat(A + D, C, 'xzx'), D, 27);
  WriteLn('[', B, ']');
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  B := '';
  A := 'zbbzccycczycz';
  C := C;
  Insert(A, D, 16);
  if Length(A) > 0 then A[Length(A)] := 'S';
  C := Concat(D + B + C, B + Copy(C, 1, 300), 'abbcy');
  WriteLn(146, ' ', Pos('yxycxbzc', D), ' ', D < C, ' ', D = Copy('bzazazzxccbaz', 0, 12), ' ', Length(D));
  Delete(D, 1, 5);
  C := C;
  Delete(A, -1, 6);
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
  Delete(D, 20, 3);
  B := B;
  WriteLn('[', B, ']');
  if Length(C) > 0 then C[Length(C)] := 'R';
  Insert(Copy(Concat(D, '', 'zaa'), 9, 19), C, 24);
  if Length(D) > 0 then D[Length(D)] := 'Q';
  Insert(Concat(Copy(D, 3, 300), 'bxxzaaaabxybb' + D, 'ccaxczcaxzzxx'), B, 11);
  B := Concat(C, 'c' + '', '') + C;
  D := Concat(C, D, 'ycbbacax') + 'cxy';
  WriteLn('[', C, ']');
  WriteLn('[', A, '|', B, '|', C, '|', D, ']');
end.
