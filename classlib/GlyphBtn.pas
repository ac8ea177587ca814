{ Unit GlyphBtn: two-state buttons on the flat tool-bar button.
  TGlyphButton shows one glyph and caption while up (GlyphOff,
  CaptionOff: TBitBtn's Glyph and Caption) and another while down
  (GlyphOn, CaptionOn); its down state follows TQuickButton's group rules
  (GroupIndex 1, AllowAllUp).  TOnOffSwitch is a glyph button preset with
  the two pictures of a toggle switch, the named bitmaps
  "TONOFFSWITCH_OFF" and "TONOFFSWITCH_ON" (28 x 40 pels, GlyphBtn.rc with
  switch/) that the unit binds; it never looks pressed. }
unit GlyphBtn;

interface

uses SysUtils, Classes, Forms, Graphics, Buttons;

type
  TGlyphButton = class(TQuickButton)
  private
    { Shown as GlyphOff and CaptionOff; the designer does not offer the
      bit button's own names (nor its kinds). }
    property Glyph;
    property Kind;
    property Caption;
  public
    FGlyphOn: TBitmap;
    FCaptionOn: PString;
    FAllowDrawDown: Boolean;
    FAllowDrawFrame: Boolean;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure DrawFrame(Down: Boolean); override;
    procedure DrawText(const Text: String; Down: Boolean); override;
    procedure DrawBitmap(Glyph: TBitmap; Down: Boolean); override;
    function GetGlyphOn: TBitmap;
    procedure SetGlyphOn(Value: TBitmap);
    function GetCaptionOn: String;
    procedure SetCaptionOn(const Value: String);
    procedure SetAllowDrawDown(Value: Boolean);
    procedure SetAllowDrawFrame(Value: Boolean);
    procedure Repaint;
    function GetGlyphOff: TBitmap;
    procedure SetGlyphOff(Value: TBitmap);
    function GetCaptionOff: String;
    procedure SetCaptionOff(const Value: String);
  published
    property GlyphOff: TBitmap read GetGlyphOff write SetGlyphOff;
    property GlyphOn: TBitmap read GetGlyphOn write SetGlyphOn;
    property CaptionOff: String read GetCaptionOff write SetCaptionOff;
    property CaptionOn: String read GetCaptionOn write SetCaptionOn;
    property AllowDrawDown: Boolean read FAllowDrawDown write SetAllowDrawDown;
    property AllowDrawFrame: Boolean read FAllowDrawFrame write SetAllowDrawFrame;
  end;

  TOnOffSwitch = class(TGlyphButton)
  private
    { The switch's two pictures and its drawing are fixed by the unit. }
    property GlyphOn;
    property GlyphOff;
    property AllowDrawDown;
  public
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
  end;

implementation

{$R GlyphBtn}

procedure TGlyphButton.SetupComponent;
begin
  inherited SetupComponent;
  SetName('GlyphButton');
  FKIND := bkCustom;
  FGROUPINDEX := 1;
  FALLOWALLUP := True;
  FAllowDrawDown := True;
  FAllowDrawFrame := True;
end;

destructor TGlyphButton.Destroy;
begin
  FGlyphOn.Free;
  FGlyphOn := nil;
  DisposeStr(FCaptionOn);
  FCaptionOn := nil;
  inherited Destroy;
end;

procedure TGlyphButton.Repaint;
begin
  if FCanvas <> nil then Redraw(GetClientRect);
end;

function TGlyphButton.GetGlyphOn: TBitmap;
begin
  if FGlyphOn = nil then begin
    FGlyphOn := TBitmap.Create(nil);
    FGlyphOn.FComponentState := FGlyphOn.FComponentState or StateSubObject;
  end;
  Result := FGlyphOn;
end;

procedure TGlyphButton.SetGlyphOn(Value: TBitmap);
var
  Old: TBitmap;
begin
  Old := FGlyphOn;
  if Value <> nil then begin
    FGlyphOn := Value.Copy;
    FGlyphOn.FComponentState := FGlyphOn.FComponentState or StateSubObject;
  end else FGlyphOn := nil;
  if Old <> Value then Old.Free;
  CalcSizes;
  Repaint;
end;

{ GlyphOff and CaptionOff are TBitBtn's Glyph and Caption. }
function TGlyphButton.GetGlyphOff: TBitmap;
begin
  Result := GetGlyph;
end;

procedure TGlyphButton.SetGlyphOff(Value: TBitmap);
begin
  SetGlyph(Value);
end;

function TGlyphButton.GetCaptionOff: String;
begin
  Result := GetCaption;
end;

procedure TGlyphButton.SetCaptionOff(const Value: String);
begin
  SetCaption(Value);
end;

function TGlyphButton.GetCaptionOn: String;
begin
  if FCaptionOn = nil then Result := '' else Result := FCaptionOn^;
end;

procedure TGlyphButton.SetCaptionOn(const Value: String);
begin
  DisposeStr(FCaptionOn);
  FCaptionOn := NewStr(Value);
  Repaint;
end;

procedure TGlyphButton.SetAllowDrawDown(Value: Boolean);
begin
  FAllowDrawDown := Value;
  Repaint;
end;

procedure TGlyphButton.SetAllowDrawFrame(Value: Boolean);
begin
  FAllowDrawFrame := Value;
  Repaint;
end;

procedure TGlyphButton.DrawFrame(Down: Boolean);
begin
  if not FAllowDrawFrame then Exit;
  inherited DrawFrame(Down and FAllowDrawDown);
end;

{ The caption of the state, at the place CALCSIZES gave the caption. }
procedure TGlyphButton.DrawText(const Text: String; Down: Boolean);
begin
  if Down then inherited DrawText(GetCaptionOn, Down and FAllowDrawDown)
  else inherited DrawText(GetCaption, False);
end;

procedure TGlyphButton.DrawBitmap(Glyph: TBitmap; Down: Boolean);
begin
  if Down then inherited DrawBitmap(FGlyphOn, Down and FAllowDrawDown)
  else inherited DrawBitmap(FBITMAP, False);
end;

procedure TGlyphButton.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if ResourceName = 'rnGlyphOn' then GetGlyphOn.ReadUFDResource('rnBitmap', Data, DataLength)
  else inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

function TGlyphButton.WriteUFDResource(ResourceStream: TStream): Boolean;
begin
  Result := inherited WriteUFDResource(ResourceStream);
  if not Result then Exit;
  if (FGlyphOn <> nil) and (FComponentState and StateSubObject = 0) then
    Result := FGlyphOn.WriteImageResource(ResourceStream, 'rnGlyphOn');
end;

{ ---- TOnOffSwitch ------------------------------------------------------------------------- }

procedure TOnOffSwitch.SetupComponent;
var
  Picture: TBitmap;
begin
  inherited SetupComponent;
  SetName('OnOffSwitch');
  FAllowDrawDown := False;
  Picture := TBitmap.Create(nil);
  try
    Picture.LoadFromResourceName('TOnOffSwitch_On');
    SetGlyphOn(Picture);
    Picture.LoadFromResourceName('TOnOffSwitch_Off');
    SetGlyph(Picture);
  finally
    Picture.Free;
  end;
  SetWidth(30);
  SetHeight(42);
end;

procedure TOnOffSwitch.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if ResourceName <> 'rnBitmap' then inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

{ The pictures are built in: no glyph goes into form data. }
function TOnOffSwitch.WriteUFDResource(ResourceStream: TStream): Boolean;
begin
  Result := TControl.WriteUFDResource(ResourceStream);
end;

{ The designer's palette shows each class with its picture. }
exports
  TGlyphButton, 'Samples', 'palette\TGLYPHBUTTON.BMP',
  TOnOffSwitch, 'Samples', 'palette\TONOFFSWITCH.BMP';

initialization
  RegisterClasses([TGlyphButton, TOnOffSwitch]);
end.
