{ EXPECT
  output: shortint -128 0 smallint -32768 0
  output: byte 255 0 word 65535 0
  output: mod1 0 0 0 div1 -5 200
  output: mixed -64 -2 42 0
}
{ Narrow signed quotients are computed at 32 bits and cut to size, so
  ShortInt -128 DIV -1 and SmallInt -32768 DIV -1 give the value the
  types wrap to instead of a divide fault; x MOD 1 is 0 and x DIV 1 is x
  for operands of every size. }
PROGRAM NarrowDivision;
VAR
  S, SM: ShortInt;
  I, IM: SmallInt;
  B, BO: Byte;
  W, WO: Word;
  L: LongInt;
BEGIN
  S := -128; SM := -1;
  I := -32768; IM := -1;
  S := S DIV SM; I := I DIV IM;
  WriteLn('shortint ', S, ' ', ShortInt(-128) MOD SM, ' smallint ', I, ' ', SmallInt(-32768) MOD IM);
  B := 255; BO := 1; W := 65535; WO := 1;
  WriteLn('byte ', B DIV BO, ' ', B MOD BO, ' word ', W DIV WO, ' ', W MOD WO);
  L := -5; B := 200;
  WriteLn('mod1 ', L MOD 1, ' ', B MOD 1, ' ', S MOD 1, ' div1 ', L DIV 1, ' ', B DIV 1);
  S := -128; B := 2; I := 85; SM := 2;
  WriteLn('mixed ', S DIV B, ' ', S DIV 64, ' ', I DIV SM, ' ', S MOD SM);
END.
