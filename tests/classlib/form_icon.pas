{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: without an icon class: icon nil yes
  output: set: a copy yes, the frame shows 00000123
  output: the program's icon freed, the form's copy stays: yes
  output: a change of the copy reaches the frame: 00000456
  output: an empty icon: the frame shows 00000000
  output: first read creates an empty icon: yes, empty yes
  output: rnIcon read as rnBitmap: yes, frame 00000789
  output: the application's icon copied on the first show: 00000AAA
  output: a failing copy leaves no icon: yes
  output: the form frees its copies: 2 freed
}
{ The form's icon: an icon handed in is copied when an icon class is
  registered, and the frame shows the copy's pointer (0 for an empty
  icon); a change of the copy is shown again; reading the icon creates an
  empty one; the form data's "rnIcon" is read by the icon as "rnBitmap";
  a form without icon takes a copy of the application's on its first
  show; a copy that fails leaves the form without icon; the form frees
  its own copies. }
program FormIcon;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TTestIcon = class(TGraphic)
    Pointer_: LongWord;
    Fails: Boolean;
    destructor Destroy; override;
    procedure Draw(Canvas: TCanvas; const Rect: TRect); override;
    procedure PartialDraw(Canvas: TCanvas; const SourceRect, DestRect: TRect); override;
    procedure LoadFromStream(Stream: TStream); override;
    procedure SaveToStream(Stream: TStream); override;
    function CreateCopy: TGraphic; override;
    function GetEmpty: Boolean; override;
    function GetHeight: LongInt; override;
    procedure SetHeight(Value: LongInt); override;
    function GetWidth: LongInt; override;
    procedure SetWidth(Value: LongInt); override;
    function GetHandle: LongWord; override;
    function GetCanvas: TCanvas; override;
    function GetImageSize: LongInt; override;
    procedure WriteUFDResourceOwner(Stream: TStream; const ResourceName: String); override;
    procedure UpdatePalette; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
  end;

var
  Freed: LongInt;

destructor TTestIcon.Destroy;
begin
  Inc(Freed);
  inherited Destroy;
end;

procedure TTestIcon.Draw(Canvas: TCanvas; const Rect: TRect);
begin
  if (Canvas = nil) or (Rect.Left < 0) then Exit;
end;

procedure TTestIcon.PartialDraw(Canvas: TCanvas; const SourceRect, DestRect: TRect);
begin
  if (Canvas = nil) or (SourceRect.Left < DestRect.Left) then Exit;
end;

procedure TTestIcon.LoadFromStream(Stream: TStream);
begin
  if Stream = nil then Exit;
end;

procedure TTestIcon.SaveToStream(Stream: TStream);
begin
  if Stream = nil then Exit;
end;

function TTestIcon.CreateCopy: TGraphic;
var
  C: TTestIcon;
begin
  if Fails then raise EConvertError.Create('no copy');
  C := TTestIcon.Create(nil);
  C.Pointer_ := Pointer_;
  CreateCopy := C;
end;

function TTestIcon.GetEmpty: Boolean;
begin
  GetEmpty := Pointer_ = 0;
end;

function TTestIcon.GetHeight: LongInt;
begin
  GetHeight := 32;
end;

procedure TTestIcon.SetHeight(Value: LongInt);
begin
  if Value = 0 then Exit;
end;

function TTestIcon.GetWidth: LongInt;
begin
  GetWidth := 32;
end;

procedure TTestIcon.SetWidth(Value: LongInt);
begin
  if Value = 0 then Exit;
end;

function TTestIcon.GetHandle: LongWord;
begin
  GetHandle := Pointer_;
end;

function TTestIcon.GetCanvas: TCanvas;
begin
  GetCanvas := nil;
end;

function TTestIcon.GetImageSize: LongInt;
begin
  GetImageSize := 0;
end;

procedure TTestIcon.WriteUFDResourceOwner(Stream: TStream; const ResourceName: String);
begin
  if (Stream = nil) or (ResourceName = '') then Exit;
end;

procedure TTestIcon.UpdatePalette;
begin
end;

procedure TTestIcon.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if (ResourceName = 'rnBitmap') and (DataLength = 4) then Pointer_ := PLongWord(Data)^;
end;

function Shown(F: TForm): String;
begin
  Shown := Hex(WinSendMsg(F.FrameControl.Handle, WM_QUERYICON, 0, 0));
end;

var
  F, G, H: TForm;
  Mine, Copy_, Bad: TTestIcon;
  Value: LongWord;
begin
  Application := TApplication.Create;
  F := TForm.Create(nil);
  F.SetWindowPos(50, 50, 200, 100);
  F.Show;
  Say('without an icon class: icon nil ' + Yes(F.Icon = nil));

  IconClass := TTestIcon;
  Mine := TTestIcon.Create(nil);
  Mine.Pointer_ := $123;
  F.Icon := Mine;
  Say('set: a copy ' + Yes((F.Icon <> Mine) and (F.Icon <> nil)) + ', the frame shows ' + Shown(F));
  Mine.Free;
  Say('the program''s icon freed, the form''s copy stays: ' + Yes(TTestIcon(F.Icon).Pointer_ = $123));
  Copy_ := TTestIcon(F.Icon);
  Copy_.Pointer_ := $456;
  Copy_.Changed;
  Say('a change of the copy reaches the frame: ' + Shown(F));
  Copy_.Pointer_ := 0;
  Copy_.Changed;
  Say('an empty icon: the frame shows ' + Shown(F));

  G := TForm.Create(nil);
  G.SetWindowPos(300, 50, 200, 100);
  Say('first read creates an empty icon: ' + Yes(G.Icon is TTestIcon) + ', empty ' + Yes(G.Icon.GetEmpty));
  G.Show;
  Value := $789;
  G.ReadUFDResource('rnIcon', @Value, 4);
  G.Icon.Changed;
  Say('rnIcon read as rnBitmap: ' + Yes(TTestIcon(G.Icon).Pointer_ = $789) + ', frame ' + Shown(G));

  Mine := TTestIcon.Create(nil);
  Mine.Pointer_ := $AAA;
  Application.FICON := Mine;
  H := TForm.Create(nil);
  H.SetWindowPos(550, 50, 200, 100);
  H.Show;
  Say('the application''s icon copied on the first show: ' + Shown(H));
  Application.FICON := nil;
  Mine.Free;

  Bad := TTestIcon.Create(nil);
  Bad.Pointer_ := $BBB;
  Bad.Fails := True;
  H.Icon := Bad;
  Say('a failing copy leaves no icon: ' + Yes(H.FFORMICON = nil));
  Bad.Free;

  Freed := 0;
  F.Free;
  G.Free;
  H.Free;
  Say('the form frees its copies: ' + Num(Freed) + ' freed');
  Application.Free;
end.
