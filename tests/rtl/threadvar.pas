{ EXPECT
  output: 5 7
  output: 12
}
{ Thread variables of the first thread. }
PROGRAM ThreadVars;
THREADVAR
  A, B: LongInt;
BEGIN
  A := 5;
  B := 7;
  WriteLn(A, ' ', B);
  A := A + B;
  WriteLn(A);
END.
