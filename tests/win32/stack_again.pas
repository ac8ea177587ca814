{ EXPECT
  output: overflow 1 caught
  output: overflow 2 caught
  output: overflow 3 caught
  output: still running
}
{ A stack overflow uses up the stack's guard page: the run-time puts a new
  one in place, so the next runaway recursion raises again instead of
  ending the process, and the unwind after each has room to run. }
PROGRAM StackAgain;
VAR
  I: LongInt;

FUNCTION Runaway(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..200] OF LongInt;
BEGIN
  Pad[0] := N;
  Result := Runaway(N + 1) + Pad[0];
END;

BEGIN
  FOR I := 1 TO 3 DO
    TRY
      Runaway(0);
    EXCEPT
      ON E: EStackFault DO WriteLn('overflow ', I, ' caught');
    END;
  WriteLn('still running');
END.
