{ EXPECT
  output: seq -56 64
  output: deep 52648
  output: self -1523102744
  output: index 17 21
  output: elem 38
  output: narrow 144 65144
  output: var 90 63967
  output: local 28 -28
}
{ Assignments whose target is also read by their source, once or more,
  beside deep right operands, in an index, through a VAR parameter,
  in Byte, Word and LongInt, and statements after them that read the
  new value. }
PROGRAM AssignSharedTarget;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
VAR
  X, Y, Z, A, B, C, D: LongInt;
  Bt: Byte;
  W: Word;
  T: ARRAY[0..9] OF LongInt;

PROCEDURE Twice(VAR V: LongInt; VAR Q: Word);
BEGIN
  V := V + V;
  V := V * V - V;
  Q := Q + Q * 3;
  Q := Q - 1;
END;

FUNCTION Local(N: LongInt): LongInt;
VAR L, M: LongInt;
BEGIN
  L := N;
  M := 2;
  L := L * M + L;
  M := M + L * (M + N) - (L - M) * (N + 1);
  L := L;
  Local := L + M;
END;

BEGIN
  X := 7; A := 3; B := 4; C := 5; D := 6;
  X := X + 1;
  Y := X * X;
  X := X - Y;
  WriteLn('seq ', X, ' ', Y);
  X := X + ((A * B + C * D) * (A - D) + (B * C - A) * (D + X)) * (X + 2);
  WriteLn('deep ', X);
  X := X;
  X := X * X + X;
  WriteLn('self ', X);
  FOR Z := 0 TO 9 DO T[Z] := Z * 3;
  Z := 2;
  Z := Z + T[Z] + T[Z + 1];
  WriteLn('index ', Z, ' ', T[Z - 10]);
  T[Z - 10] := T[Z - 10] + Z;
  WriteLn('elem ', T[Z - 10]);
  Bt := 200;
  Bt := Bt + Bt;
  W := 65000;
  W := W + Bt;
  WriteLn('narrow ', Bt, ' ', W);
  Y := 5;
  Twice(Y, W);
  WriteLn('var ', Y, ' ', W);
  WriteLn('local ', Local(3), ' ', Local(-4));
END.
