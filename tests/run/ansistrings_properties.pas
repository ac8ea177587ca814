{ EXPECT
  output: ann./ANN. ANN. 4
  output: ANN..
  output: 0
}
{ AnsiString properties read through a field and a getter and written
  through a setter: literals, joins and the property itself as values;
  no block is left. }
program AnsiProperties;
type
  TPerson = class
  private
    FName: AnsiString;
    procedure SetName(const Value: AnsiString);
    function GetUpper: AnsiString;
  public
    property Name: AnsiString read FName write SetName;
    property Upper: AnsiString read GetUpper;
  end;
procedure TPerson.SetName(const Value: AnsiString);
begin
  FName := Value + '.';
end;
function TPerson.GetUpper: AnsiString;
var I: LongInt;
begin
  Result := FName;
  for I := 1 to Length(Result) do
    if (Result[I] >= 'a') and (Result[I] <= 'z') then Result[I] := Chr(Ord(Result[I]) - 32);
end;
var P: TPerson; B: LongInt; S: AnsiString;
begin
  B := AnsiBlocksLive;
  P := TPerson.Create;
  P.Name := 'ann';
  S := P.Name + '/' + P.Upper;
  WriteLn(S, ' ', P.Upper, ' ', Length(P.Name));
  P.Name := P.Upper;
  WriteLn(P.Name);
  P.Free;
  S := '';
  WriteLn(AnsiBlocksLive - B);
end.
