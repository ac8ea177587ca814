{ EXPECT
  output: 2
  output: 2
  output: 3
}
program FORMBLK;
{ Form data blocks are linked through the dword at byte 38 of each
  block; a block registered twice stays linked once. }
var
  A, B, C: array[0..63] of Byte;

function Count: LongInt;
var
  P: PLongWord;
  N: LongInt;
begin
  N := 0;
  P := PLongWord(UfdBlockList);
  while P <> nil do begin
    N := N + 1;
    P := PLongWord(PLongWord(LongWord(P) + 38)^);
  end;
  Result := N;
end;

begin
  AddUfdData(@A);
  AddUfdData(@B);
  WriteLn(Count);
  AddUfdData(@A);
  WriteLn(Count);
  AddUfdData(@C);
  WriteLn(Count);
end.
