{ EXPECT
  output: sum 2147483647
  output: Torva Pascal/2 Runtime error 215
  exit: 215
}
{ Under $Q+ a signed sum beyond LongInt stops the program with run-time error
  215. }
PROGRAM OverflowCheck;
{$Q+}
VAR
  A: LongInt;
BEGIN
  A := 2147483646;
  A := A + 1;
  WriteLn('sum ', A);
  A := A + 1;
  WriteLn('not reached');
END.
