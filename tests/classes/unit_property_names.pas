{ EXPECT
  options: -M
  output: own class: (Sender:TObject;VAR Key:Char);
  output: unit's class: ? (its name table is left out of programs: nil)
}
{ The name table of a class's published properties is a hidden label,
  which the linker leaves out of programs when the class belongs to a
  unit: the table's address is then nil, not the code that happens to
  follow, so FormatMethodHeader answers "?" instead of reading code as
  names.  A class of the program keeps its table. }
PROGRAM UnitPropertyNames;
USES SysUtils, Classes, unit_property_names_part;
TYPE
  TKeyEvent = PROCEDURE(Sender: TObject; VAR Key: Char) OF OBJECT;
  TOwn = CLASS(TObject)
    FOnKey: TKeyEvent;
  PUBLISHED
    PROPERTY OnKey: TKeyEvent READ FOnKey WRITE FOnKey;
  END;
VAR
  O: TOwn;
  U: TUnitThing;
  Info: TPublishedPropertyInfo;
BEGIN
  O := TOwn.Create;
  U := TUnitThing.Create;
  WriteLn('own class: ', FormatMethodHeader(O, 'OnKey'));
  Write('unit''s class: ', FormatMethodHeader(U, 'OnKey'));
  IF GetPropInfo(U, 'OnKey', Info) AND (Info.NamePool = NIL) THEN
    WriteLn(' (its name table is left out of programs: nil)')
  ELSE WriteLn(' (a name table)');
  O.Free;
  U.Free;
END.
