{ EXPECT
  forms: TREE.UFD tree.ufdtypes tree.form
  output: OnCreate of Button2
  output: OnCreate of Form1
  output: Form1: TForm1 owner - parent - finished 1 tag 7
  output:   Left -12 set True Width 600 Color -2147483620
  output:   Font 8 'Helv' True
  output:   OnClick - OnCreate Form1.FORM1CREATE
  output:   resources rnFont=080048656C76 rnIcon=000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20212223
  output:   DesignerState dsFormVisible dsAutoCreate Align alClient BorderIcons biSystemMenu biMaximize
  output:   Caption [It's a test] Digit 7 Small -3 Count 65535 Big 4000000000
  output:   Ratio 0.500 Weight 3.000 Precise 3.250 Money 12.3400 Whole 123456789012
  output:   Visible True Letter x Letters abz Origin 1,2
  output:   Partner Button2 OnCloseQuery Form1.FORM1CLOSEQUERY
  output:   fields Panel1 Button1 Button2
  output: Panel1: TPanel owner Form1 parent Form1 finished 1 tag 0
  output:   Left 0 set False Width 0 Color 255
  output:   Font 10 '' False
  output:   OnClick - OnCreate -
  output:   resources
  output:   Align alTop
  output: Button1: TMyButton owner Form1 parent Panel1 finished 1 tag 0
  output:   Left 0 set False Width 0 Color 0
  output:   Font 0 '' False
  output:   OnClick Form1.FORM1BUTTONCLICK OnCreate -
  output:   resources rnFont=080048656C76
  output:   Caption ~OK Default True
  output:   Pressed True
  output: Button2: TButton owner Form1 parent Form1 finished 1 tag 2
  output:   Left 5 set True Width 0 Color 0
  output:   Font 0 '' False
  output:   OnClick Form1.FORM1BUTTONCLICK OnCreate Form1.FORM1CREATE
  output:   resources rnFont=080048656C76
  output:   Caption Cancel Default False
}
program TREE;
{ A form with a property of every kind, nested components, a type name,
  events, links, an object property and named data blocks is read from
  its form data; the program prints the tree the reader built. }
{$R *.UFD}

uses SysUtils, Classes;

type
  TAlign = (alNone, alTop, alBottom, alLeft, alRight, alClient);
  TBorderIcon = (biSystemMenu, biMinimize, biMaximize);
  TBorderIcons = set of TBorderIcon;
  TCharSet = set of Char;
  TDigit = 0..9;
  TColor = LongInt;
  TPoint = record
    X, Y: LongInt;
  end;
  TCloseQueryEvent = function(Sender: TObject): Boolean of object;
  TFaceName = string[31];
  TCaption40 = string[40];
  TMethodRec = record
    Code, Data: Pointer;
  end;

  TFont = class(TComponent)
  public
    FSize: LongInt;
    FFaceName: TFaceName;
    FBold: Boolean;
  published
    property Size: LongInt read FSize write FSize;
    property FaceName: TFaceName read FFaceName write FFaceName;
    property Bold: Boolean read FBold write FBold;
  end;

  TControl = class(TComponent)
  public
    FLeft: LongInt;
    FWidth: Integer;
    FColor: TColor;
    FFont: TFont;
    FOnClick: TNotifyEvent;
    LeftSet: Boolean;
    Parent: TComponent;
    Finished: LongInt;
    Resources: String;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure SetLeft(Value: LongInt);
    function GetFont: TFont;
    procedure LoadedFromUFD(AParent: TComponent); override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
  published
    property Left: LongInt read FLeft write SetLeft;
    property Width: Integer read FWidth write FWidth;
    property Color: TColor read FColor write FColor;
    property Font: TFont read GetFont;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
  end;

  TPanel = class(TControl)
  public
    FAlign: TAlign;
  published
    property Align: TAlign read FAlign write FAlign;
  end;

  TButton = class(TControl)
  public
    FCaption: TCaption40;
    FDefault: Boolean;
    procedure SetDefault(Value: Boolean);
  published
    property Caption: TCaption40 read FCaption write FCaption;
    property Default: Boolean read FDefault write SetDefault;
  end;

  TMyButton = class(TButton)
  public
    FPressed: WordBool;
  published
    property Pressed: WordBool read FPressed write FPressed;
  end;

  TForm1 = class(TControl)
  public
    FAlign: TAlign;
    FBorderIcons: TBorderIcons;
    FCaption: String;
    FDigit: TDigit;
    FSmall: ShortInt;
    FCount: Word;
    FBig: LongWord;
    FRatio: Single;
    FWeight: Double;
    FPrecise: Extended;
    FMoney: Currency;
    FWhole: Comp;
    FVisible: Boolean;
    FLetter: Char;
    FLetters: TCharSet;
    FOrigin: TPoint;
    FPartner: TControl;
    FOnCloseQuery: TCloseQueryEvent;
    constructor Create(AOwner: TComponent); override;
    procedure SetBorderIcons(Value: TBorderIcons);
    procedure SetCaption(const Value: String);
    procedure SetWeight(const Value: Double);
    procedure SetLetters(const Value: TCharSet);
  published
    Panel1: TPanel;
    Button1: TMyButton;
    Button2: TButton;
    procedure Form1Create(Sender: TObject);
    function Form1CloseQuery(Sender: TObject): Boolean;
    procedure Form1ButtonClick(Sender: TObject);
    property Align: TAlign read FAlign write FAlign;
    property BorderIcons: TBorderIcons read FBorderIcons write SetBorderIcons;
    property Caption: String read FCaption write SetCaption;
    property Digit: TDigit read FDigit write FDigit;
    property Small: ShortInt read FSmall write FSmall;
    property Count: Word read FCount write FCount;
    property Big: LongWord read FBig write FBig;
    property Ratio: Single read FRatio write FRatio;
    property Weight: Double read FWeight write SetWeight;
    property Precise: Extended read FPrecise write FPrecise;
    property Money: Currency read FMoney write FMoney;
    property Whole: Comp read FWhole write FWhole;
    property Visible: Boolean read FVisible write FVisible;
    property Letter: Char read FLetter write FLetter;
    property Letters: TCharSet read FLetters write SetLetters;
    property Origin: TPoint read FOrigin write FOrigin;
    property Partner: TControl read FPartner write FPartner;
    property OnCloseQuery: TCloseQueryEvent read FOnCloseQuery write FOnCloseQuery;
  end;

const
  AlignNames: array[TAlign] of String[8] = ('alNone', 'alTop', 'alBottom', 'alLeft', 'alRight', 'alClient');
  IconNames: array[TBorderIcon] of String[12] = ('biSystemMenu', 'biMinimize', 'biMaximize');
  StateNames: array[TDesignerStateItem] of String[14] = ('dsFormVisible', 'dsNoRealSizing', 'dsNoSourceCode',
    'dsStored', 'dsAutoCreate');

constructor TControl.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FFont := TFont.Create(nil);
end;

destructor TControl.Destroy;
begin
  FFont.Free;
  inherited Destroy;
end;

procedure TControl.SetLeft(Value: LongInt);
begin
  FLeft := Value;
  LeftSet := True;
end;

function TControl.GetFont: TFont;
begin
  Result := FFont;
end;

procedure TControl.LoadedFromUFD(AParent: TComponent);
begin
  inherited LoadedFromUFD(AParent);
  Parent := AParent;
  Inc(Finished);
end;

function HexOf(Data: Pointer; N: LongInt): String;
var
  P: ^Byte;
  I: LongInt;
begin
  Result := '';
  P := Data;
  for I := 1 to N do begin
    Result := Result + IntToHex(P^, 2);
    Inc(LongWord(P));
  end;
end;

procedure TControl.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  Resources := Resources + ' ' + ResourceName + '=' + HexOf(Data, DataLength);
end;

procedure TButton.SetDefault(Value: Boolean);
begin
  FDefault := Value;
end;

constructor TForm1.Create(AOwner: TComponent);
begin
  FComponentState := FComponentState or StateFormDataRoot;
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

procedure TForm1.SetBorderIcons(Value: TBorderIcons);
begin
  FBorderIcons := Value;
end;

procedure TForm1.SetCaption(const Value: String);
begin
  FCaption := '[' + Value + ']';
end;

procedure TForm1.SetWeight(const Value: Double);
begin
  FWeight := Value * 2;
end;

procedure TForm1.SetLetters(const Value: TCharSet);
begin
  FLetters := Value;
end;

procedure TForm1.Form1Create(Sender: TObject);
begin
  WriteLn('OnCreate of ', TComponent(Sender).GetName);
end;

function TForm1.Form1CloseQuery(Sender: TObject): Boolean;
begin
  Result := Sender <> nil;
end;

procedure TForm1.Form1ButtonClick(Sender: TObject);
begin
  WriteLn('clicked ', TComponent(Sender).GetName);
end;

var
  Form1: TForm1;

function MethodText(var M): String;
var
  R: TMethodRec;
begin
  System.Move(M, R, 8);
  if R.Code = nil then Result := '-'
  else Result := TComponent(R.Data).GetName + '.' + TObject(R.Data).MethodName(R.Code);
end;

function NameOf(C: TComponent): String;
begin
  if C = nil then Result := '-' else Result := C.GetName;
end;

function StateText(S: TDesignerState): String;
var
  I: TDesignerStateItem;
begin
  Result := '';
  for I := dsFormVisible to dsAutoCreate do
    if I in S then Result := Result + ' ' + StateNames[I];
end;

procedure PrintControl(C: TControl);
begin
  WriteLn(C.GetName, ': ', C.ClassName, ' owner ', NameOf(C.Owner), ' parent ', NameOf(C.Parent),
    ' finished ', C.Finished, ' tag ', C.Tag);
  WriteLn('  Left ', C.FLeft, ' set ', C.LeftSet, ' Width ', C.FWidth, ' Color ', C.FColor);
  WriteLn('  Font ', C.FFont.FSize, ' ''', C.FFont.FFaceName, ''' ', C.FFont.FBold);
  WriteLn('  OnClick ', MethodText(C.FOnClick), ' OnCreate ', MethodText(C.FOnCreate));
  WriteLn('  resources', C.Resources);
end;

procedure PrintForm(F: TForm1);
var
  Ch: Char;
  I: TBorderIcon;
  S: String;
begin
  PrintControl(F);
  S := '';
  for I := biSystemMenu to biMaximize do
    if I in F.FBorderIcons then S := S + ' ' + IconNames[I];
  WriteLn('  DesignerState', StateText(F.FDesignerState), ' Align ', AlignNames[F.FAlign], ' BorderIcons', S);
  WriteLn('  Caption ', F.FCaption, ' Digit ', F.FDigit, ' Small ', F.FSmall, ' Count ', F.FCount, ' Big ', F.FBig);
  WriteLn('  Ratio ', F.FRatio:0:3, ' Weight ', F.FWeight:0:3, ' Precise ', F.FPrecise:0:3, ' Money ',
    F.FMoney:0:4, ' Whole ', F.FWhole:0:0);
  S := '';
  for Ch := #0 to #255 do
    if Ch in F.FLetters then S := S + Ch;
  WriteLn('  Visible ', F.FVisible, ' Letter ', F.FLetter, ' Letters ', S, ' Origin ', F.FOrigin.X, ',',
    F.FOrigin.Y);
  WriteLn('  Partner ', NameOf(F.FPartner), ' OnCloseQuery ', MethodText(F.FOnCloseQuery));
  WriteLn('  fields ', NameOf(F.Panel1), ' ', NameOf(F.Button1), ' ', NameOf(F.Button2));
end;

var
  I: LongInt;
  C: TComponent;
begin
  RegisterClasses([TPanel, TButton, TMyButton]);
  Form1 := TForm1.Create(nil);
  PrintForm(Form1);
  for I := 0 to Form1.GetComponentCount - 1 do begin
    C := Form1.GetComponent(I);
    PrintControl(TControl(C));
    if C is TPanel then WriteLn('  Align ', AlignNames[TPanel(C).FAlign]);
    if C is TButton then WriteLn('  Caption ', TButton(C).FCaption, ' Default ', TButton(C).FDefault);
    if C is TMyButton then WriteLn('  Pressed ', TMyButton(C).FPressed);
  end;
  Form1.Free;
end.
