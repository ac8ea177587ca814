{ EXPECT
  output: count 26 5 21 5 36
  output: expr True True True False
  output: cmp True True False True
  output: small True True True True
  output: loop 26 123
  output: odd 16 True False
  output: thirds 86 True False
  output: full 255
}
{ Set expressions as operands of IN and of = and <>, 32-byte sets as
  function results and value parameters, IN as a loop condition, and
  Include over every value of a set of Char. }
PROGRAM S3;
TYPE
  TChars = SET OF Char;
  TSmall = SET OF 0..31;
VAR
  A, B: TChars;
  S, T: TSmall;
  C: Char;
  I, J, N: Integer;

FUNCTION Vowels: TChars;
BEGIN
  Vowels := ['a', 'e', 'i', 'o', 'u'];
END;

FUNCTION Count(X: TChars): Integer;
VAR K: Char; R: Integer;
BEGIN
  R := 0;
  FOR K := #0 TO #255 DO IF K IN X THEN Inc(R);
  Count := R;
END;

BEGIN
  A := ['a'..'z'];
  B := Vowels;
  WriteLn('count ', Count(A), ' ', Count(B), ' ', Count(A - B), ' ', Count(A * B), ' ', Count(A + ['0'..'9']));
  C := 'q';
  WriteLn('expr ', C IN (A - B), ' ', C IN (B + [C]), ' ', 'e' IN (A * B), ' ', C IN Vowels);
  WriteLn('cmp ', (A * B) = B, ' ', (A - A) = [], ' ', B <> Vowels, ' ', ['a'..'z'] = A);
  S := [1, 2]; T := [2, 3];
  I := 2; J := 30;
  WriteLn('small ', I IN (S * T), ' ', (S * T) = [2], ' ', (S + T - [I]) = [1, 3], ' ', J IN (S + [J]));
  N := 0;
  C := 'a';
  WHILE C IN A DO BEGIN Inc(N); C := Succ(C); END;
  WriteLn('loop ', N, ' ', Ord(C));
  S := [];
  FOR I := 0 TO 31 DO IF Odd(I) THEN Include(S, I);
  N := 0;
  FOR I := -5 TO 40 DO IF I IN S THEN Inc(N);
  WriteLn('odd ', N, ' ', 31 IN S, ' ', 0 IN S);
  A := [];
  FOR I := 0 TO 255 DO IF I MOD 3 = 0 THEN Include(A, Chr(I));
  WriteLn('thirds ', Count(A), ' ', #255 IN A, ' ', #254 IN A);
  A := [#0..#255];
  Exclude(A, #0);
  WriteLn('full ', Count(A));
END.
