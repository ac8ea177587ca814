{ EXPECT
  forms: CHAIN.UFD chain.ufdtypes chain.form
  output: FORM3 UFD01
  output: FORM2 UFD01
  output: FORM1 UFD01
  output: FORM3 UFD01
  output: FORM2 UFD01
  output: FORM1 UFD01
}
program CHAIN;
{ A form data file of three blocks: the start-up registers the first,
  and with it the two that follow it in the file (each block but the
  last marks its successor in its link dword).  Registering the first
  block again changes nothing. }
{$R *.UFD}

type
  PName = ^ShortString;

procedure ListBlocks;
var
  P: LongWord;
  Name, Signature: ShortString;
begin
  P := LongWord(UfdBlockList);
  while P <> 0 do begin
    Signature := PName(P)^;
    Name := PName(P + 43)^;
    WriteLn(Copy(Name, 1, Length(Name) - 1), ' ', Signature);
    P := PLongWord(P + 38)^;
  end;
end;

var
  First: Pointer;
  P: LongWord;
begin
  ListBlocks;
  P := LongWord(UfdBlockList);
  while PLongWord(P + 38)^ <> 0 do P := PLongWord(P + 38)^;
  First := Pointer(P);
  AddUfdData(First);
  ListBlocks;
end.
