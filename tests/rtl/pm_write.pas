{ EXPECT
  options: -T1
  exit: 217
}
{ A Presentation Manager program has no text screen: writing to standard
  output shows the "Wrong linker target" box and ends the program with a
  failure code. }
PROGRAM PMWrite;
BEGIN
  WriteLn('hidden');
END.
