{ EXPECT
  args: first > second
  output: count 1
  output: [first]
  output: []
  os2only: the program itself takes redirections off its command line
}
{ The argument text is cut at the first redirection character; the rest
  of the output goes straight to standard output. }
PROGRAM Redirect;
BEGIN
  WriteLn('count ', ParamCount);
  WriteLn('[', ParamStr(1), ']');
  WriteLn('[', ParamStr(2), ']');
END.
