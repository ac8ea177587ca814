{ EXPECT
  compile: fail
  diag: Error at [12,4] in MISSING_SEMICOLONS.PAS  "; expected"
  diag: Error at [14,4] in MISSING_SEMICOLONS.PAS  "; expected"
  diag: Fatal Error at [15,5] in MISSING_SEMICOLONS.PAS  "There are errors"
}
PROGRAM Semicolons;
VAR
  A, B: Integer;
BEGIN
  A := 1
  B := 2;
  A := B
  B := A
END.
