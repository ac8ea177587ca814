{ EXPECT
  output: byte 255
  output: range error caught
  output: sum 2147483647
  output: overflow caught
  output: division caught
  output: unchecked 0 -2147483648
}
{ $R+ and $Q+ failures and a division by zero raise ERangeError,
  EIntOverflow and EDivByZero, which handlers catch; without the switches
  the values wrap. }
PROGRAM Checks;
PROCEDURE Run;
VAR
  B: Byte;
  L, Z: LongInt;
BEGIN
  {$R+}
  B := 200;
  B := B + 55;
  WriteLn('byte ', B);
  TRY
    B := B + 1;
    WriteLn('not reached ', B);
  EXCEPT
    ON ERangeError DO WriteLn('range error caught');
  END;
  {$R-}
  {$Q+}
  L := 2147483646;
  L := L + 1;
  WriteLn('sum ', L);
  TRY
    L := L + 1;
    WriteLn('not reached ', L);
  EXCEPT
    ON EIntOverflow DO WriteLn('overflow caught');
  END;
  {$Q-}
  Z := 0;
  TRY
    L := L DIV Z;
    WriteLn('not reached ', L);
  EXCEPT
    ON EDivByZero DO WriteLn('division caught');
  END;
  B := 255;
  B := B + 1;
  L := 2147483647;
  L := L + 1;
  WriteLn('unchecked ', B, ' ', L);
END;

BEGIN
  Run;
END.
