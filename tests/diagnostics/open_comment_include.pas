{ EXPECT
  compile: fail
  diag: Fatal Error at [2,5] in OPEN_COMMENT.INC  "Unexpected End of source (inside comment)"
}
PROGRAM OpenCommentInclude;
VAR A: Integer;
BEGIN
{$I OPEN_COMMENT.INC}
  A := 2; }
END.
