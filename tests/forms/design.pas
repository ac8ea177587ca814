{ EXPECT
  forms: DESIGN.UFD design.ufdtypes design.form
  output: FormX in the designer
  output:   FormX tag 5 designing True
  output:   handler FormXPartClick(Sender:TObject); Part2.OnClick
  output:   handler FormXClick(Sender:TObject); FormX.OnClick Part1.OnClick
  output:   Part1: TPart tag 1 designing True OnClick bound False
  output:   Part2: TPart tag 2 designing True type TMyPart OnClick bound False
  output:   no designer classes
  output: FormX with a designer block
  output:   current TFormX, first TOther, member Part1 kind 5 abc 14, lists 2 and 3 empty True
  output: the form editor
  output:   FormX tag 5 unit DESIGN.PAS
  output:   handler FormXPartClick(Sender:TObject); Part2.OnClick
  output:   handler FormXClick(Sender:TObject); FormX.OnClick Part1.OnClick
  output:   Part1: TPart tag 1 designing True OnClick bound False
  output:   Part2: TPart tag 2 designing True type TMyPart OnClick bound False
  output:   current TFormX, first TOther, member Part1 kind 5 abc 14, lists 2 and 3 empty True
}
program DESIGN;
{ The reader under designer rules: events are recorded as text for the
  designer instead of bound, components are made designing with the
  registered class and remember their type name, a designer block of
  the class table becomes the form's IDEUFD_DATA, and the form editor
  (TFormEditor) reads the edited form whatever its class, taking the
  form's source path. }
{$R *.UFD}

uses SysUtils, Classes;

type
  TPart = class(TComponent)
  public
    FOnClick: TNotifyEvent;
  published
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
  end;

  TFormX = class(TPart)
  public
    constructor Create(AOwner: TComponent); override;
  end;

  TFormEditor = class(TPart)
  public
    constructor Create(AOwner: TComponent); override;
  end;

  TBytes = array[0..$FFFF] of Byte;
  PBytes = ^TBytes;

  { The designer's records as the reader leaves them (unit Classes). }
  PRef = ^TRef;
  TRef = record
    PropertyName: PString;
    Component: TComponent;
  end;
  PNode = ^TNode;
  TNode = record
    MethodName, Declaration: PString;
    References: TList;
    Next: PNode;
  end;
  PMember = ^TMember;
  TMember = record
    Name: PString;
    Kind: Byte;
    DataSize: LongInt;
    Data: Pointer;
    Values: array[0..3] of LongInt;
    Next: PMember;
  end;
  PClassRec = ^TClassRec;
  TClassRec = record
    Name: PString;
    Members: array[1..3] of PMember;
    Next: PClassRec;
  end;

constructor TFormX.Create(AOwner: TComponent);
begin
  FComponentState := FComponentState or StateFormDataRoot;
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

constructor TFormEditor.Create(AOwner: TComponent);
begin
  FComponentState := FComponentState or StateFormDataRoot;
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

procedure Show(const Text: String);
begin
  WriteLn('box: ', Text);
end;

var
  Info: array[0..255] of Byte;
  InfoLen: LongInt;

procedure Put(B: Byte);
begin
  Info[InfoLen] := B;
  Inc(InfoLen);
end;

procedure PutText(const S: String);
var
  I: LongInt;
begin
  Put(Length(S));
  for I := 1 to Length(S) do Put(Ord(S[I]));
end;

procedure PutWord(V: LongWord);
begin
  Put(V and $FF);
  Put((V shr 8) and $FF);
  Put((V shr 16) and $FF);
  Put(V shr 24);
end;

{ Designer class information: the current record's name, then class
  records (a name and three member lists), then 0. }
procedure MakeInfo;
begin
  InfoLen := 4;
  PutText('TFormX');
  Put(1);
  PutText('TOther');
  Put(0); Put(0); Put(0);
  Put(1);
  PutText('TFormX');
  Put(1);
  PutText('Part1');
  Put(5);
  PutWord(3);
  Put(Ord('a')); Put(Ord('b')); Put(Ord('c'));
  PutWord(1); PutWord(2); PutWord(3); PutWord(4);
  Put(0);
  Put(0);
  Put(0);
  Put(0);
  Info[0] := InfoLen and $FF;
  Info[1] := InfoLen shr 8;
  Info[2] := 0;
  Info[3] := 0;
end;

{ A copy of Block with a designer block behind its one class table entry. }
function WithDesignerBlock(Block: Pointer): Pointer;
var
  Size, First: LongWord;
  N: PBytes;
begin
  MakeInfo;
  Size := PLongWord(LongWord(Block) + 22)^ + PLongWord(LongWord(Block) + 26)^;
  First := PLongWord(LongWord(Block) + 6)^;
  GetMem(N, Size + LongWord(InfoLen));
  System.Move(Block^, N^, First);
  System.Move(Info, N^[First], InfoLen);
  System.Move(PBytes(Block)^[First], N^[First + LongWord(InfoLen)], Size - First);
  N^[42] := N^[42] or 2;
  PLongWord(@N^[6])^ := PLongWord(@N^[6])^ + LongWord(InfoLen);
  PLongWord(@N^[14])^ := PLongWord(@N^[14])^ + LongWord(InfoLen);
  PLongWord(@N^[22])^ := PLongWord(@N^[22])^ + LongWord(InfoLen);
  PLongWord(@N^[38])^ := 0;
  Result := N;
end;

procedure PrintEvents(C: TComponent);
var
  N: PNode;
  I: LongInt;
  R: PRef;
begin
  N := C.FEventMethods;
  while N <> nil do begin
    Write('  handler ', N^.MethodName^, N^.Declaration^);
    for I := 0 to N^.References.Count - 1 do begin
      R := N^.References.Items[I];
      Write(' ', R^.Component.GetName, '.', R^.PropertyName^);
    end;
    WriteLn;
    N := N^.Next;
  end;
end;

procedure PrintParts(C: TComponent);
var
  I: LongInt;
  P: TComponent;
begin
  for I := 0 to C.GetComponentCount - 1 do begin
    P := C.GetComponent(I);
    Write('  ', P.GetName, ': ', P.ClassName, ' tag ', P.Tag, ' designing ', P.GetDesigned);
    if P.FTypeName <> nil then Write(' type ', P.FTypeName^);
    WriteLn(' OnClick bound ', Assigned(TPart(P).FOnClick));
  end;
end;

procedure PrintClasses(C: TComponent);
var
  H: PClassRec;
  M: PMember;
  S: String;
begin
  H := C.IDEUFD_Data;
  if H = nil then begin
    WriteLn('  no designer classes');
    Exit;
  end;
  M := H^.Members[1];
  S := '';
  if M <> nil then begin
    System.Move(M^.Data^, S[1], M^.DataSize);
    S[0] := Chr(M^.DataSize);
  end;
  WriteLn('  current ', H^.Name^, ', first ', H^.Next^.Name^, ', member ', M^.Name^, ' kind ', M^.Kind, ' ', S,
    ' ', M^.Values[0], M^.Values[3], ', lists 2 and 3 empty ', (H^.Members[2] = nil) and (H^.Members[3] = nil));
end;

var
  X: TFormX;
  E: TFormEditor;
  Saved: Pointer;
begin
  FailureBoxHook := Show;
  RegisterClasses([TPart]);
  DesignerStyleRead := True;
  WriteLn('FormX in the designer');
  X := TFormX.Create(nil);
  WriteLn('  ', X.GetName, ' tag ', X.Tag, ' designing ', X.GetDesigned);
  PrintEvents(X);
  PrintParts(X);
  PrintClasses(X);
  X.Free;
  Saved := UfdBlockList;
  UfdBlockList := WithDesignerBlock(Saved);
  WriteLn('FormX with a designer block');
  X := TFormX.Create(nil);
  PrintClasses(X);
  X.Free;
  WriteLn('the form editor');
  E := TFormEditor.Create(nil);
  WriteLn('  ', E.GetName, ' tag ', E.Tag, ' unit ', E.FUnitName^);
  PrintEvents(E);
  PrintParts(E);
  PrintClasses(E);
  E.Free;
  UfdBlockList := Saved;
  DesignerStyleRead := False;
end.
