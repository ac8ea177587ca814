{ EXPECT
  output: one
  exit: 7
}
{ HALT(n) ends the program at once with exit code n. }
PROGRAM HaltCode;
PROCEDURE Deep(N: LongInt);
BEGIN
  IF N = 0 THEN Halt(7);
  Deep(N - 1);
END;
BEGIN
  WriteLn('one');
  Deep(3);
  WriteLn('not reached');
END.
