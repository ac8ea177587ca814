{ EXPECT
  output: hello 5 field3 two
  output: hello!
}
{ AnsiString typed constants, alone, as a record field and as array
  elements: the start-up code gives each its own string. }
program AnsiTypedConst;
type
  TRec = record
    N: LongInt;
    S: AnsiString;
  end;
const
  Greeting: AnsiString = 'hello';
  R: TRec = (N: 3; S: 'field');
  Names: array[1..2] of AnsiString = ('one', 'two');
begin
  WriteLn(Greeting, ' ', Length(Greeting), ' ', R.S, R.N, ' ', Names[2]);
  Greeting := Greeting + '!';
  WriteLn(Greeting);
end.
