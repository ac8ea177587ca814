{ EXPECT
  output: before
  output: Exception occured: boom at $00012345
  output: Program is terminated.
  exit: 217
}
{ An exception no frame takes ends the program with the report on
  standard output and exit code 217 (the raise names its address). }
PROGRAM ExcUnhandled;
BEGIN
  WriteLn('before');
  RaiseException(SysException.Create('boom'), $12345);
  WriteLn('not reached');
END.
