{ EXPECT
  options: -M
  diag: Warning at [10,19] in PROP_ANCESTOR_ACCESSORS_MID.PAS  "Inherited Property redefined (Value)"
  diag: Warning at [12,18] in PROP_ANCESTOR_ACCESSORS_MID.PAS  "Inherited Property redefined (Name)"
  diag: Warning at [20,19] in PROP_ANCESTOR_ACCESSORS.PAS  "Inherited Property redefined (Value)"
  diag: Warning at [21,18] in PROP_ANCESTOR_ACCESSORS.PAS  "Inherited Property redefined (Name)"
  output: 42 84 15 15 49 <x>
  output: 22 22 <y>
}
{ A class of one unit declares again the properties of its ancestor in
  another unit, naming the ancestor's fields and accessor methods (value,
  CONST and index parameters, an INDEX specifier, a default array
  property); a class of the program does so once more with another
  getter of the ancestor. }
program PropAncestorAccessors;
uses Prop_Ancestor_Accessors_Base, Prop_Ancestor_Accessors_Mid;
type
  TMore = class(TDerived)
  public
    property Value: LongInt read GetValue write SetValue;
    property Name: String read FName write SetName;
  end;
var
  D: TDerived;
  M: TMore;
begin
  D := TDerived.Create;
  D.Value := 41;
  D[2] := 5;
  D.Name := 'x';
  WriteLn(D.Value, ' ', D.Twice, ' ', D[2], ' ', D.Items[2], ' ', D.Part7, ' ', D.Name);
  M := TMore.Create;
  M.Value := 10;
  M.Name := 'y';
  WriteLn(M.Value, ' ', M.Twice, ' ', M.Name);
  D.Free;
  M.Free;
end.
