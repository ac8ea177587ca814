{ EXPECT
  options: -T1
  exit: 214
}
{ A run-time error of a Presentation Manager program is reported in a
  message box, not on standard output, and exits with its number. }
PROGRAM PMRunError;
BEGIN
  RunError(214);
END.
