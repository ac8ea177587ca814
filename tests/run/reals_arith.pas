{ EXPECT
  output: 3.7500 -0.7500 3.3750 0.666667
  output: 3.75000 -1.20000000
  output: 10.50 2.333333 5.50 11.50
  output: -1.50 0.75 3.0 4.50
  output: 1.000000 0.1000000015
  output: True False True False False True
  output: False True False True False True
  output: False False True True True False
  output: False
  output: greater
  output: and ok
  output: 1.414213562373095 2.2500 2.2500
  output: 0.479425538604 0.877582561890 0.785398163397
  output: 2.718281828459 2.302585092994 0.082084998624
  output: -2.00 -0.75 3.00 0.50
  output: 2 -2 2 -3 5
  output: 3.000 15.000 3.500
  output: -21.9711914063
  output: 57.2263183594
  output: 6561.000000
  output: 1.893056432481
  output: 2432902008176640000
  output: 4.856936
  output: 123456789007
  output: 123456788.999
  output: 37.5000
  output: 37.5001
  output: 38
  output: 393.671875
}
{ Real arithmetic on the coprocessor: the four operators with memory,
  integer and stack operands, comparisons in both operand orders, the
  math functions, deep expressions that spill to the processor stack and
  calls in the middle of them (which must find the coprocessor stack
  empty), Comp and Currency.  Written as r:w:d, the text is the one of
  Free Pascal, but for Round (4.5), which rounds half away from zero. }
PROGRAM RealsArith;
VAR
  A, B, C, D: Double;
  S: Single;
  E, F: Extended;
  I: LongInt;
  W: Word;
  K: Comp;
  Cur: Currency;
  Ok: Boolean;

FUNCTION Twice(X: Double): Double;
BEGIN
  Twice := X * 2;
END;

FUNCTION Half(X: Extended): Extended;
BEGIN
  Half := X / 2;
END;

{ Uses every coprocessor register itself: a caller that kept values on
  the stack across the call would overflow it. }
FUNCTION Deep(X: Extended): Extended;
BEGIN
  Deep := X * (X + (X * (X + (X * (X + (X * (X + 1))))))) - X * (X - (X * (X - (X * (X - 1)))));
END;

{ Holds six values on the coprocessor stack itself. }
FUNCTION DeepSum(X: Extended): Extended;
BEGIN
  DeepSum := X * X + (X * X + (X * X + (X * X + (X * X + (X * X + X)))));
END;

PROCEDURE Cmp(X, Y: Double);
BEGIN
  WriteLn(X < Y, ' ', X > Y, ' ', X <= Y, ' ', X >= Y, ' ', X = Y, ' ', X <> Y);
END;

BEGIN
  A := 1.5; B := 2.25; C := -3; D := 0.125; I := 7; W := 3;
  WriteLn(A + B:0:4, ' ', A - B:0:4, ' ', A * B:0:4, ' ', A / B:0:6);
  WriteLn((A * B) - (C * D):0:5, ' ', (A + B) / (C - D):0:8);
  WriteLn(A * I:0:2, ' ', I / W:0:6, ' ', I - A:0:2, ' ', W * A + I:0:2);
  WriteLn(-A:0:2, ' ', -(A - B):0:2, ' ', Abs(C):0:1, ' ', Abs(C * A):0:2);
  S := 0.1; E := S; WriteLn(S * 10:0:6, ' ', E:0:10);
  Cmp(A, B); Cmp(B, A); Cmp(A, A);
  Ok := (A + B) < (C + D); WriteLn(Ok);
  IF A * B > C * D THEN WriteLn('greater') ELSE WriteLn('not greater');
  IF NOT (A = B) AND (C < D) THEN WriteLn('and ok');
  WriteLn(Sqrt(2):0:15, ' ', Sqr(A):0:4, ' ', Sqr(1.5):0:4);
  WriteLn(Sin(0.5):0:12, ' ', Cos(0.5):0:12, ' ', ArcTan(1):0:12);
  WriteLn(Exp(1):0:12, ' ', Ln(10):0:12, ' ', Exp(-2.5):0:12);
  WriteLn(Int(-2.75):0:2, ' ', Frac(-2.75):0:2, ' ', Int(3.5):0:2, ' ', Frac(3.5):0:2);
  WriteLn(Trunc(2.9), ' ', Trunc(-2.9), ' ', Round(2.4), ' ', Round(-2.6), ' ', Round(B * 2));
  WriteLn(Twice(A):0:3, ' ', Twice(Twice(B) + Twice(A)):0:3, ' ', Half(7):0:3);
  E := A + Twice(B) * (C - Twice(D + Twice(A))) + Deep(1.5) * Half(Deep(0.5) + Half(B));
  WriteLn(E:0:10);
  E := ((((((((A + B) * C) + D) * A) + B) * C) + D) * A) +
       (B * (C + (D * (A + (B * (C + (D * (A + B))))))));
  WriteLn(E:0:10);
  E := (A * B + C * D) * ((A * B + C * D) * ((A * B + C * D) * ((A * B + C * D) * ((A * B + C * D) *
       ((A * B + C * D) * ((A * B + C * D) * (A * B + C * D)))))));
  WriteLn(E:0:6);
  E := Sqrt(A + Sqrt(B + Sqrt(A * B + Sqrt(Sin(A) * Sin(A) + Cos(A) * Cos(A)))));
  WriteLn(E:0:12);
  F := 1; FOR I := 1 TO 20 DO F := F * I; WriteLn(F:0:0);
  F := 1; FOR I := 1 TO 30 DO F := F / 3; WriteLn(F * 1E15:0:6);
  K := 123456789; K := K * 1000 + 7; WriteLn(K:0:0);
  K := K - 8; WriteLn(K / 1000:0:3);
  Cur := 12.5; Cur := Cur * 3; WriteLn(Cur:0:4);
  Cur := Cur + 0.0001; WriteLn(Cur:0:4);
  I := Round(Cur); WriteLn(I);
  E := 1.5; F := 2; WriteLn(E * F + (F * D + (E * D + DeepSum(E) * (D * D + DeepSum(F)))):0:6);
END.
