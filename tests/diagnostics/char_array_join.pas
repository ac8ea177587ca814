{ EXPECT
  compile: fail
  diag: Fatal Error at [16,16] in CHAR_ARRAY_JOIN.PAS  "Type conflict"
}
{ An array of Char is no string operand: joined, copied or assigned to a
  string it is refused (comparisons, Write and literals assigned to it
  are accepted). }
PROGRAM CharArrayJoin;
VAR
  C1, C2: ARRAY[1..2] OF Char;
  S: String;
BEGIN
  C1 := 'AB';
  C2 := 'CD';
  IF C1 = 'AB' THEN Write(C1);
  S := C1 + C2;
END.
