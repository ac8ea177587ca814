{ EXPECT
  output: [1.50000000000000E+0000]
  output: 1.00000000000000E-0001
  output: -1.23450000000000E+0003
  output: 1.00000000000000E+0300
  output: 2.50000000000000E+0000 14
  output: 1.23450000000000E+0004 13
  output: 7.00
  output: 2.250
}
{ The text of a real Variant (WRITE, short and AnsiString targets) is
  the real as WRITE shows it without a width; Currency and Comp Variants
  keep their own codes. }
PROGRAM VR2;
VAR V: Variant; D: Double; E: Extended; S: String; C: Currency; Cp: Comp; A: AnsiString;
BEGIN
  V := 1.5; WriteLn('[', V, ']');
  D := 0.1; V := D; S := V; WriteLn(S);
  E := -1234.5; V := E; WriteLn(V:12);
  V := 1E300; A := V; WriteLn(A);
  C := 2.5; V := C; WriteLn(V, ' ', VarType(V));
  Cp := 12345; V := Cp; WriteLn(V, ' ', VarType(V));
  V := 7; D := V; WriteLn(D:0:2);
  V := 'x1'; V := 2.25; D := V; WriteLn(D:0:3);
END.
