{ EXPECT
  output: before
  output: exit procedure
}
{ RunError(0) reports nothing and exits with code 0 after the exit
  procedures. }
PROGRAM RunErrZero;
VAR
  Save: Pointer;

PROCEDURE Cleanup;
BEGIN
  ExitProc := Save;
  WriteLn('exit procedure');
END;

BEGIN
  Save := ExitProc;
  ExitProc := @Cleanup;
  WriteLn('before');
  RunError(0);
  WriteLn('not reached');
END.
