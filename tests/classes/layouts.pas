{ EXPECT
  output: TList fields: 4 8 12 16 (the event at 20), size 28
  output: TStrings fields: 4 8; TStringList: 9 13 14 18 (three events at 19 27 35) 43, size 44
  output: TMemoryStream fields: 4 8 12 16; TFileStream's file at 4, size 316
  output: TComponent fields: 4 8 12 16 20 24 28 32 33 37 41 45 (two events at 49 57) 65, size 69
  output: published: DesignerState Name Tag OnCreate OnDestroy
}
{ The layouts the class library and outside form data rely on: the
  field offsets of each class (the first field right behind the VMT
  pointer, fields packed), and the order of TComponent's published
  properties. }
PROGRAM Layouts;
USES SysUtils, Classes;
TYPE
  PBytes = ^TBytes;
  TBytes = ARRAY[0..9999] OF Byte;
  PPointer = ^Pointer;
VAR
  L: TList;
  S: TStringList;
  M: TMemoryStream;
  C: TComponent;
  P: PBytes;
  Table: Pointer;
  N: LongInt;

FUNCTION Offset(Instance: TObject; Field: Pointer): String;
BEGIN
  Offset := IntToDecStr(LongInt(LongWord(Field) - LongWord(Instance)));
END;

BEGIN
  L := TList.Create;
  WriteLn('TList fields: ', Offset(L, @L.FList), ' ', Offset(L, @L.FCount), ' ', Offset(L, @L.FCapacity), ' ',
    Offset(L, @L.FGrowth), ' (the event at 20), size ', L.InstanceSize);
  L.Free;
  S := TStringList.Create;
  WriteLn('TStrings fields: ', Offset(S, @S.FUpdateSemaphore), ' ', Offset(S, @S.FInternalCall), '; TStringList: ',
    Offset(S, @S.FList), ' ', Offset(S, @S.FSorted), ' ', Offset(S, @S.FDuplicates), ' ',
    Offset(S, @S.FCaseSensitive), ' (three events at 19 27 35) ', Offset(S, @S.FClearing), ', size ',
    S.InstanceSize);
  S.Free;
  M := TMemoryStream.Create;
  WriteLn('TMemoryStream fields: ', Offset(M, @M.PBuffer), ' ', Offset(M, @M.PSize), ' ', Offset(M, @M.PCapacity),
    ' ', Offset(M, @M.PPosition), '; TFileStream''s file at 4, size ', TFileStream.InstanceSize);
  M.Free;
  C := TComponent.Create(NIL);
  WriteLn('TComponent fields: ', Offset(C, @C.IDEUFD_Data), ' ', Offset(C, @C.FName), ' ', Offset(C, @C.FUnitName),
    ' ', Offset(C, @C.FTypeName), ' ', Offset(C, @C.FOwner), ' ', Offset(C, @C.FComponentState), ' ',
    Offset(C, @C.FDesignerState), ' ', Offset(C, @C.FReadingChildren), ' ', Offset(C, @C.FComponents), ' ',
    Offset(C, @C.FLinkList), ' ', Offset(C, @C.FEventMethods), ' ', Offset(C, @C.FTag), ' (two events at 49 57) ',
    Offset(C, @C.FReference), ', size ', C.InstanceSize);
  C.Free;
  Table := PPointer(LongWord(TComponent.GetClassInfo) + 12)^;
  P := PBytes(LongWord(Table) + 8);
  Write('published:');
  WHILE P^[0] <> 0 DO BEGIN
    Write(' ', PString(P)^);
    N := P^[0];
    P := PBytes(LongWord(P) + LongWord(N) + 6);
  END;
  WriteLn;
END.
