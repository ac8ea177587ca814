{ EXPECT
  compile: fail
  diag: Fatal Error at [9,39] in RAISE_AT_TYPE.PAS  "Type conflict"
}
PROGRAM RaiseAtType;
VAR
  W: Word;
BEGIN
  RAISE SysException.Create('x') AT W;
END.
