{ EXPECT
  output: hello two2 []
  output: e5
}
{ PChar typed constants, alone and as record fields in an array: the
  start-up code stores the address of the literal's first character. }
program PCharTypedConst;
type
  TEntry = record
    Name: PChar;
    Code: LongInt;
  end;
const
  Greeting: PChar = 'hello';
  Table: array[1..2] of TEntry = ((Name: 'one'; Code: 1), (Name: 'two'; Code: 2));
  Empty: PChar = '';
begin
  WriteLn(Greeting, ' ', Table[2].Name, Table[2].Code, ' [', Empty, ']');
  WriteLn(Greeting[1], Length(Greeting^));
end.
