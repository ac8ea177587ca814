{ EXPECT
  compile: fail
  diag: Fatal Error at [7,18] in STRING_EXCEEDS_LINE.PAS  "String constant exceeds line"
}
PROGRAM Strings;
BEGIN
  WriteLn('no end
END.
