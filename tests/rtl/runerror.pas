{ EXPECT
  output: before
  output: Torva Pascal/2 Runtime error 201
  output: exit procedure
  exit: 201
}
{ RunError reports the error, runs the exit procedures and exits with the
  error's number, even when an exit procedure resets ExitCode. }
PROGRAM RunErr;
VAR
  Save: Pointer;

PROCEDURE Cleanup;
BEGIN
  ExitProc := Save;
  WriteLn('exit procedure');
  ExitCode := 0;
END;

BEGIN
  Save := ExitProc;
  ExitProc := @Cleanup;
  WriteLn('before');
  RunError(201);
  WriteLn('not reached');
END.
