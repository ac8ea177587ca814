{ EXPECT
  forms: MUTATE.UFD mutate.ufdtypes mutate.form
  os2only: the guard page comes from DosAllocMem and DosSetMem
  output: intact: 3 components, Box11 inside Box1
  output: 3000 mutated blocks read, 0 faults
}
program MUTATE;
{ 3,000 copies of a form data block, each with one to four bytes
  changed, are read in turn.  Each copy ends where committed memory
  ends, so a read behind the block faults (and os2run reports the
  fault); the reader must stay inside and never crash.  The fields that
  say where the block ends (the resource area's size) and the link the
  registration owns are left alone.  The reader's guarded set-up would
  take a fault for a failed read: the failure text tells them apart. }
{$R *.UFD}

uses SysUtils, Classes;

type
  TAlign = (alNone, alTop, alBottom, alLeft, alRight, alClient);
  TSides = set of TAlign;
  TFaceName = string[31];
  TCaption20 = string[20];
  TBlockBytes = array[0..$FFFFFF] of Byte;
  PBlockBytes = ^TBlockBytes;

  TFont = class(TComponent)
  public
    FSize: LongInt;
    FFaceName: TFaceName;
  published
    property Size: LongInt read FSize write FSize;
    property FaceName: TFaceName read FFaceName write FFaceName;
  end;

  TBox = class(TComponent)
  public
    FLeft: LongInt;
    FWidth: Integer;
    FCaption: TCaption20;
    FAlign: TAlign;
    FSides: TSides;
    FRatio: Double;
    FFont: TFont;
    FBuddy: TBox;
    FOnClick: TNotifyEvent;
    Parent: TComponent;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure SetCaption(const Value: TCaption20);
    function GetFont: TFont;
    procedure LoadedFromUFD(AParent: TComponent); override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
  published
    property Left: LongInt read FLeft write FLeft;
    property Width: Integer read FWidth write FWidth;
    property Caption: TCaption20 read FCaption write SetCaption;
    property Align: TAlign read FAlign write FAlign;
    property Sides: TSides read FSides write FSides;
    property Ratio: Double read FRatio write FRatio;
    property Font: TFont read GetFont;
    property Buddy: TBox read FBuddy write FBuddy;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
  end;

  TFormM = class(TBox)
  public
    constructor Create(AOwner: TComponent); override;
  published
    Box1: TBox;
    Box2: TBox;
    procedure FormMClick(Sender: TObject);
  end;

const
  PagRead = $1;
  PagWrite = $2;
  PagCommit = $10;
  PageSize = 4096;

function DosAllocMem(var Base: Pointer; Size, Flags: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 299;
function DosSetMem(Base: Pointer; Size, Flags: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 305;

var
  Boxes, Bytes, Faults: LongInt;

constructor TBox.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FFont := TFont.Create(nil);
  Inc(Boxes);
end;

destructor TBox.Destroy;
begin
  FFont.Free;
  inherited Destroy;
end;

procedure TBox.SetCaption(const Value: TCaption20);
begin
  FCaption := Value;
end;

function TBox.GetFont: TFont;
begin
  Result := FFont;
end;

procedure TBox.LoadedFromUFD(AParent: TComponent);
begin
  inherited LoadedFromUFD(AParent);
  Parent := AParent;
end;

{ Reads every byte handed over, so that data outside the block faults. }
procedure TBox.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
var
  P: ^Byte;
  I: LongInt;
begin
  Inc(Bytes, Length(ResourceName));
  P := Data;
  for I := 1 to DataLength do begin
    Bytes := Bytes + P^;
    Inc(LongWord(P));
  end;
end;

constructor TFormM.Create(AOwner: TComponent);
begin
  FComponentState := FComponentState or StateFormDataRoot;
  inherited Create(AOwner);
  InitComponentFromUFD(Self);
end;

procedure TFormM.FormMClick(Sender: TObject);
begin
  Inc(Boxes, Ord(Sender = nil));
end;

{ A failure other than the reader's own (a fault inside the read) comes
  with a message behind the box's text. }
procedure Quiet(const Text: String);
begin
  if Copy(Text, 1, 19) = 'Illegal UFD format' + #13 then begin
    Inc(Faults);
    WriteLn(Text);
  end;
  Inc(Bytes, Length(Text));
end;

var
  Seed: LongWord;

function Random(N: LongWord): LongWord;
begin
  Seed := Seed * 69069 + 1;
  Result := (Seed shr 8) mod N;
end;

{ A position that may change: not the resource area's size, not the link. }
function MutablePosition(Size: LongWord): LongWord;
begin
  repeat
    Result := Random(Size);
  until not ((Result >= 26) and (Result < 30)) and not ((Result >= 38) and (Result < 42));
end;

var
  Block, Base, Mutant: Pointer;
  Size, Pages, I, K, Edits, At: LongWord;
  F: TFormM;
begin
  RegisterClasses([TBox]);
  F := TFormM.Create(nil);
  WriteLn('intact: ', F.GetComponentCount, ' components, ', F.GetComponent(1).GetName, ' inside ',
    TBox(F.GetComponent(1)).Parent.GetName);
  F.Free;

  Block := UfdBlockList;
  Size := PLongWord(LongWord(Block) + 22)^ + PLongWord(LongWord(Block) + 26)^;
  Pages := (Size + PageSize - 1) div PageSize;
  if DosAllocMem(Base, (Pages + 1) * PageSize, PagRead or PagWrite) <> 0 then Halt(1);
  if DosSetMem(Base, Pages * PageSize, PagCommit or PagRead or PagWrite) <> 0 then Halt(2);
  Mutant := Pointer(LongWord(Base) + Pages * PageSize - Size);
  FailureBoxHook := Quiet;
  Seed := 31;
  for I := 1 to 3000 do begin
    System.Move(Block^, Mutant^, Size);
    PLongWord(LongWord(Mutant) + 38)^ := 0;
    Edits := 1 + Random(4);
    for K := 1 to Edits do begin
      At := MutablePosition(Size);
      PBlockBytes(Mutant)^[At] := Random(256);
    end;
    UfdBlockList := Mutant;
    F := TFormM.Create(nil);
    F.Free;
  end;
  UfdBlockList := Block;
  WriteLn('3000 mutated blocks read, ', Faults, ' faults');
end.
