{ EXPECT
  output: show a
  output: show b
  output: show c
  output: show d
  output: show e
  output: show r1+
  output: show r1+
  output: show r2
  output: show r3
}
{ Casts of pointer-array elements and of property values to a class start
  statements: a method called on them, a property and a field written
  through them.  A property inside the cast, with selectors after it
  (List^[I] read inside a method), stopped with ") expected". }
PROGRAM CastTargets;
TYPE
  TField = CLASS
    FValue: String;
    FUNCTION GetAsString: String;
    PROCEDURE SetAsString(CONST V: String);
    PROPERTY AsString: String READ GetAsString WRITE SetAsString;
    PROCEDURE Show;
  END;
  TPtrArr = ARRAY[0..9] OF Pointer;
  PPtrArr = ^TPtrArr;
  TCell = RECORD
    Obj: Pointer;
  END;
  TFieldList = CLASS
  PUBLIC
    FList: PPtrArr;
    FCell: TCell;
    FUNCTION Get(I: LongInt): Pointer;
    PROPERTY List: PPtrArr READ FList;
    PROPERTY Cell: TCell READ FCell;
    PROPERTY Items[I: LongInt]: Pointer READ Get; DEFAULT;
    PROCEDURE Run;
  END;

FUNCTION TField.GetAsString: String;
BEGIN
  GetAsString := FValue;
END;

PROCEDURE TField.SetAsString(CONST V: String);
BEGIN
  FValue := V;
END;

PROCEDURE TField.Show;
BEGIN
  WriteLn('show ', FValue);
END;

FUNCTION TFieldList.Get(I: LongInt): Pointer;
BEGIN
  Get := FList^[I];
END;

PROCEDURE TFieldList.Run;
VAR
  I: LongInt;
BEGIN
  I := 0;
  TField(FList^[I]).AsString := 'r1';
  TField(FList^[I]).FValue := TField(List^[I]).FValue + '+';
  TField(List^[I]).Show;
  TField(Items[I]).Show;
  TField(List^[I]).AsString := 'r2';
  TField(List^[I]).Show;
  TField(Cell.Obj).FValue := 'r3';
  TField(Cell.Obj).Show;
END;

VAR
  L: TFieldList;
  I: LongInt;
BEGIN
  L := TFieldList.Create;
  New(L.FList);
  L.FList^[0] := TField.Create;
  L.FCell.Obj := L.FList^[0];
  I := 0;
  TField(L.FList^[I]).AsString := 'a';
  TField(L.FList^[I]).Show;
  TField(L.List^[I]).AsString := 'b';
  TField(L.List^[I]).Show;
  TField(L.Get(I)).AsString := 'c';
  TField(L.Get(I)).Show;
  TField(L[I]).AsString := 'd';
  TField(L[I]).Show;
  TField(L.Items[I]).FValue := 'e';
  TField(L.Items[I]).Show;
  L.Run;
  TField(L.Get(I)).Free;
  Dispose(L.FList);
  L.Free;
END.
