{ EXPECT
  output: abcd
  output: abce
  output: 0
}
{ NEW and DISPOSE of a pointer to an AnsiString and of a pointer to an
  array of them: DISPOSE releases the strings before the block goes. }
program AnsiPointers;
type
  PStr = ^AnsiString;
  TArr = array[1..3] of AnsiString;
  PArr = ^TArr;
var P: PStr; Q: PArr; B: LongInt; S: AnsiString;
begin
  B := AnsiBlocksLive;
  S := 'abc';
  New(P);
  P^ := S + 'd';
  WriteLn(P^);
  Dispose(P);
  New(Q);
  Q^[2] := S + 'e';
  Q^[3] := Q^[2];
  WriteLn(Q^[3]);
  Dispose(Q);
  S := '';
  WriteLn(AnsiBlocksLive - B);
end.
