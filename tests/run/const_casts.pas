{ EXPECT
  output: 65535 -56 44 -1 -32768 4294967295 65 255 0
  output: 65535 -56 44 -1 -32768 4294967295 65 255 0
  output: True
}
{ A typecast of a constant gives a value of the cast's type, as the same
  cast of a variable does: the constant is cut to the type's size and
  read with its signedness (in expressions, constant declarations and
  assignments alike). }
PROGRAM ConstCasts;
CONST
  CW = Word(-1);
  CS = LongInt(ShortInt(200));
  CB = Byte(300);
  CI = ShortInt(Byte(255));
  CSI = SmallInt($18000);
  CLW = LongWord(-1);
  CC = Char(321);
  CB2 = Byte(-1);
  CB3 = Byte(256);
VAR
  L: LongInt;
  W: LongWord;
  V: LongInt;
BEGIN
  WriteLn(Word(-1), ' ', LongInt(ShortInt(200)), ' ', Byte(300), ' ', ShortInt(Byte(255)), ' ',
    SmallInt($18000), ' ', LongWord(-1), ' ', Ord(Char(321)), ' ', Byte(-1), ' ', Byte(256));
  L := CW;
  W := CLW;
  WriteLn(L, ' ', CS, ' ', CB, ' ', CI, ' ', CSI, ' ', W, ' ', Ord(CC), ' ', CB2, ' ', CB3);
  V := 65535;
  WriteLn(Word(-1) = V);
END.
