{ EXPECT
  output: sum 2147483647
  output: Exception occured: Integer overflow exception (EIntOverFlow) occured
  match: at CS:EIP  =\$00000023:\$00(01|41)[0-9A-F]+
  output: Program is terminated.
  exit: 217
}
{ Under $Q+ a signed sum beyond LongInt raises EIntOverflow; uncaught, it
  ends the program with the exception's report (naming the faulting code's
  address, which differs between builds) and exit code 217. }
PROGRAM OverflowCheck;
{$Q+}
VAR
  A: LongInt;
BEGIN
  A := 2147483646;
  A := A + 1;
  WriteLn('sum ', A);
  A := A + 1;
  WriteLn('not reached');
END.
