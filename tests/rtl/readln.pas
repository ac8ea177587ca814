{ EXPECT
  input: 42
  input:   -17   99
  input: hello world
  input: xy
  input: 5 6
  input: 7
  input: rest
  output: 84
  output: 82
  output: [hello world]
  output: x
  output: 11
  output: 8 [rest]
  output: at end []
}
{ ReadLn from standard input: integers with blanks around them, strings,
  characters, standard input as a Text variable, and the end of input. }
PROGRAM ReadLine;
VAR
  I, J, K: LongInt;
  S: String;
  C: Char;
BEGIN
  ReadLn(I);
  WriteLn(I * 2);
  ReadLn(J, K);
  WriteLn(J + K);
  ReadLn(S);
  WriteLn('[', S, ']');
  ReadLn(C);
  WriteLn(C);
  ReadLn(Input, I, J);
  WriteLn(I + J);
  Read(Input, K);
  ReadLn(Input);
  ReadLn(Input, S);
  WriteLn(K + 1, ' [', S, ']');
  ReadLn(S);
  WriteLn('at end [', S, ']');
END.
