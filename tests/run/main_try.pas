{ EXPECT
  output: caught
}
{ A TRY statement in the main body keeps its frame slot in the main body's
  frame. }
PROGRAM MainTry;
VAR
  Z, L: LongInt;
BEGIN
  Z := 0;
  TRY
    L := 1 DIV Z;
    WriteLn('not reached ', L);
  EXCEPT
    ON EDivByZero DO WriteLn('caught');
  END;
END.
