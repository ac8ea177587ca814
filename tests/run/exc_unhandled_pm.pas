{ EXPECT
  options: -T1
  exit: 217
}
{ The unhandled-exception report of a Presentation Manager program goes
  to a message box, not to standard output; the exit code is 217. }
PROGRAM ExcUnhandledPM;
BEGIN
  RAISE SysException.Create('in a box');
END.
