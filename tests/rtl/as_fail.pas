{ EXPECT
  output: nil passes
  output: Torva Pascal/2 Runtime error 219
  exit: 219
}
{ AS lets nil through and ends the program with run-time error 219 for an
  instance of another class. }
PROGRAM AsFail;
TYPE
  TA = CLASS END;
  TB = CLASS(TA) END;
VAR
  A: TA;
BEGIN
  A := NIL;
  IF (A AS TB) = NIL THEN WriteLn('nil passes');
  A := TA.Create;
  (A AS TB).Free;
  WriteLn('not reached');
END.
