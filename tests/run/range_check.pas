{ EXPECT
  output: in range 255
  output: Exception occured: Range check error exception (ERangeError) occured
  match: at CS:EIP  =\$00000023:\$00(01|41)[0-9A-F]+
  output: Program is terminated.
  exit: 217
}
{ Under $R+ a Byte sum beyond 255 raises ERangeError; uncaught, it ends
  the program with the exception's report (naming the faulting code's
  address, which differs between builds) and exit code 217. }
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
