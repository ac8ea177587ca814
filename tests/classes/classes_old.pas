{ EXPECT
  units: old
  os2only: the older build is built for OS/2 only
  output: slots: TStrings 28, TStringList 33, TStream 15, TFileStream 15, TMemoryStream 15, TComponent 21
  output: memory stream: position 8 and capacity 12 bytes behind the buffer
  output: mode 1 created 5 bytes; mode 2 opened [hello]
  output: EStreamOpenError: TStream open error exception (EStreamOpenError) occured
  output: EStreamCreateError: TStream create error exception (EStreamCreateError) occured
  output: EStreamSeekError: TStream seek error exception (EStreamSeekError) occured
  output: EStreamReadError: TStream read error exception (EStreamReadError) occured
  output: EStreamWriteError: TStream write error exception (EStreamWriteError) occured
  output: save to file True; load from file: 3000 bytes, same True, position 0
  output: save into a missing folder False; load of a missing file: EStreamOpenError
  output: set size 100: capacity 100, zero True; empty save writes 0 bytes
  output: lines through a stream: [one|two]
  output: created with an owner: owner's count 0, owner nil; inserted: 1
  output: children: 2 of 3 (designing, not being read); with bit 4: 0
  output: designer state outside the designer: [dsStored]; inside: [dsFormVisible,dsStored]
}
{ The older build of Classes: its slot counts, the memory stream's field
  order, the file stream's modes 1 and 2, an exception class of its own
  for each stream failure with its text built in, the memory stream
  saving itself to and loading itself from files and streams, a
  constructor that leaves inserting to the creator, GETCHILDREN counting
  the designed children, and SETDESIGNERSTATE outside the designer. }
PROGRAM ClassesOld;
USES SysUtils, Classes;
TYPE
  TByteArray = ARRAY[0..9999] OF Byte;
  PByteArray = ^TByteArray;
  { Writes one byte less than asked. }
  TShortStream = CLASS(TMemoryStream)
    FUNCTION Write(CONST Buffer; Count: LongInt): LongInt; OVERRIDE;
  END;
  TCounter = CLASS
    Count: LongInt;
    PROCEDURE Child(C: TComponent);
  END;
VAR
  M, N: TMemoryStream;
  F: TFileStream;
  Sh: TShortStream;
  S: String;
  Data: ARRAY[0..2999] OF Byte;
  I: LongInt;
  L: TStringList;
  A, B, C, D: TComponent;
  Counter: TCounter;
  AllZero: Boolean;

FUNCTION TShortStream.Write(CONST Buffer; Count: LongInt): LongInt;
BEGIN
  Write := INHERITED Write(Buffer, Count - 1);
END;

PROCEDURE TCounter.Child(C: TComponent);
BEGIN
  IF C <> NIL THEN Inc(Count);
END;

FUNCTION Slots(C: TClass): LongInt;
BEGIN
  Slots := PLongInt(LongWord(C) + 16)^;
END;

PROCEDURE Show(E: Exception);
BEGIN
  WriteLn(E.ClassName, ': ', E.GetMessage);
END;

FUNCTION StateText(V: TDesignerState): String;
CONST
  Names: ARRAY[TDesignerStateItem] OF String[15] =
    ('dsFormVisible', 'dsNoRealSizing', 'dsNoSourceCode', 'dsStored', 'dsAutoCreate', 'dsAdoptChildren');
VAR
  Item: TDesignerStateItem;
  R: String;
BEGIN
  R := '';
  FOR Item := dsFormVisible TO dsAdoptChildren DO
    IF Item IN V THEN BEGIN
      IF R <> '' THEN R := R + ',';
      R := R + Names[Item];
    END;
  StateText := '[' + R + ']';
END;

BEGIN
  WriteLn('slots: TStrings ', Slots(TStrings), ', TStringList ', Slots(TStringList), ', TStream ', Slots(TStream),
    ', TFileStream ', Slots(TFileStream), ', TMemoryStream ', Slots(TMemoryStream), ', TComponent ',
    Slots(TComponent));
  M := TMemoryStream.Create;
  WriteLn('memory stream: position ', LongWord(@M.PPosition) - LongWord(@M.PBuffer), ' and capacity ',
    LongWord(@M.PCapacity) - LongWord(@M.PBuffer), ' bytes behind the buffer');

  F := TFileStream.Create('OLD.BIN', 1);
  S := 'hello';
  F.WriteBuffer(S[1], 5);
  Write('mode 1 created ', F.GetSize, ' bytes');
  F.Free;
  F := TFileStream.Create('OLD.BIN', 2);
  F.ReadBuffer(S[1], 5);
  WriteLn('; mode 2 opened [', S, ']');
  F.Free;
  TRY F := TFileStream.Create('MISSING.BIN', 2); EXCEPT ON E: Exception DO Show(E); END;
  TRY F := TFileStream.Create('NOFOLDER\X.BIN', 1); EXCEPT ON E: Exception DO Show(E); END;
  M.WriteBuffer(S[1], 5);
  TRY M.Seek(9, 0); EXCEPT ON E: Exception DO Show(E); END;
  M.SetPosition(2);
  TRY M.ReadBuffer(S[1], 5); EXCEPT ON E: Exception DO Show(E); END;
  Sh := TShortStream.Create;
  TRY Sh.WriteBuffer(S[1], 3); EXCEPT ON E: Exception DO Show(E); END;
  Sh.Free;

  M.Clear;
  FOR I := 0 TO 2999 DO Data[I] := I MOD 251;
  M.WriteBuffer(Data, 3000);
  Write('save to file ', M.SaveToFile('SAVED.BIN'));
  N := TMemoryStream.Create;
  N.LoadFromFile('SAVED.BIN');
  WriteLn('; load from file: ', N.GetSize, ' bytes, same ', SameBytes(N.PBuffer, @Data, 3000), ', position ',
    N.GetPosition);
  Write('save into a missing folder ', M.SaveToFile('NOFOLDER\SAVED.BIN'));
  TRY
    N.LoadFromFile('NOTHERE.BIN');
  EXCEPT
    ON E: Exception DO WriteLn('; load of a missing file: ', E.ClassName);
  END;
  N.SetSize(100);
  AllZero := True;
  FOR I := 0 TO 99 DO
    IF PByteArray(N.PBuffer)^[I] <> 0 THEN AllZero := False;
  Write('set size 100: capacity ', N.PCapacity, ', zero ', AllZero);
  N.Clear;
  M.Clear;
  N.SaveToStream(M);
  WriteLn('; empty save writes ', M.GetSize, ' bytes');
  N.Free;

  L := TStringList.Create;
  L.Add('one');
  L.Add('two');
  L.SaveToStream(M);
  L.Clear;
  M.SetPosition(0);
  L.LoadFromStream(M);
  WriteLn('lines through a stream: [', L.Get(0), '|', L.Get(1), ']');
  L.Free;
  M.Free;

  A := TComponent.Create(NIL);
  B := TComponent.Create(A);
  Write('created with an owner: owner''s count ', A.GetComponentCount, ', owner ');
  IF B.FOwner = NIL THEN Write('nil') ELSE Write('set');
  A.InsertComponent(B);
  WriteLn('; inserted: ', A.GetComponentCount);
  C := TComponent.Create(NIL);
  D := TComponent.Create(NIL);
  A.InsertComponent(C);
  A.InsertComponent(D);
  B.SetDesigning(True);
  C.SetDesigning(True);
  C.LoadingFromUFD(A);
  D.SetDesigning(True);
  Counter := TCounter.Create;
  Write('children: ', A.GetChildren(Counter.Child), ' of 3 (designing, not being read)');
  A.FComponentState := A.FComponentState OR 4;
  WriteLn('; with bit 4: ', A.GetChildren(Counter.Child));
  A.Free;
  Counter.Free;

  A := TComponent.Create(NIL);
  A.SetDesignerState([dsFormVisible, dsStored]);
  Write('designer state outside the designer: ', StateText(A.FDesignerState));
  DesignerMode := True;
  A.SetDesignerState([dsFormVisible, dsStored]);
  DesignerMode := False;
  WriteLn('; inside: ', StateText(A.FDesignerState));
  A.Free;
END.
