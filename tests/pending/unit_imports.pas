{ EXPECT
  output: slept 0
}
{ A program calls an OS/2 entry that a used unit declares as an import
  (DosSleep of ApiUnit1). }
PROGRAM UnitImports;
USES ApiUnit1;
VAR
  Code: LongWord;
BEGIN
  Code := DosSleep(1);
  WriteLn('slept ', Code);
END.
