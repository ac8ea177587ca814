{ EXPECT
  options: -M
  output: unit start-up caught 1
  output: unit finally 7
  output: program caught unit error 7
  output: unit saw EProgramError
  output: program caught its own again
  output: live 0
}
{ Exceptions cross unit boundaries both ways: a class of the unit raised
  there, through the unit's FINALLY part, caught by the program with ON;
  an exception of the program passed on by a handler in the unit; the
  unit's start-up code catches its own. }
PROGRAM ExcUnits;
USES Exc_Units_Part;

TYPE
  EProgramError = CLASS(SysException);

PROCEDURE Throw;
BEGIN
  RAISE EProgramError.Create('own');
END;

BEGIN
  TRY
    Guarded(7);
  EXCEPT
    ON E: EUnitError DO WriteLn('program caught ', E.GetMessage, ' ', E.Code);
  END;
  TRY
    RunAndPassOn(Throw);
  EXCEPT
    ON E: EProgramError DO WriteLn('program caught its ', E.GetMessage, ' again');
  END;
  WriteLn('live ', UnitLive);
END.
