{ EXPECT
  forms: FAILURES.UFD failures.ufdtypes failures.form
  output: FormA
  output: box: Property 'Missing' not found in published part of class 'TFormA' !|Property skipped
  output: box: Property 'Gone' not found in published part of class 'TFormA' !|Property skipped
  output: box: Property 'ReadOnly' is read only. Property skipped.
  output: box: UFD Error 3:Could not write to property 'Short' !
  output: box: UFD Error 3:Could not write to property 'Narrow' !
  output: box: UFD Error 3:Could not write to property 'SmallSet' !
  output: box: UFD Error 3:Could not write to property 'V' !
  output: box: Could not read from property 'NoRead'.
  output: box: Property Box.NilFont is NIL
  output: box: Property Box.Font2 could not be initialized
  output: box: UFD Error 1:Component 'TOther' not found.|Use 'RegisterClasses' to register the component !
  output: box: UFD error in class 'THelper'
  output: box: Method 'FormANoSuch' not found in published part of class 'TBox'
  output: box: UFD Error 2:Component 'TUnregistered' not found.|Use 'RegisterClasses' to register the component ! !
  output:   tag 9 ReadOnly 0 Short '' Guard 12345 Narrow 0 SmallSet 0
  output:   Box tag 0
  output:   Box tag 0
  output:   Box tag 0
  output:   C4 tag 4
  output:   C5 tag 5
  output:   C6 tag 6
  output:   C8 tag 8
  output: FormD
  output:   handler FormDClick(Sender:TObject); FormD.OnClick D1.OnClick
  output: FormE
  output: box: Illegal UFD format
  output:   tag 1
  output: FormF
  output: box: Illegal UFD format
  output:   F1 tag 11
  output:   Box tag 0
}
program FAILURES;
{ Each way a form's data can fail to fit the program's classes, and the
  text the reader reports for it (through FailureBoxHook), with what the
  reader does next: a value that the class lacks, cannot write or that
  does not fit its property is skipped and the section goes on; an
  object property that cannot be read ends its section; an event whose
  handler cannot be found stays as it was; an unregistered class drops
  its entry and everything below it; a record the format does not allow
  fails the read, which keeps what was read before it.  In the designer
  (DesignerStyleRead) events are recorded as text, not bound. }
{$R *.UFD}

uses SysUtils, Classes;

type
  TBorderIcon = (biSystemMenu, biMinimize, biMaximize);
  TBorderIcons = set of TBorderIcon;
  TShort = string[5];

  TFont = class(TComponent)
  public
    FSize, FMarker: LongInt;
  published
    property Size: LongInt read FSize write FSize;
    property Marker: LongInt read FMarker write FMarker;
  end;

  TBox = class(TComponent)
  public
    FFont, FNilFont: TFont;
    FOnClick: TNotifyEvent;
    FPoison: LongInt;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure SetNoRead(Value: TFont);
  published
    property NoRead: TFont write SetNoRead;
    property NilFont: TFont read FNilFont;
    property Font2: TFont read FFont;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
    property Poison2: LongInt read FPoison write FPoison;
  end;

  THelper = class(TComponent)
  published
    procedure HelperClick(Sender: TObject);
  end;

  TFormA = class(TComponent)
  public
    FReadOnly: LongInt;
    FShort: TShort;
    Guard: LongInt;
    FNarrow: Byte;
    FSmallSet: TBorderIcons;
    FV: Variant;
    constructor Create(AOwner: TComponent); override;
    procedure SetV(const Value: Variant);
  published
    property ReadOnly: LongInt read FReadOnly;
    property Short: TShort read FShort write FShort;
    property Narrow: Byte read FNarrow write FNarrow;
    property SmallSet: TBorderIcons read FSmallSet write FSmallSet;
    property V: Variant read FV write SetV;
  end;

  TFormD = class(TBox)
  public
    constructor Create(AOwner: TComponent); override;
  published
    procedure FormDClick(Sender: TObject);
  end;

  TFormE = class(TBox)
    constructor Create(AOwner: TComponent); override;
  end;

  TFormF = class(TBox)
    constructor Create(AOwner: TComponent); override;
  end;

constructor TBox.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FFont := TFont.Create(nil);
end;

destructor TBox.Destroy;
begin
  FFont.Free;
  inherited Destroy;
end;

{ Handlers and setters that only need to exist. }
{$HINTS OFF}
procedure TBox.SetNoRead(Value: TFont);
begin
end;

procedure THelper.HelperClick(Sender: TObject);
begin
end;
{$HINTS ON}

procedure MakeRoot(C: TComponent);
begin
  C.FComponentState := C.FComponentState or StateFormDataRoot;
end;

constructor TFormA.Create(AOwner: TComponent);
begin
  MakeRoot(Self);
  inherited Create(AOwner);
  Guard := 12345;
  InitComponentFromUFD(Self);
end;

{$HINTS OFF}
procedure TFormA.SetV(const Value: Variant);
begin
  WriteLn('SetV called');
end;
{$HINTS ON}

constructor TFormD.Create(AOwner: TComponent);
begin
  MakeRoot(Self);
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

{$HINTS OFF}
procedure TFormD.FormDClick(Sender: TObject);
begin
end;
{$HINTS ON}

constructor TFormE.Create(AOwner: TComponent);
begin
  MakeRoot(Self);
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

constructor TFormF.Create(AOwner: TComponent);
begin
  MakeRoot(Self);
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

procedure Show(const Text: String);
var
  S: String;
  I: LongInt;
begin
  S := Text;
  for I := 1 to Length(S) do
    if S[I] = #13 then S[I] := '|';
  WriteLn('box: ', S);
end;

{ Makes the record of the property Name invalid (kind 3) wherever the
  blocks hold one: finds the name in each name table, then the record
  (kind byte 1 and the name's offset) in the form entries. }
procedure Poison(const Name: String);
type
  PName = ^ShortString;
  PByteCell = ^Byte;
var
  B, Names, NamesEnd, P, Ofs: LongWord;
  Found: Boolean;
begin
  B := LongWord(UfdBlockList);
  while B <> 0 do begin
    Names := B + PLongWord(B + 14)^;
    NamesEnd := Names + PLongWord(B + 18)^;
    P := Names;
    Found := False;
    while (P < NamesEnd) and not Found do begin
      if PName(P)^ = Name then begin
        Found := True;
        Ofs := P - Names;
      end;
      P := P + 1 + Length(PName(P)^);
    end;
    if Found then begin
      P := B + PLongWord(B + 6)^;
      while P + 5 <= Names do begin
        if (PByteCell(P)^ = 1) and (PLongWord(P + 1)^ = Ofs) then PByteCell(P)^ := 3;
        P := P + 1;
      end;
    end;
    B := PLongWord(B + 38)^;
  end;
end;

procedure PrintComponents(F: TComponent);
var
  I: LongInt;
  C: TComponent;
begin
  for I := 0 to F.GetComponentCount - 1 do begin
    C := F.GetComponent(I);
    WriteLn('  ', C.GetName, ' tag ', C.Tag);
  end;
end;

procedure PrintEvents(F: TComponent);
type
  PRef = ^TRefRec;
  TRefRec = record
    PropertyName: PString;
    Component: TComponent;
  end;
  PNode = ^TNodeRec;
  TNodeRec = record
    MethodName, Declaration: PString;
    References: TList;
    Next: PNode;
  end;
var
  N: PNode;
  I: LongInt;
  R: PRef;
begin
  N := F.FEventMethods;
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

var
  A: TFormA;
  D: TFormD;
  E: TFormE;
  F: TFormF;
begin
  FailureBoxHook := Show;
  RegisterClasses([TBox, THelper]);
  Poison('Marker');
  Poison('Poison2');
  WriteLn('FormA');
  A := TFormA.Create(nil);
  WriteLn('  tag ', A.Tag, ' ReadOnly ', A.FReadOnly, ' Short ''', A.FShort, ''' Guard ', A.Guard, ' Narrow ',
    A.FNarrow, ' SmallSet ', Byte(biSystemMenu in A.FSmallSet));
  PrintComponents(A);
  A.Free;
  WriteLn('FormD');
  DesignerStyleRead := True;
  D := TFormD.Create(nil);
  DesignerStyleRead := False;
  PrintEvents(D);
  D.Free;
  WriteLn('FormE');
  E := TFormE.Create(nil);
  WriteLn('  tag ', E.Tag);
  E.Free;
  WriteLn('FormF');
  F := TFormF.Create(nil);
  PrintComponents(F);
  F.Free;
end.
