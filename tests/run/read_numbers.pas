{ EXPECT
  input: 12 -7
  input: 300
  input: x
  output: sum 5 next 300
  output: char x
  output: [   42][-5   ]
}
{ ReadLn of integers from standard input, several on a line and the rest of
  the line skipped, a character, and output widths for numbers. }
PROGRAM ReadNumbers;
VAR
  A, B, C: LongInt;
  Ch: Char;
BEGIN
  ReadLn(A, B);
  ReadLn(C);
  ReadLn(Ch);
  WriteLn('sum ', A + B, ' next ', C);
  WriteLn('char ', Ch);
  WriteLn('[', 42:5, '][', -5, '   ]');
END.
