{ EXPECT
  output: abc Zbc
  output: abc aYc.
  output: abc abW
  output: 0
}
{ Copy-on-write of a shared string stored into through a VAR parameter,
  a class field inside a method and an array element inside a record. }
program AnsiCopyOnWrite;
type
  TBox = class
    S: AnsiString;
    procedure Up;
  end;
  TRec = record
    Items: array[1..2] of AnsiString;
  end;
var A, B: AnsiString; Base: LongInt; Box: TBox; R: TRec;
procedure Change(var S: AnsiString);
begin
  S[1] := 'Z';
end;
procedure TBox.Up;
begin
  S[2] := 'Y';
  S := S + '.';
end;
begin
  Base := AnsiBlocksLive;
  A := 'abc';
  B := A;
  Change(B);
  WriteLn(A, ' ', B);
  Box := TBox.Create;
  Box.S := A;
  Box.Up;
  WriteLn(A, ' ', Box.S);
  R.Items[2] := A;
  R.Items[2][3] := 'W';
  WriteLn(A, ' ', R.Items[2]);
  Box.Free;
  A := ''; B := ''; R.Items[2] := '';
  WriteLn(AnsiBlocksLive - Base);
end.
