{ EXPECT
  output: [   -42] 6
  output: [65000]
  output: [2.500]
  output: [ 8.50000000000000E+0000]
  output: [    0.50]
  output: [1.3]
  output: [99]
  output: [4.50]
  output: [7.75]
  output: 123 0
  output: 300 0
  output: 150.0 0
  output: 2.25 0
  output: 0.50 0
  output: 0 3
  output: 1.2345 0
  output: 0 0
}
{ Str into AnsiStrings (integers, every real type, a computed value, a
  constant) and Val from AnsiStrings, with their error positions. }
PROGRAM RealsAnsi;
VAR A: AnsiString; L: LongInt; W: Word; E: Extended; D: Double; G: Single; K: Comp; C: Currency; Code: Integer;
BEGIN
  Str(-42:6, A); WriteLn('[', A, '] ', Length(A));
  W := 65000; Str(W, A); WriteLn('[', A, ']');
  D := 2.5; Str(D:0:3, A); WriteLn('[', A, ']');
  Str(D * 3 + 1, A); WriteLn('[', A, ']');
  G := 0.5; Str(G:8:2, A); WriteLn('[', A, ']');
  E := 1.25; Str(E:0:1, A); WriteLn('[', A, ']');
  K := 99; Str(K:0:0, A); WriteLn('[', A, ']');
  C := 4.5; Str(C:0:2, A); WriteLn('[', A, ']');
  Str(7.75:0:2, A); WriteLn('[', A, ']');
  A := ' 123 '; Val(A, L, Code); WriteLn(L, ' ', Code);
  A := '300'; Val(A, W, Code); WriteLn(W, ' ', Code);
  A := '1.5e2'; Val(A, E, Code); WriteLn(E:0:1, ' ', Code);
  A := '2.25'; Val(A, D, Code); WriteLn(D:0:2, ' ', Code);
  A := '0.5'; Val(A, G, Code); WriteLn(G:0:2, ' ', Code);
  A := '12x'; Val(A, K, Code); WriteLn(K:0:0, ' ', Code);
  A := '1.2345'; Val(A, C, Code); WriteLn(C:0:4, ' ', Code);
  A := ''; Val(A, L, Code); WriteLn(L, ' ', Code);
END.
