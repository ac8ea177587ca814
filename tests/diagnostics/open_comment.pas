{ EXPECT
  compile: fail
  diag: Fatal Error at [9,3] in OPEN_COMMENT.PAS  "Unexpected End of source (inside comment)"
}
PROGRAM OpenComment;
VAR A: Integer;
BEGIN
  A := 1;
  (* the end of the program is inside this comment
END.
