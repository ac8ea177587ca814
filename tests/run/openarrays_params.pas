{ EXPECT
  output: sum 150 10
  output: sumc 150
  output: fill 7 8 9
  output: high 150
}
{ Open-array parameters: a value open array is the callee's own copy,
  CONST and VAR ones are the caller's array; Low is 0 and High the
  count - 1. }
PROGRAM OA1;
VAR
  A: ARRAY[1..5] OF Integer;
  L: ARRAY[0..2] OF LongInt;
  I: Integer;

FUNCTION Sum(X: ARRAY OF Integer): LongInt;
VAR K: Integer; S: LongInt;
BEGIN
  S := 0;
  FOR K := Low(X) TO High(X) DO S := S + X[K];
  X[0] := 99;
  Sum := S;
END;

FUNCTION SumC(CONST X: ARRAY OF Integer): LongInt;
VAR K: Integer; S: LongInt;
BEGIN
  S := 0;
  FOR K := 0 TO High(X) DO S := S + X[K];
  SumC := S;
END;

PROCEDURE Fill(VAR X: ARRAY OF LongInt; V: LongInt);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(X) DO X[K] := V + K;
END;

BEGIN
  FOR I := 1 TO 5 DO A[I] := I * 10;
  WriteLn('sum ', Sum(A), ' ', A[1]);
  WriteLn('sumc ', SumC(A));
  Fill(L, 7);
  WriteLn('fill ', L[0], ' ', L[1], ' ', L[2]);
  WriteLn('high ', SumC(A));
END.
