{ EXPECT
  output: 0.546302489844 1.830487721712 0.523598775598 1.047197551197 1.107148717794
  output: 0.521095305494 1.127625965206 0.462117157260 2.163953413739
  output: 0.301029995664 3.000000000000 0.693147180560 0.606530659713 1.414213562373
  output: 1.000000 -1.000000 -0.0 0.50 4.0
}
{ The math functions computed at run time (no constant folding): the
  values agree with Python's math module to the twelve decimals shown. }
PROGRAM RealsMath;
VAR x, y: Extended;
BEGIN
  x := 0.5; y := 2;
  WriteLn(Tan(x):0:12, ' ', Cot(x):0:12, ' ', ArcSin(x):0:12, ' ', ArcCos(x):0:12, ' ', ArcCot(x):0:12);
  WriteLn(Sinh(x):0:12, ' ', Cosh(x):0:12, ' ', Tanh(x):0:12, ' ', Coth(x):0:12);
  WriteLn(Lg(y):0:12, ' ', Lb(y * 4):0:12, ' ', Ln(y):0:12, ' ', Exp(-x):0:12, ' ', Sqrt(y):0:12);
  WriteLn(Tanh(100):0:6, ' ', Tanh(-100):0:6, ' ', Int(-x):0:1, ' ', Frac(y + x):0:2, ' ', Sqr(y):0:1);
END.
