{ EXPECT
  output: double 2 type 6
  output: single 4 type 5
  output: extended -7 type 7
  output: const 2 type 7
  output: slash 2 type 7
  output: slash back 250 type 7
  output: mul 5 type 7
  output: add 4 type 7
  output: sub -8 type 7
  output: neg -2 type 7
  output: cmp False True True False False
  output: bool False
  output: bool2 True
  output: round 4
  output: round2 4
  output: big -2147483648
  output: int to real 8
}
{ Variants holding Single, Double and Extended values: stored and read
  back, + - * / (a / of integers gives an Extended), negation,
  comparisons with real constants, conversion to Boolean and to LongInt
  (rounded to nearest even; too large gives -2147483648). }
PROGRAM V2;
VAR
  V, W, X: Variant;
  I: LongInt;
  D: Double;
  Sg: Single;
  E: Extended;
  Bo: Boolean;

PROCEDURE Show(CONST Name: String; CONST A: Variant);
VAR K: LongInt;
BEGIN
  K := A;
  WriteLn(Name, ' ', K, ' type ', VarType(A));
END;

BEGIN
  V := 2.5; D := V; V := D; Show('double', V);
  V := 3.75; Sg := V; V := Sg; Show('single', V);
  V := -7.25; E := V; V := E; Show('extended', V);
  V := 1.5; Show('const', V);
  V := 10; W := 4;
  X := V / W; Show('slash', X);
  W := 100; X := X * W; Show('slash back', X);
  V := 2.5; W := 2;
  X := V * W; Show('mul', X);
  X := V + W; Show('add', X);
  W := 10; X := V - W; Show('sub', X);
  X := -V; Show('neg', X);
  WriteLn('cmp ', V > W, ' ', V < W, ' ', V = 2.5, ' ', W = 2.0, ' ', V <> 2.5);
  V := 0.0; Bo := V; WriteLn('bool ', Bo);
  V := 0.25; Bo := V; WriteLn('bool2 ', Bo);
  V := 3.5; I := V; WriteLn('round ', I);
  V := 4.5; I := V; WriteLn('round2 ', I);
  V := 1E20; I := V; WriteLn('big ', I);
  V := 7; D := V; V := D; X := V + 0.5; I := X; WriteLn('int to real ', I);
END.
