{ Runs until it is stopped. }
PROGRAM Loop;
VAR
  Turns: LongInt;
BEGIN
  Turns := 0;
  WHILE Turns >= 0 DO Turns := (Turns + 1) AND $FFFFFF;
END.
