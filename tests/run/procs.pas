{ EXPECT
  output: nested 72
  output: fact 479001600 fib 6765
  output: value inside 6 99
  output: value after 5 1
  output: var after 10 42
  output: const pair 43
  output: untyped 258 4
  output: open 55004
  output: procvar 42
  output: procvar 144
  output: typed const 102 11 2 typed
}
{ Nested procedures three levels deep, recursion, every parameter mode,
  procedural variables and typed constants. }
{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
PROGRAM Procs;
TYPE
  TIntFunc = FUNCTION(X: LongInt): LongInt;
  TPair = RECORD A, B: LongInt; END;
CONST
  Counter: LongInt = 100;
  Primes: ARRAY[0..4] OF Byte = (2, 3, 5, 7, 11);
  Origin: TPair = (A: 1; B: 2);
  Title: String[10] = 'typed';
VAR
  F: TIntFunc;
  V: LongInt;
  R: TPair;
  Arr: ARRAY[1..5] OF LongInt;
  I: Integer;

FUNCTION Outer(N: LongInt): LongInt;
VAR Acc: LongInt;
  PROCEDURE Middle(M: LongInt);
    PROCEDURE Inner(K: LongInt);
    BEGIN
      Acc := Acc + K * N;
    END;
  BEGIN
    Inner(M);
    Inner(M + 1);
  END;
BEGIN
  Acc := 0;
  Middle(1);
  Middle(10);
  Outer := Acc;
END;

FUNCTION Fact(N: LongInt): LongInt;
BEGIN
  IF N <= 1 THEN Fact := 1 ELSE Fact := N * Fact(N - 1);
END;

FUNCTION Fib(N: LongInt): LongInt;
BEGIN
  IF N < 2 THEN Fib := N ELSE Fib := Fib(N - 1) + Fib(N - 2);
END;

PROCEDURE ByValue(X: LongInt; P: TPair);
BEGIN
  X := X + 1; P.A := 99;
  WriteLn('value inside ', X, ' ', P.A);
END;

PROCEDURE ByVar(VAR X: LongInt; VAR P: TPair);
BEGIN
  X := X * 2; P.B := P.B + 40;
END;

PROCEDURE ByConst(CONST S: String; CONST P: TPair);
BEGIN
  WriteLn('const ', S, ' ', P.A + P.B);
END;

PROCEDURE Untyped(VAR Data; Count: Integer);
VAR B: ARRAY[0..3] OF Byte ABSOLUTE Data;
BEGIN
  WriteLn('untyped ', B[0] + B[1] * 256, ' ', Count);
END;

FUNCTION SumOpen(CONST A: ARRAY OF LongInt): LongInt;
VAR J: Integer; S: LongInt;
BEGIN
  S := 0;
  FOR J := Low(A) TO High(A) DO S := S + A[J];
  SumOpen := S * 1000 + High(A);
END;

FUNCTION Twice(X: LongInt): LongInt;
BEGIN
  Twice := 2 * X;
END;

FUNCTION Square(X: LongInt): LongInt;
BEGIN
  Square := X * X;
END;

PROCEDURE Bump;
BEGIN
  Inc(Counter);
END;

BEGIN
  WriteLn('nested ', Outer(3));
  WriteLn('fact ', Fact(12), ' fib ', Fib(20));
  V := 5; R := Origin;
  ByValue(V, R); WriteLn('value after ', V, ' ', R.A);
  ByVar(V, R); WriteLn('var after ', V, ' ', R.B);
  ByConst('pair', R);
  V := 258; Untyped(V, 4);
  FOR I := 1 TO 5 DO Arr[I] := I * I;
  WriteLn('open ', SumOpen(Arr));
  F := Twice; WriteLn('procvar ', F(21));
  F := Square; WriteLn('procvar ', F(12));
  Bump; Bump; WriteLn('typed const ', Counter, ' ', Primes[4], ' ', Origin.B, ' ', Title);
END.
