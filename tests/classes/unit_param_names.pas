{ EXPECT
  options: -M
  output: (Sender:TObject;VAR Key:Char);
}
{ A method-pointer type read from a unit file keeps its parameters'
  names as declared (the unit file stores them so), so the declaration
  text of an event of a unit's type is written as in the source. }
PROGRAM UnitParamNames;
USES SysUtils, Classes, unit_param_names_part;
TYPE
  TOwn = CLASS(TObject)
    FOnKey: TKeyPress;
  PUBLISHED
    PROPERTY OnKey: TKeyPress READ FOnKey WRITE FOnKey;
  END;
VAR
  O: TOwn;
BEGIN
  O := TOwn.Create;
  WriteLn(FormatMethodHeader(O, 'OnKey'));
  O.Free;
END.
