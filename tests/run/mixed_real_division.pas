{ EXPECT
  output: cot 1.830488 0.642093
  output: variant 0.250000 4.000000 0.400000
  output: currency 1.5000 0.997495
  output: order 0.250000 4.000000 -0.750000 2.000000 0.125000
}
{ Divisions on the x87 wherever they come from: the run-time's
  cotangent, a Variant divided by a Variant (a real and an integer on
  either side), a math function of a Currency (scaled by 10000 on
  load), and real quotients whose operands land on the stack in either
  order. }
PROGRAM MixedRealDivision;
{$IFDEF FPC} {$MODE DELPHI} USES Math, Variants; {$ENDIF}
VAR
  V, W: Variant;
  C: Currency;
  A, B, D: Double;
  E: Extended;
FUNCTION Twice(X: Double): Double; BEGIN Twice := X * 2; END;
BEGIN
  WriteLn('cot ', Cot(0.5):0:6, ' ', Cot(1.0):0:6);
  V := 1.0; W := 4;
  E := V / W; Write('variant ', E:0:6);
  E := W / V; Write(' ', E:0:6);
  V := 2; W := 5.0;
  E := V / W; WriteLn(' ', E:0:6);
  C := 1.5;
  WriteLn('currency ', C:0:4, ' ', Sin(C):0:6);
  A := 1; B := 4;
  D := A / B; Write('order ', D:0:6);
  D := B / A; Write(' ', D:0:6);
  D := (A - B) / (B); Write(' ', D:0:6);
  D := Twice(B) / (A * B); Write(' ', D:0:6);
  D := A / Twice(B); WriteLn(' ', D:0:6);
END.
