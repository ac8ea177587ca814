{ EXPECT
  output: mixed True True False
  output: mixed2 True True False
  output: one 1 5
  output: one in True False True
  output: one out False
  output: one out2 False
  output: range 3 4 5 6 15
  output: calls 1
  output: evens 2 4 6 8 10
  output: var 3 4 5 6 15 19
  output: digit True False True
  output: rec True True 7
  output: arr True False True True
  output: arrmul
  output: arrexpr 1 2 12
  output: cond yes
  output: cond2 yes
}
{ A 32-byte set of 'A'..'z' numbers its bits by the values, a dword set
  of 1..20 by value - 1; sets as results, VAR parameters, record fields
  and array elements, and IN inside short-circuit conditions. }
PROGRAM Sets2;
TYPE
  TMixed = SET OF 'A'..'z';
  TOne = SET OF 1..20;
  TDigits = SET OF '0'..'9';
  TRec = RECORD
    Tag: Byte;
    Small: TOne;
    Big: SET OF Char;
  END;
VAR
  M: TMixed;
  O: TOne;
  D: TDigits;
  R: TRec;
  A: ARRAY[1..3] OF TOne;
  I, N: Integer;
  K: Char;
  Calls: Integer;

FUNCTION Next(V: Integer): Integer;
BEGIN
  Inc(Calls);
  Next := V + 1;
END;

FUNCTION Evens(Max: Integer): TOne;
VAR X: Integer; S: TOne;
BEGIN
  S := [];
  X := 2;
  WHILE X <= Max DO BEGIN Include(S, X); Inc(X, 2); END;
  Evens := S;
END;

PROCEDURE AddTo(VAR S: TOne; V: Integer);
BEGIN
  S := S + [V];
END;

PROCEDURE Show(X: TOne);
VAR Q: Integer;
BEGIN
  FOR Q := 1 TO 20 DO IF Q IN X THEN Write(' ', Q);
  WriteLn;
END;

BEGIN
  M := ['B'];
  K := 'B';
  WriteLn('mixed ', K IN M, ' ', 'B' IN M, ' ', 'z' IN M);
  M := M + ['a'..'c', 'z'];
  K := 'z';
  WriteLn('mixed2 ', K IN M, ' ', 'b' IN M, ' ', 'd' IN M);
  O := [1, 20];
  I := 1;
  Include(O, I + 4);
  Exclude(O, 20);
  Write('one'); Show(O);
  WriteLn('one in ', I IN O, ' ', 20 IN O, ' ', 5 IN O);
  I := 0;
  WriteLn('one out ', I IN O);
  I := 21;
  WriteLn('one out2 ', I IN O);
  O := [I - 18..Next(5), 15];
  Write('range'); Show(O);
  WriteLn('calls ', Calls);
  Write('evens'); Show(Evens(11));
  AddTo(O, 19);
  Write('var'); Show(O);
  D := ['0'..'9'];
  K := '5';
  WriteLn('digit ', K IN D, ' ', 'a' IN D, ' ', D = ['0'..'9']);
  R.Tag := 7;
  R.Small := [2, 3];
  R.Big := ['x'];
  Include(R.Big, 'y');
  WriteLn('rec ', 3 IN R.Small, ' ', 'y' IN R.Big, ' ', R.Tag);
  FOR N := 1 TO 3 DO A[N] := [N, N + 10];
  N := 2;
  WriteLn('arr ', 12 IN A[N], ' ', 13 IN A[N], ' ', A[1] = [1, 11], ' ', A[1] <> A[3]);
  A[3] := A[1] * A[2];
  Write('arrmul'); Show(A[3]);
  A[3] := (A[1] + A[2]) - [11];
  Write('arrexpr'); Show(A[3]);
  I := 3;
  IF (I IN A[3]) OR (2 IN A[3]) THEN WriteLn('cond yes') ELSE WriteLn('cond no');
  IF NOT (I IN A[3]) AND (12 IN A[3]) THEN WriteLn('cond2 yes') ELSE WriteLn('cond2 no');
END.
