{ EXPECT
  output: div -3 -3 3 3
  output: mod -2 2 -2 2
  output: shl 40 -64 shr 268435455 1
  output: and 8 or 14 xor 6 not -13
  output: short 1 calls
  output: full 2 calls
  output: cmp True False True True
  output: byte 255 0 word 65535 0
  output: shortint -128 127 longword 4294967295
}
{ DIV and MOD truncate toward zero (the remainder takes the dividend's
  sign), shifts are logical, and under $B+ both operands of AND and
  OR are evaluated while the default stops at the first that decides. }
PROGRAM Bits;
VAR
  A, B, Calls: LongInt;
  Bt: Byte;
  W: Word;
  Si: ShortInt;
  Lw: LongWord;
  F: Boolean;

FUNCTION Count(V: Boolean): Boolean;
BEGIN
  Inc(Calls);
  Count := V;
END;

BEGIN
  A := 11; B := -11;
  WriteLn('div ', B DIV 3, ' ', A DIV (-3), ' ', B DIV (-3), ' ', A DIV 3);
  WriteLn('mod ', B MOD 3, ' ', A MOD (-3), ' ', B MOD (-3), ' ', A MOD 3);
  A := 5; B := -8;
  WriteLn('shl ', A SHL 3, ' ', B SHL 3, ' shr ', B SHR 4, ' ', A SHR 2);
  A := 12; B := 10;
  WriteLn('and ', A AND B, ' or ', A OR B, ' xor ', A XOR B, ' not ', NOT A);
  Calls := 0;
  F := Count(False) AND Count(True);
  WriteLn('short ', Calls, ' calls');
  {$B+}
  Calls := 0;
  F := Count(False) AND Count(True);
  WriteLn('full ', Calls, ' calls');
  {$B-}
  A := -1; B := 1;
  WriteLn('cmp ', A < B, ' ', A > B, ' ', A <= -1, ' ', B >= 1);
  Bt := 255; W := 65535;
  Write('byte ', Bt, ' ');
  Inc(Bt);
  Write(Bt, ' word ', W, ' ');
  Inc(W);
  WriteLn(W);
  Si := -128; Lw := 4294967295;
  Write('shortint ', Si, ' ');
  Si := 127;
  WriteLn(Si, ' longword ', Lw);
END.
