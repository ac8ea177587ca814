{ EXPECT
  input: hello world
  input: an AnsiString line
  input: 0123456789abcdef
  input: 7 tail text
  output: [hello world] 11
  output: [an AnsiString line] 18
  output: [0123456789] 10
  output: 7 [ tail text]
}
{ ReadLn of string items from standard input: the rest of the line goes
  into a short string, an AnsiString and a CString cut to its size; a
  number before a string on one line. }
PROGRAM ReadStrings;
VAR
  S, T: String;
  A: AnsiString;
  C: CString[10];
  N: LongInt;
BEGIN
  ReadLn(S);
  ReadLn(A);
  ReadLn(C);
  ReadLn(N, T);
  WriteLn('[', S, '] ', Length(S));
  WriteLn('[', A, '] ', Length(A));
  WriteLn('[', C, '] ', Length(C));
  WriteLn(N, ' [', T, ']');
END.
