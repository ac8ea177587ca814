{ EXPECT
  compile: fail
  diag: Fatal Error at [7,10] in LEX_CHAR.PAS  "Unexpected character"
}
PROGRAM LexChar;
BEGIN
  x := 1 ? 2;
END.
