{ EXPECT
  output: const-left 10000 10000 6994 6994 -30000 -30000
  output: mixed-sign 600 600 -246800 -16 -80 38000
  output: not-widened 17635 17635 65491 -63
  output: zero-dividend 55 55 0 0
  output: bool-xor then then then 1 1 0 T
}
{ Integer operands of different sizes and signs: a constant on the left of
  * or XOR with a narrow variable is computed at 32 bits (and stored whole),
  a Byte or Word meeting a signed operand keeps its value, NOT of a narrow
  operand is taken before the widening, a constant 0 dividend stays 0 while
  its quotient needs EAX, and a short-circuit operand of a Boolean XOR or =
  does not jump out of the expression. }
PROGRAM IntOperandWidths;
VAR
  I: Integer;
  L, G1, G3, D: LongInt;
  B: Byte;
  S: ShortInt;
  Si: SmallInt;
  W: Word;
  GB, R: Boolean;
  RB: Byte ABSOLUTE R;

FUNCTION Id(V: LongInt): LongInt;
BEGIN
  Id := V;
END;

BEGIN
  I := 10;
  L := -1; L := 1000 * I; Write('const-left ', L);
  L := -1; L := I * 1000; Write(' ', L);
  L := -1; L := 7000 XOR I; Write(' ', L);
  L := -1; L := I XOR 7000; Write(' ', L);
  I := -3;
  L := 10000 * I; Write(' ', L);
  L := Id(10000 * I); WriteLn(' ', L);

  B := 200; S := 3; Si := -1234;
  L := B * S; Write('mixed-sign ', L);
  L := S * B; Write(' ', L);
  L := B * Si; Write(' ', L);
  L := B DIV (Si DIV 100); Write(' ', L);
  L := (B + 1000) DIV (Si DIV 80); Write(' ', L);
  W := 38000; S := -1;
  L := W * S * S; WriteLn(' ', L);

  W := 44; L := 1000000;
  Write('not-widened ', L MOD (NOT W));
  Write(' ', (L + 0) MOD (NOT W));
  L := 1; Write(' ', (NOT W) * L);
  B := 64; L := -1; WriteLn(' ', (NOT B) * L DIV 3);

  G1 := 55; G3 := 0; I := 0;
  L := (G1 - G3) XOR (0 DIV (I + 1)); Write('zero-dividend ', L);
  L := (G1 - G3) + (0 MOD (I + 1)); Write(' ', L);
  L := (G1 - G3) * (0 DIV (I + 1)); Write(' ', L);
  L := 0 DIV (I + 1); WriteLn(' ', L);

  D := 8;
  Write('bool-xor ');
  IF (D > 0) XOR ((D < 0) AND (D = 3)) THEN Write('then') ELSE Write('else');
  IF ((D < 0) AND (D = 3)) XOR (D > 0) THEN Write(' then') ELSE Write(' else');
  IF ((D < 0) OR (D = 8)) = (D > 0) THEN Write(' then') ELSE Write(' else');
  G1 := 5; G3 := 3; GB := True;
  R := ((G1 > G3) AND GB) XOR (G3 >= G1); Write(' ', RB);
  G1 := 1;
  R := ((G1 > G3) AND GB) XOR (G3 >= G1); Write(' ', RB);
  R := NOT ((G1 > G3) AND GB) XOR (G3 >= G1); Write(' ', RB);
  CASE (G1 > G3) OR GB OF
    True: WriteLn(' T');
    False: WriteLn(' F');
  END;
END.
