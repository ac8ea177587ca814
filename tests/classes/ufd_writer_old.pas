{ EXPECT
  units: old
  os2only: the older build is built for OS/2 only
  output: defaults only: written True, 22 bytes, property block 05 00 00 00 00, children 0
  output: tree written: True, names pooled once: True
  output: read back: 4 components
  output: A: TThing width 7 caption [hi] buddy - tag 0 parent Root
  output: G: TThing width 3 caption [deep] buddy - tag 5 parent A
  output: B: TThing width 0 caption [] buddy A tag 0 parent Root
  output: Thing: TThing width 0 caption [] buddy - tag 0 parent Root
  output: a reference to a component that is not designed: not written True
  output: an earlier child fails: written False
  output: a later child fails: written False
}
{ The older build's writer of UFD30 component records, read back by the
  older form-data reader: a component whose properties all equal the
  defaults has a property block of five bytes; a tree with a setter
  property, a short-string field property, a reference to another
  designed component and a grandchild comes back with the same
  components and values; each name is pooled once; a reference to a
  component that is not designed is left out; the failure of any child
  fails the whole block. }
PROGRAM UfdWriterOld;
USES SysUtils, Classes;

TYPE
  TCaption20 = String[20];

  TThing = CLASS(TComponent)
  PUBLIC
    FWidth: LongInt;
    FCaption: TCaption20;
    FBuddy: TThing;
    FParentSeen: TComponent;
    FailResource: Boolean;
    PROCEDURE SetWidth(Value: LongInt);
    PROCEDURE LoadedFromUFD(AParent: TComponent); OVERRIDE;
    FUNCTION WriteUFDResource(ResourceStream: TStream): Boolean; OVERRIDE;
  PUBLISHED
    PROPERTY Width: LongInt READ FWidth WRITE SetWidth;
    PROPERTY Caption: TCaption20 READ FCaption WRITE FCaption;
    PROPERTY Buddy: TThing READ FBuddy WRITE FBuddy;
  END;

  TRoot = CLASS(TComponent)
  PUBLIC
    PROCEDURE SetupComponent; OVERRIDE;
  END;

  TBytes = ARRAY[0..65535] OF Byte;
  PBytes = ^TBytes;

PROCEDURE TThing.SetWidth(Value: LongInt);
BEGIN
  FWidth := Value;
END;

PROCEDURE TThing.LoadedFromUFD(AParent: TComponent);
BEGIN
  INHERITED LoadedFromUFD(AParent);
  FParentSeen := AParent;
END;

FUNCTION TThing.WriteUFDResource(ResourceStream: TStream): Boolean;
BEGIN
  WriteUFDResource := (ResourceStream <> NIL) AND NOT FailResource;
END;

PROCEDURE TRoot.SetupComponent;
BEGIN
  INHERITED SetupComponent;
  SetName('Root');
  FComponentState := FComponentState OR StateFormDataRoot;
END;

FUNCTION Thing(Owner: TComponent; CONST Name: String): TThing;
VAR
  T: TThing;
BEGIN
  T := TThing.Create(Owner);
  Owner.InsertComponent(T);
  IF Name <> '' THEN T.SetName(Name);
  T.SetDesigning(True);
  Thing := T;
END;

FUNCTION HexByte(B: Byte): String;
CONST
  Digits: ARRAY[0..15] OF Char = '0123456789ABCDEF';
BEGIN
  HexByte := Digits[B SHR 4] + Digits[B AND 15];
END;

PROCEDURE PutText(S: TStream; CONST T: String);
BEGIN
  S.WriteBuffer(T, Length(T) + 1);
END;

PROCEDURE PutDWord(S: TStream; D: LongWord);
BEGIN
  S.WriteBuffer(D, 4);
END;

PROCEDURE PokeDWord(M: TMemoryStream; At: LongInt; D: LongWord);
BEGIN
  System.Move(D, PBytes(M.PBuffer)^[At], 4);
END;

{ A UFD30 block holding one form of class TRoot whose children block is
  Children, with the writer's name pool as its name table. }
FUNCTION MakeBlock(Children: TMemoryStream): TMemoryStream;
VAR
  M: TMemoryStream;
  First, Entry, Names, Area, I: LongInt;
  Z: ARRAY[0..7] OF Byte;
BEGIN
  M := TMemoryStream.Create;
  FillChar(Z, SizeOf(Z), 0);
  PutText(M, 'UFD30');
  FOR I := 1 TO 9 DO PutDWord(M, 0);
  M.WriteBuffer(Z, 1);
  PutText(M, '');
  PutText(M, '');
  PutText(M, 'TRoot');
  First := M.GetPosition;
  PutDWord(M, 0);
  PutText(M, 'TRoot');
  PutText(M, 'TRoot');
  PutText(M, TRoot.ClassUnit + '.PAS');
  PutDWord(M, 5);
  M.WriteBuffer(Z, 1);
  M.WriteBuffer(Children.PBuffer^, Children.GetSize);
  PutDWord(M, 0);
  Entry := M.GetPosition - First;
  Names := M.GetPosition;
  FOR I := 0 TO UfdNamePool.Count - 1 DO PutText(M, PString(UfdNamePool.Get(I))^);
  Area := M.GetPosition;
  M.WriteBuffer(Z, 8);
  PokeDWord(M, First, Entry);
  PokeDWord(M, 6, First);
  PokeDWord(M, 10, Names - First);
  PokeDWord(M, 14, Names);
  PokeDWord(M, 18, Area - Names);
  PokeDWord(M, 22, Area);
  PokeDWord(M, 26, 8);
  PokeDWord(M, 30, 1);
  MakeBlock := M;
END;

FUNCTION NameOf(C: TComponent): String;
BEGIN
  IF C = NIL THEN NameOf := '-' ELSE NameOf := C.GetName;
END;

VAR
  Root, Back: TRoot;
  A, B, G, D, X: TThing;
  Data, Res, Block: TMemoryStream;
  OK: Boolean;
  I, Before: LongInt;
  S: String;
  C: TComponent;
  T: TThing;
BEGIN
  RegisterClasses([TThing]);
  UfdNamePool := TList.Create;

  Root := TRoot.Create(NIL);
  D := Thing(Root, '');
  Data := TMemoryStream.Create;
  Res := TMemoryStream.Create;
  OK := UfdWriteChildren(Root, Res, Data);
  S := '';
  FOR I := 9 TO 13 DO S := S + ' ' + HexByte(PBytes(Data.PBuffer)^[I]);
  WriteLn('defaults only: written ', OK, ', ', Data.GetSize, ' bytes, property block', S, ', children ',
    PBytes(Data.PBuffer)^[14]);
  D.Free;
  Root.Free;

  UfdClearNames;
  Data.Clear;
  Root := TRoot.Create(NIL);
  A := Thing(Root, 'A');
  A.Width := 7;
  A.Caption := 'hi';
  A.CANHANDLELINKS := True;
  B := Thing(Root, 'B');
  B.Buddy := A;
  G := Thing(A, 'G');
  G.Width := 3;
  G.Caption := 'deep';
  G.Tag := 5;
  D := Thing(Root, '');
  OK := UfdWriteChildren(Root, Res, Data);
  Before := 0;
  FOR I := 0 TO UfdNamePool.Count - 1 DO
    IF PString(UfdNamePool.Get(I))^ = 'TThing' THEN Inc(Before);
  WriteLn('tree written: ', OK, ', names pooled once: ', Before = 1);

  Block := MakeBlock(Data);
  AddUfdData(Block.PBuffer);
  Back := TRoot.Create(NIL);
  InitComponentFromUFD(Back);
  WriteLn('read back: ', Back.ComponentCount, ' components');
  FOR I := 0 TO Back.ComponentCount - 1 DO BEGIN
    C := Back.Components[I];
    IF C IS TThing THEN BEGIN
      T := TThing(C);
      WriteLn(T.GetName, ': ', T.ClassName, ' width ', T.Width, ' caption [', T.Caption, '] buddy ', NameOf(T.Buddy),
        ' tag ', T.Tag, ' parent ', NameOf(T.FParentSeen));
    END;
  END;

  UfdClearNames;
  Data.Clear;
  X := TThing.Create(NIL);
  X.SetName('Outside');
  X.CANHANDLELINKS := True;
  B.Buddy := X;
  A.Free;
  D.Free;
  OK := UfdWriteChildren(Root, Res, Data);
  Before := 0;
  FOR I := 0 TO UfdNamePool.Count - 1 DO
    IF PString(UfdNamePool.Get(I))^ = 'Outside' THEN Inc(Before);
  WriteLn('a reference to a component that is not designed: not written ', OK AND (Before = 0));

  B.Free;
  UfdClearNames;
  Data.Clear;
  A := Thing(Root, 'A');
  A.FailResource := True;
  B := Thing(Root, 'B');
  WriteLn('an earlier child fails: written ', UfdWriteChildren(Root, Res, Data));
  A.FailResource := False;
  B.FailResource := True;
  UfdClearNames;
  Data.Clear;
  WriteLn('a later child fails: written ', UfdWriteChildren(Root, Res, Data));
END.
