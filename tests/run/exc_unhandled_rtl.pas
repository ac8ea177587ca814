{ EXPECT
  output: Exception occured: from the run-time at $00004444
  output: Program is terminated.
  exit: 217
}
{ An unhandled object marked as raised by the run-time library is
  announced once more before the report; the announcement comes back and
  the report follows as for any other object. }
PROGRAM ExcUnhandledRtl;
VAR
  E: SysException;
BEGIN
  E := SysException.Create('from the run-time');
  E.CameFromRtl := True;
  RAISE E AT Pointer($4444);
END.
