{ EXPECT
  output: procvar 42 144
  output: table 3 7 11
  output: typed const 102 2 counter 1 2 3
  output: nested 1 2 3 sum 6
}
{ Procedural variables assigned and called, a table of them, typed constants
  (a record, an array and a counter that keeps its value between calls) and
  procedures nested three levels deep reaching every outer frame. }
PROGRAM ProcVars;
TYPE
  TFunc = FUNCTION(X: LongInt): LongInt;
  TPair = RECORD
    A, B: LongInt;
  END;
CONST
  Pair: TPair = (A: 100; B: 2);
  Steps: ARRAY[1..3] OF LongInt = (3, 7, 11);

FUNCTION Double(X: LongInt): LongInt;
BEGIN
  Double := X * 2;
END;

FUNCTION Square(X: LongInt): LongInt;
BEGIN
  Square := X * X;
END;

FUNCTION Next: LongInt;
CONST
  Counter: LongInt = 0;
BEGIN
  Inc(Counter);
  Next := Counter;
END;

FUNCTION Outer(N: LongInt): LongInt;
VAR
  Total: LongInt;
  PROCEDURE Middle(M: LongInt);
    PROCEDURE Inner;
    BEGIN
      Total := Total + M;
      Write(' ', M);
    END;
  BEGIN
    Inner;
  END;
VAR
  I: LongInt;
BEGIN
  Total := 0;
  Write('nested');
  FOR I := 1 TO N DO Middle(I);
  Outer := Total;
END;

VAR
  F: TFunc;
  Fs: ARRAY[1..2] OF TFunc;
  I, A, B, C: LongInt;
BEGIN
  F := Double;
  Fs[1] := Double;
  Fs[2] := Square;
  WriteLn('procvar ', F(21), ' ', Fs[2](Fs[1](6)));
  Write('table');
  FOR I := 1 TO 3 DO Write(' ', Steps[I]);
  WriteLn;
  A := Next; B := Next; C := Next;
  WriteLn('typed const ', Pair.A + Pair.B, ' ', Pair.B, ' counter ', A, ' ', B, ' ', C);
  I := Outer(3);
  WriteLn(' sum ', I);
END.
