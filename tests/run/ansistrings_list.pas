{ EXPECT
  output: eight-four, five-six, four-nine, four-two, one-four, seven, seven-seven, seven-zero, six-three, three-five, two-eight, two-one
  output: 104
  output: 0
}
{ A class holding an array of AnsiStrings: added through CONST
  parameters, sorted by swaps through a local, joined into a function
  result; a recursive function builds the texts.  No block is left. }
program AnsiStringList;
type
  TList = class
    Items: array[1..20] of AnsiString;
    Count: LongInt;
    procedure Add(const S: AnsiString);
    procedure Sort;
    function Join(const Sep: AnsiString): AnsiString;
  end;
procedure TList.Add(const S: AnsiString);
begin
  Inc(Count);
  Items[Count] := S;
end;
procedure TList.Sort;
var I, J: LongInt; T: AnsiString;
begin
  for I := 1 to Count - 1 do
    for J := I + 1 to Count do
      if Items[J] < Items[I] then begin
        T := Items[I];
        Items[I] := Items[J];
        Items[J] := T;
      end;
end;
function TList.Join(const Sep: AnsiString): AnsiString;
var I: LongInt;
begin
  Result := '';
  for I := 1 to Count do begin
    if I > 1 then Result := Result + Sep;
    Result := Result + Items[I];
  end;
end;
function Word(N: LongInt): AnsiString;
const Names: array[0..9] of String[5] = ('zero','one','two','three','four','five','six','seven','eight','nine');
begin
  if N < 10 then Result := Names[N] else Result := Word(N div 10) + '-' + Names[N mod 10];
end;
var L: TList; I, B: LongInt;
begin
  B := AnsiBlocksLive;
  L := TList.Create;
  for I := 1 to 12 do L.Add(Word(I * 7));
  L.Sort;
  WriteLn(L.Join(', '));
  WriteLn(Length(L.Join('')));
  L.Free;
  WriteLn(AnsiBlocksLive - B);
end.
