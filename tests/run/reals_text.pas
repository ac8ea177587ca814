{ EXPECT
  output: [  -5]
  output: [123]
  output: [-2147483648]
  output: [   65535]
  output: [1.50]
  output: [123.46]
  output: [0.01]
  output: [0.00]
  output: [ 1.50000000000000E+0000]
  output: [ 1.5E+0000]
  output: [ 1.00000000000000000E+0040]
  output: [-0.00]
  output: [   2.500]
  output: [0.750]
  output: [10.0]
  output: [0.333333333333333333]
  output: [ 3.3333333333333333E-0001]
  output: [ 3.3E-0001]
  output: [ 0.00000000000000E+0000]
  output: [1000.000]
  output: [ 1.0E+0001]
  output: [0.000000000100]
  output: [   -123456.8]
  output: [INF]
  output: [                   -INF]
  output: [   NAN]
  output: [1234567]
  output: [3.25]
  output: [2.8]
  output: [123456]
  output: [  1234]6
  output: 44
  output:  1.50000000000000E+0000|-2.5E+0000|7.13|   3.0
  output: 1 -1 3 -3 2
  output: -1 -0.75 -2147483648
  output: [ 123 ] 123 0
  output: [$ff] 255 0
  output: [-$10] 0 1
  output: [12x] 0 3
  output: [] 0 0
  output: [   ] 0 1
  output: [-] 0 1
  output: [$] 0 1
  output: [-2147483648] -2147483648 0
  output: [4294967295] -1 0
  output: [4294967296] 0 10
  output: [$FFFFFFFF] -1 0
  output: [$1FFFFFFFF] 0 10
  output: [+5] 0 1
  output: 0 3
  output: 255 0
  output: -128 0
  output: 0 4
  output: 0 5
  output: 0 3
  output: [1.5e3] 1500.0000 0
  output: [1.5 ] 0.0000 4
  output: [1e] 0.0000 3
  output: [.] 0.0000 0
  output: [5.] 5.0000 0
  output: [.5] 0.5000 0
  output: [  -2.25E-2] -0.0225 0
  output: [1e+] 0.0000 4
  output: [x] 0.0000 1
  output: [] 0.0000 1
  output: [+] 0.0000 2
  output: [12.5x] 0.0000 5
  output: 0.10000000000000001 0
  output: 0.100000001 0
  output: 1234567890123 0
  output: 12.3456 0
  output: 0.500000 45.0000 30.0000
  output: -0.000000 100.0000
  output: -0.000000
  output: -0.506366 0.785398
  output: 60000.0 200.0 4000000000.0 1000000000.0 60000.5
  output: 0.333333
  output: [7.50] 8
  output: 3.750
  output: -70.00 2.5000 -12
  output: INF 0
  input: 1.5 2.25
  input: -7e1 2.5 -12
}
{ Str and Val of integers and reals, the default layout of a real, the
  Round, Trunc and Frac cases, special values, string[n] targets, the
  angle modes of SetRealMode and real numbers read from the console. }
PROGRAM RealsText;
VAR
  S: String;
  T: String[6];
  E: Extended;
  D: Double;
  G: Single;
  K: Comp;
  Cur: Currency;
  L: LongInt;
  W: Word;
  B: Byte;
  SI: ShortInt;
  Code: Integer;
  X, Y: Double;
  LW: LongWord;
  ControlWord: Word;

{ A control word that lets overflow through. }
PROCEDURE Unmask; ASSEMBLER;
ASM
  FLDCW ControlWord
END;

FUNCTION Third(V: Extended): Extended;
BEGIN
  Result := V / 3;
END;

PROCEDURE ShowL(const Text: String);
BEGIN
  Val(Text, L, Code);
  WriteLn('[', Text, '] ', L, ' ', Code);
END;

PROCEDURE ShowE(const Text: String);
BEGIN
  Val(Text, E, Code);
  WriteLn('[', Text, '] ', E:0:4, ' ', Code);
END;

BEGIN
  Str(-5:4, S); WriteLn('[', S, ']');
  Str(123:2, S); WriteLn('[', S, ']');
  L := -2147483647 - 1; Str(L, S); WriteLn('[', S, ']');
  W := 65535; Str(W:8, S); WriteLn('[', S, ']');
  Str(1.5:0:2, S); WriteLn('[', S, ']');
  Str(123.456:0:2, S); WriteLn('[', S, ']');
  Str(0.005:0:2, S); WriteLn('[', S, ']');
  Str(0.001:0:2, S); WriteLn('[', S, ']');
  Str(1.5, S); WriteLn('[', S, ']');
  Str(1.5:10, S); WriteLn('[', S, ']');
  Str(1e40:0:2, S); WriteLn('[', S, ']');
  E := -1; E := E * 0; Str(E:0:2, S); WriteLn('[', S, ']');
  D := 2.5; Str(D:8:3, S); WriteLn('[', S, ']');
  G := 0.75; Str(G:0:3, S); WriteLn('[', S, ']');
  Str(D * 4:0:1, S); WriteLn('[', S, ']');
  E := 1; E := E / 3; Str(E:0:18, S); WriteLn('[', S, ']');
  Str(E:25, S); WriteLn('[', S, ']');
  Str(E:3, S); WriteLn('[', S, ']');
  E := 0; Str(E, S); WriteLn('[', S, ']');
  E := 999.9996; Str(E:0:3, S); WriteLn('[', S, ']');
  E := 9.9999999; Str(E:9, S); WriteLn('[', S, ']');
  E := 1E-10; Str(E:0:12, S); WriteLn('[', S, ']');
  E := -123456.789; Str(E:12:1, S); WriteLn('[', S, ']');
  X := 0; E := 1 / X; Str(E:0:2, S); WriteLn('[', S, ']');
  E := -E; Str(E, S); WriteLn('[', S, ']');
  E := X / X; Str(E:6:1, S); WriteLn('[', S, ']');
  K := 1234567; Str(K:0:0, S); WriteLn('[', S, ']');
  Cur := 3.25; Str(Cur:0:2, S); WriteLn('[', S, ']');
  Str(2.75:0:1, T); WriteLn('[', T, ']');
  Str(123456.75:0:2, T); WriteLn('[', T, ']');
  L := 1234567; Str(L:9, T); WriteLn('[', T, ']', Length(T));
  Str(1.25:300:1, S); WriteLn(Length(S));
  WriteLn(1.5, '|', -2.5:9, '|', 7.125:0:2, '|', 3.0:6:1);
  WriteLn(Round(0.5), ' ', Round(-0.5), ' ', Round(2.5), ' ', Round(-2.5), ' ', Round(2.4));
  E := 1; WriteLn(Trunc(-1.7), ' ', Frac(-1.75):0:2, ' ', Trunc(E * 1E20));
  ShowL(' 123 '); ShowL('$ff'); ShowL('-$10'); ShowL('12x'); ShowL(''); ShowL('   ');
  ShowL('-'); ShowL('$'); ShowL('-2147483648'); ShowL('4294967295'); ShowL('4294967296');
  ShowL('$FFFFFFFF'); ShowL('$1FFFFFFFF'); ShowL('+5');
  Val('300', B, Code); WriteLn(B, ' ', Code);
  Val('255', B, Code); WriteLn(B, ' ', Code);
  Val('-128', SI, Code); WriteLn(SI, ' ', Code);
  Val('-129', SI, Code); WriteLn(SI, ' ', Code);
  Val('65536', W, Code); WriteLn(W, ' ', Code);
  Val('12a', W, Code); WriteLn(W, ' ', Code);
  ShowE('1.5e3'); ShowE('1.5 '); ShowE('1e'); ShowE('.'); ShowE('5.'); ShowE('.5');
  ShowE('  -2.25E-2'); ShowE('1e+'); ShowE('x'); ShowE(''); ShowE('+'); ShowE('12.5x');
  Val('0.1', D, Code); WriteLn(D:0:17, ' ', Code);
  Val('0.1', G, Code); WriteLn(G:0:9, ' ', Code);
  Val('1234567890123', K, Code); WriteLn(K:0:0, ' ', Code);
  Val('12.3456', Cur, Code); WriteLn(Cur:0:4, ' ', Code);
  X := 30; Y := 1;
  SetRealMode(2); WriteLn(Sin(X):0:6, ' ', ArcTan(Y):0:4, ' ', ArcSin(Y / 2):0:4);
  X := 100;
  SetRealMode(3); WriteLn(Cos(X):0:6, ' ', ArcCos(Y - 1):0:4);
  SetRealMode(7); WriteLn(Cos(X):0:6);
  SetRealMode(1); WriteLn(Sin(X):0:6, ' ', ArcTan(Y):0:6);
  W := 60000; B := 200; LW := 4000000000;
  E := W; D := B; X := LW; WriteLn(E:0:1, ' ', D:0:1, ' ', X:0:1, ' ', LW / 4:0:1, ' ', W + 0.5:0:1);
  WriteLn(Third(1):0:6); Third(2);
  Cur := 2.5; Str(Cur * 3:0:2, S); WriteLn('[', S, '] ', Round(Cur * 3));
  ReadLn(X, Y); WriteLn(X + Y:0:3);
  ReadLn(E, Cur, K); WriteLn(E:0:2, ' ', Cur:0:4, ' ', K:0:0);
  ControlWord := $1332; Unmask;
  Val('1e5000', E, Code); WriteLn(E:0:2, ' ', Code);
END.
