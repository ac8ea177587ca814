{ EXPECT
  compile: fail
  diag: Fatal Error at [11,10] in CHAR_ARRAY_ASSIGN.PAS  "Type conflict"
}
PROGRAM CharArrayAssign;
VAR
  C: ARRAY[1..2] OF Char;
  S: String;
BEGIN
  C := 'AB';
  S := C;
END.
