{ EXPECT
  compile: fail
  diag: Fatal Error at [7,9] in BAD_HEX.PAS  "Number expected"
}
PROGRAM Hex;
CONST
  X = $1G;
BEGIN
END.
