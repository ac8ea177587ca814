{ EXPECT
  compile: fail
  diag: Fatal Error at [10,10] in UNTYPED_ASSIGN.PAS  "Type conflict"
}
{ Untyped parameters are read and written through a typecast only. }
PROGRAM UntypedAssign;

PROCEDURE P(VAR Q, W);
BEGIN
  Q := W;
END;

BEGIN
END.
