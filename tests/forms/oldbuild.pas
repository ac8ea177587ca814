{ EXPECT
  forms: OLDBUILD.UFD oldbuild.ufdtypes oldbuild.form -30
  units: old
  os2only: the older build is an OS/2 build
  output: AliasForm designer state 01 caption <Database aliases> left 101 ratio 0.75 tag 3
  output: List1 parent AliasForm align 5 enabled True buddy Ok lines rnLines 9 O
  output: clicked List1
  output: Ok caption <~OK> of 2
}
program OLDBUILD;
{ The older build reads UFD30 form data, whose records name each
  property's write access: a published method (SETLEFT) or the write
  method of the property it names (SETCAPTION, SETDESIGNERSTATE, which
  drops dsFormVisible outside the designer), the field of the property
  it names (FTAG), links and events as in the newer blocks; the reader
  inserts each component into the form, as the older constructor does
  not. }
{$R *.UFD}

uses SysUtils, Classes;

type
  TAlign = (alNone, alTop, alBottom, alLeft, alRight, alClient);
  TCaption80 = string[80];

  TControl = class(TComponent)
  public
    FLeft: LongInt;
    FCaption: TCaption80;
    FAlign: TAlign;
    FRatio: Real;
    FEnabled: Boolean;
    FOnClick: TNotifyEvent;
    Parent: TComponent;
    Lines: String;
    procedure LoadedFromUFD(AParent: TComponent); override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    procedure SetCaption(const Value: TCaption80);
  published
    procedure SETLEFT(Value: LongInt);
    property Left: LongInt read FLeft write SetLeft;
    property Caption: TCaption80 read FCaption write SetCaption;
    property Align: TAlign read FAlign write FAlign;
    property Ratio: Real read FRatio write FRatio;
    property Enabled: Boolean read FEnabled write FEnabled;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
  end;

  TListBox = class(TControl)
  public
    FBuddy: TControl;
    procedure SetBuddy(Value: TControl);
  published
    property Buddy: TControl read FBuddy write SetBuddy;
  end;

  TAliasForm = class(TControl)
  public
    constructor Create(AOwner: TComponent); override;
  published
    List1: TListBox;
    procedure AliasFormListClick(Sender: TObject);
  end;

procedure TControl.LoadedFromUFD(AParent: TComponent);
begin
  inherited LoadedFromUFD(AParent);
  Parent := AParent;
end;

procedure TControl.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
var
  N: String;
  P: ^Char;
begin
  Str(DataLength, N);
  P := Data;
  Lines := ResourceName + ' ' + N + ' ' + P^;
end;

procedure TControl.SetCaption(const Value: TCaption80);
begin
  FCaption := '<' + Value + '>';
end;

procedure TControl.SETLEFT(Value: LongInt);
begin
  FLeft := Value + 1;
end;

procedure TListBox.SetBuddy(Value: TControl);
begin
  FBuddy := Value;
end;

constructor TAliasForm.Create(AOwner: TComponent);
begin
  FComponentState := FComponentState or StateFormDataRoot;
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

procedure TAliasForm.AliasFormListClick(Sender: TObject);
begin
  WriteLn('clicked ', TComponent(Sender).GetName);
end;

procedure Show(const Text: String);
begin
  WriteLn('box: ', Text);
end;

function NameOf(C: TComponent): String;
begin
  if C = nil then Result := '-' else Result := C.GetName;
end;

var
  F: TAliasForm;
  L: TListBox;
  Ok: TControl;
begin
  FailureBoxHook := Show;
  RegisterClasses([TControl, TListBox]);
  F := TAliasForm.Create(nil);
  WriteLn(F.GetName, ' designer state ', Byte(dsFormVisible in F.FDesignerState), Byte(dsAutoCreate in F.FDesignerState),
    ' caption ', F.FCaption, ' left ', F.FLeft, ' ratio ', F.FRatio:0:2, ' tag ', F.Tag);
  L := F.List1;
  Ok := TControl(F.GetComponent(1));
  WriteLn(NameOf(L), ' parent ', NameOf(L.Parent), ' align ', Ord(L.FAlign), ' enabled ', L.FEnabled, ' buddy ',
    NameOf(L.FBuddy), ' lines ', L.Lines);
  L.FOnClick(L);
  WriteLn(NameOf(Ok), ' caption ', Ok.FCaption, ' of ', F.GetComponentCount);
  F.Free;
end.
