{ EXPECT
  compile: fail
  diag: Fatal Error at [10,18] in CHAR_ARRAY_COPY.PAS  "Type conflict"
}
PROGRAM CharArrayCopy;
VAR
  C: ARRAY[1..2] OF Char;
BEGIN
  C := 'AB';
  WriteLn(Copy(C, 1, 2));
END.
