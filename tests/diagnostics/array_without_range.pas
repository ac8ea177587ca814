{ EXPECT
  compile: fail
  diag: Error at [9,18] in ARRAY_WITHOUT_RANGE.PAS  "[ expected"
  diag: Error at [10,20] in ARRAY_WITHOUT_RANGE.PAS  "[ expected"
  diag: Error at [10,20] in ARRAY_WITHOUT_RANGE.PAS  "OF expected"
  diag: Error at [14,4] in ARRAY_WITHOUT_RANGE.PAS  "; expected"
  diag: Fatal Error at [15,5] in ARRAY_WITHOUT_RANGE.PAS  "There are errors"
}
TYPE A = ARRAY OF Integer;
  B = ARRAY Integer;
VAR X: A; Y: B;
BEGIN
  X[0] := 1
  Y[0] := 2
END.
