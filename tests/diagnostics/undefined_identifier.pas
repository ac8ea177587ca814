{ EXPECT
  compile: fail
  diag: Fatal Error at [9,15] in UNDEFINED_IDENTIFIER.PAS  "Undefined identifier (Missing)"
}
PROGRAM Undef;
VAR
  A: Integer;
BEGIN
  A := Missing + 1;
END.
