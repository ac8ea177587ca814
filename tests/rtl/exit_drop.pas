{ EXPECT
  output: main
  output: last
  exit: 9
}
{ An exit procedure that does not put its predecessor back ends the chain
  (it is not called again); the program still ends, with the exit code
  the procedure chose. }
PROGRAM ExitDrop;
VAR
  Calls: Integer;

PROCEDURE First;
BEGIN
  WriteLn('never');
END;

PROCEDURE Last;
BEGIN
  Inc(Calls);
  IF Calls > 1 THEN WriteLn('called twice');
  WriteLn('last');
  ExitCode := 9;
END;

BEGIN
  Calls := 0;
  ExitProc := @First;
  ExitProc := @Last;
  WriteLn('main');
END.
