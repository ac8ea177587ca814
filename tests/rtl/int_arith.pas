{ EXPECT
  output: byte wrap 44
  output: shortint wrap -128
  output: word wrap 0
  output: integer wrap -32768
  output: longint wrap -2147483648
  output: longword wrap 0
  output: longword big 3000000000 428571428 4
  output: mul -370370367 neg 123456789
  output: integer to longint -300000
  output: 7 div 2 = 3, mod = 1
  output: -7 div 2 = -3, mod = -1
  output: 7 div -2 = -3, mod = 1
  output: -7 div -2 = 3, mod = -1
  output: shl -2147483648 16
  output: shr 1 134217728
  output: and 15 or 65295 xor 61680
  output: not -1 255
  output: lo hi 52 18
  output: abs 5 sqr 144 odd 10
  output: inc dec 13
  output: succ pred 10 -10
}
{ Integer arithmetic of every size, the sign rules of DIV and MOD, shifts
  and bit operations. }
PROGRAM IntArith;
VAR
  B: Byte; SI: ShortInt; W: Word; I: Integer; L: LongInt; LW: LongWord;
  X, Y: LongInt;
  K: Integer;
CONST
  Pairs: ARRAY[1..4, 1..2] OF LongInt = ((7, 2), (-7, 2), (7, -2), (-7, -2));
BEGIN
  B := 200; B := B + 100; WriteLn('byte wrap ', B);
  SI := 127; SI := SI + 1; WriteLn('shortint wrap ', SI);
  W := 65535; W := W + 1; WriteLn('word wrap ', W);
  I := 32767; I := I + 1; WriteLn('integer wrap ', I);
  L := 2147483647; L := L + 1; WriteLn('longint wrap ', L);
  LW := 4294967295; LW := LW + 1; WriteLn('longword wrap ', LW);
  LW := 3000000000; WriteLn('longword big ', LW, ' ', LW DIV 7, ' ', LW MOD 7);
  L := -123456789; WriteLn('mul ', L * 3, ' neg ', -L);
  I := -300; WriteLn('integer to longint ', LongInt(I) * 1000);
  FOR K := 1 TO 4 DO BEGIN
    X := Pairs[K, 1]; Y := Pairs[K, 2];
    WriteLn(X, ' div ', Y, ' = ', X DIV Y, ', mod = ', X MOD Y);
  END;
  L := 1;
  WriteLn('shl ', L SHL 31, ' ', L SHL 4);
  LW := $80000000; WriteLn('shr ', LW SHR 31, ' ', LW SHR 4);
  L := $0F0F; WriteLn('and ', L AND $00FF, ' or ', L OR $F000, ' xor ', (L XOR $FFFF));
  WriteLn('not ', NOT LongInt(0), ' ', NOT Byte(0) AND $FF);
  W := $1234; WriteLn('lo hi ', Lo(W), ' ', Hi(W));
  WriteLn('abs ', Abs(-5), ' sqr ', 12 * 12, ' odd ', Ord(Odd(3)), Ord(Odd(4)));
  L := 10; Inc(L); Inc(L, 5); Dec(L, 2); Dec(L); WriteLn('inc dec ', L);
  WriteLn('succ pred ', Succ(9), ' ', Pred(-9));
END.
