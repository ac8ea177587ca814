{ EXPECT
  output: in range 255
  output: Torva Pascal/2 Runtime error 201
  exit: 201
}
{ Under $R+ a Byte sum beyond 255 stops the program with run-time error
  201. }
PROGRAM RangeCheck;
{$R+}
VAR
  B: Byte;
BEGIN
  B := 200;
  B := B + 55;
  WriteLn('in range ', B);
  B := B + 1;
  WriteLn('not reached');
END.
