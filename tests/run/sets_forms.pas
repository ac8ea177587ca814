{ EXPECT
  output: incl 3 2
  output: excl e0 e1 e2 e4 e5
  output: minus 2
  output: ctor 1 4 9
  output: in False True False True False True
  output: mul empty 0
  output: wide 1 2
  output: wide+ 1 2 100 150
  output: wide- 100 150
  output: wide* 1
  output: chars by Aby acyz
  output: high 240 247 248 255
  output: narrow 240 249 255
  output: mid 100 115 120
  output: shift 5 6 20 / 5
  output: cmp True False True True True False
  output: param 100 101 115 120
  output: elem 250
}
{ Set elements computed with DIV and MOD (the operation moves what
  EAX and EDX held), an intersection with the empty set, and sets of
  compatible base types held in other forms: a dword set and a 32-byte
  set, dword sets of other lower bounds; assigned, combined, compared
  and passed by value, keeping only the elements the target holds. }
program SetsForms;
type
  TE = (e0, e1, e2, e3, e4, e5);
  TSmall = set of 0..31;
  TEnums = set of TE;
  TByte = set of Byte;
  TLow = set of 'a'..'z';
  TChars = set of Char;
  TEight = set of 0..7;
  TBig = set of 0..200;
  THigh = set of 240..255;
  TMid = set of 100..120;
  TA = set of 0..20;
  TB = set of 5..30;
var
  S: TSmall; T: TEnums; Y: TByte; C: TChars; LC: TLow; SB: TEight; L: TBig;
  H: THigh; M: TMid; A: TA; B: TB;
  HA: array[1..3] of THigh; YA: array[1..3] of TByte;
  N, I: LongInt; W: Word; E: TE;

procedure ShowBig(const Title: String; const X: TBig);
var K: LongInt;
begin
  Write(Title);
  for K := 0 to 200 do if K in X then Write(' ', K);
  WriteLn;
end;

function Bytes(const X: TByte): String;
var K: LongInt; R, D: String;
begin
  R := '';
  for K := 0 to 255 do
    if K in X then begin Str(K, D); R := R + ' ' + D end;
  Bytes := R;
end;

function Chars(const X: TChars): String;
var K: Char; R: String;
begin
  R := ' ';
  for K := #0 to #255 do if K in X then R := R + K;
  Chars := R;
end;

procedure TakeBytes(X: TByte);
begin
  WriteLn('param', Bytes(X));
end;

begin
  N := 23; I := 9; W := 9;
  S := [];
  Include(S, N mod 10);
  Write('incl');
  for I := 0 to 31 do if I in S then Write(' ', I);
  Include(S, N div 10);
  S := S - [N mod 10];
  for I := 0 to 31 do if I in S then Write(' ', I);
  WriteLn;
  I := 9;
  T := [e0..e5];
  Exclude(T, TE(I mod 6));
  Write('excl');
  for E := e0 to e5 do if E in T then Write(' e', Ord(E));
  WriteLn;
  Y := [2, 3];
  Y := Y - [N mod 10];
  WriteLn('minus', Bytes(Y));
  Y := [N mod 22, (N div 5) mod 10, (N mod 10) * (N mod 10)];
  WriteLn('ctor', Bytes(Y));
  N := 196;
  WriteLn('in ', N in [(N mod 197) - 1, (N mod 25) - 13], ' ', N in [N mod 197, (N mod 25) - 13], ' ',
    (N mod 200) in [(I mod 5), (N mod 197) - 1], ' ', W in [N mod 10 .. N mod 100, 3], ' ',
    W in [I mod 4 .. N mod 7], ' ', W in [N mod 10, N mod 7 .. 12]);
  Y := [1, 2, 3];
  Y := Y * [];
  S := [4];
  S := S * [];
  Write('mul empty', Bytes(Y));
  for I := 0 to 31 do if I in S then Write(' ', I);
  WriteLn(' 0');
  L := [100, 150]; SB := [1, 2]; L := SB; ShowBig('wide', L);
  L := [100, 150]; L := L + SB; ShowBig('wide+', L);
  L := [1, 100, 150]; L := L - SB; ShowBig('wide-', L);
  L := [1, 100, 150]; L := L * SB; ShowBig('wide*', L);
  LC := ['b', 'y']; C := ['A']; C := LC; Write('chars', Chars(C));
  C := ['A']; C := C + LC; Write(Chars(C));
  C := ['a', 'c', 'Y', 'y', 'z']; LC := C; C := LC; WriteLn(Chars(C));
  H := [240, 247, 248, 255]; Y := H; WriteLn('high', Bytes(Y));
  Y := [1, 240, 249, 255]; H := Y; Y := H; WriteLn('narrow', Bytes(Y));
  Y := [99, 100, 115, 120, 121]; M := Y; Y := M; WriteLn('mid', Bytes(Y));
  A := [5, 6, 20]; B := A; Write('shift');
  for I := 5 to 30 do if I in B then Write(' ', I);
  B := [5, 21, 30]; A := B; Write(' /');
  for I := 0 to 20 do if I in A then Write(' ', I);
  WriteLn;
  Y := [100, 115, 120];
  Write('cmp ', M = Y);
  Y := [100, 115, 120, 121];
  Write(' ', Y = M, ' ', Y <> M);
  A := [5, 6]; B := [5, 6];
  Write(' ', A = B);
  B := [5, 6, 25];
  Write(' ', B <> A, ' ', A = B);
  WriteLn;
  TakeBytes(M + [101]);
  HA[3] := [250]; I := 3; YA[I - 1] := HA[I];
  WriteLn('elem', Bytes(YA[2]));
end.
