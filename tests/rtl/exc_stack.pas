{ EXPECT
  output: stack overflow caught
  output: still running
}
{ A runaway recursion ends in a processor exception that a frame below it
  catches; the program goes on. }
PROGRAM ExcStack;

FUNCTION Runaway(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..255] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Runaway(N + 1) + Pad[0];
END;

BEGIN
  TRY
    Runaway(0);
  EXCEPT
    ON E: SysException DO WriteLn('stack overflow caught');
  END;
  WriteLn('still running');
END.
