{ EXPECT
  compile: fail
  diag: Fatal Error at [9,10] in LEX_CHAR.PAS  "Unexpected character"
}
PROGRAM LexChar;
VAR
  x: Integer;
BEGIN
  x := 1 ? 2;
END.
