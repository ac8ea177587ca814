{ Exceptions of three kinds, each caught: an own class, one of the
  run-time's (EAbort) and a processor fault (a division by zero). }
PROGRAM Exceptions;
TYPE
  EMine = CLASS(SysException);
VAR
  Zero, N: LongInt;

PROCEDURE Fail(Kind: LongInt);
BEGIN
  IF Kind = 1 THEN RAISE EMine.Create('mine failed');
  IF Kind = 2 THEN RAISE EAbort.Create('aborted');
  N := 10 DIV Zero;
END;

PROCEDURE Attempt(Kind: LongInt);
BEGIN
  TRY
    Fail(Kind);
  EXCEPT
    ON E: SysException DO WriteLn('caught ', E.ClassName);
  END;
END;

BEGIN
  Zero := 0;
  Attempt(1);
  Attempt(2);
  Attempt(3);
  WriteLn('end');
END.
