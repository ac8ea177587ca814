{ EXPECT
  output: slept 0
  os2only: it calls DOSCALLS through the OS/2 interface unit ApiUnit1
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
