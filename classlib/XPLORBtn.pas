{ Unit XPLORBtn: TExplorerButton, a flat tool-bar button that shows no
  frame until the mouse pointer rests on it; it then looks raised, and
  sunken while pressed.  A 50 ms timer notices when the pointer has left
  the button. }
unit XPLORBtn;

interface

uses SysUtils, Classes, Forms, Graphics, Buttons;

type
  TExplorerButton = class(TQuickButton)
  protected
    { A flat picture button: none of the push button's captions, fonts,
      colours, layout or keyboard settings are offered in the designer. }
    property Cancel;
    property Caption;
    property Default;
    property Font;
    property Kind;
    property Layout;
    property Margin;
    property ParentFont;
    property ParentPenColor;
    property PenColor;
    property Spacing;
    property TabOrder;
    property TabStop;
    property ZOrder;
    property OnFontChange;
    property OnKeyPress;
    property OnScan;
  public
    Highlighted: Boolean;
    HoverTimer: TTimer;
    Pressed: Boolean;
    procedure SetupComponent; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); override;
    procedure DrawFrame(Down: Boolean); override;
    procedure HoverCheck(Sender: TObject);
    procedure RedrawFrame;
  end;

implementation

procedure TExplorerButton.SetupComponent;
begin
  inherited SetupComponent;
  SetName('TExplorerButton');
  SetCaption('');
  SetWidth(40);
  SetHeight(40);
  HoverTimer := TTimer.Create(Self);
  HoverTimer.Interval := 50;
  HoverTimer.OnTimer := HoverCheck;
end;

procedure TExplorerButton.RedrawFrame;
begin
  if FCanvas = nil then Exit;
  FCanvas.DeleteClipRegion;
  DrawFrame(GetDown);
end;

procedure TExplorerButton.MouseMove(Shift: TShiftState; X, Y: LongInt);
begin
  HoverTimer.Stop;
  inherited MouseMove(Shift, X, Y);
  if not Highlighted and not Pressed then begin
    Highlighted := True;
    RedrawFrame;
  end;
  HoverTimer.Start;
end;

procedure TExplorerButton.MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  inherited MouseDown(Button, Shift, X, Y);
  if Button = mbLeft then Pressed := True;
end;

procedure TExplorerButton.MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  inherited MouseUp(Button, Shift, X, Y);
  if Button = mbLeft then Pressed := False;
end;

{ While pressed the button keeps the pointer (it is captured). }
procedure TExplorerButton.HoverCheck(Sender: TObject);
var
  Under: TControl;
begin
  HoverTimer.Stop;
  if Pressed then Under := Self
  else if Screen <> nil then Under := Screen.GetWindowFromPoint(Screen.GetMousePos)
  else Under := nil;
  if Under <> Self then begin
    Highlighted := False;
    RedrawFrame;
  end else HoverTimer.Start;
end;

{ Without the pointer the frame is erased: two rings in the parent's
  colour. }
procedure TExplorerButton.DrawFrame(Down: Boolean);
var
  R: TRect;
  Back: TColor;
begin
  if Down or ((Highlighted or Pressed) and GetEnabled) then begin
    inherited DrawFrame(Down);
    Exit;
  end;
  if FParent <> nil then Back := FParent.FColor else Back := clBackGround;
  R := GetClientRect;
  FCanvas.DrawShadowedBorder(R, Back, Back);
  InflateRect(R, -1, -1);
  FCanvas.DrawShadowedBorder(R, Back, Back);
end;

{ The designer's palette shows each class with its picture. }
exports
  TExplorerButton, 'Samples', 'palette\TEXPLORERBUTTON.BMP';

initialization
  RegisterClasses([TExplorerButton]);
end.
