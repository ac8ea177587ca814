{ EXPECT
  compile: fail
  diag: Fatal Error at [12,9] in GOTO_OUT_OF_ROUTINE.PAS  "Syntax error (Label of another routine)"
}
{ A label belongs to the block that declares it: a nested routine cannot
  jump to it (its frame would stay behind). }
PROGRAM GotoOutOfRoutine;
LABEL 1;

PROCEDURE P;
BEGIN
  GOTO 1;
END;

BEGIN
  P;
1:
  WriteLn('x');
END.
