{ EXPECT
  output: abc4
  output: 12345678 10
}
{ The text-screen unit reads the cursor column through KVTIO32. }
PROGRAM TextScreen;
USES TextScreenUnit;
BEGIN
  Write('abc');
  WriteLn(WhereX);
  Write('12345678 ');
  WriteLn(WhereX);
END.
