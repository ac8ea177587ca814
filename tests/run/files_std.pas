{ EXPECT
  input: first input line
  input: 17 25
  input: console words here
  output: to standard output
  output: read [first input line] 42
  output: size 0 pos 0
  output: console [console w]
}
{ Text records with an empty name stand for the standard files: Rewrite
  writes to standard output and Reset reads standard input, unbuffered,
  with FileSize and FilePos 0; a string item of the console is cut to
  its variable's length. }
PROGRAM FilesStd;
VAR
  T, U: Text;
  S: String;
  Cut: String[9];
  A, B: LongInt;
BEGIN
  Assign(T, '');
  Rewrite(T);
  WriteLn(T, 'to standard output');
  Assign(U, '');
  Reset(U);
  ReadLn(U, S);
  ReadLn(U, A, B);
  WriteLn(T, 'read [', S, '] ', A + B);
  WriteLn(T, 'size ', FileSize(U), ' pos ', FilePos(U));
  ReadLn(Cut);
  WriteLn('console [', Cut, ']');
END.
