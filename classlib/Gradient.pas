{ Unit Gradient: TGradient, a control that fills its area with a linear
  colour gradient between two colours, drawn as one-pel strips.  The
  start colour lies at the bottom for dUp, at the top for dDown, at the
  left for dLeft and at the right for dRight.

  What this unit decides itself:
  - A control of zero width or height (in the gradient's direction) draws
    nothing: there is no strip to step over. }
unit Gradient;

interface

uses SysUtils, Classes, Forms;

type
  TGradientDirection = (dLeft, dRight, dUp, dDown);

  TGradient = class(TControl)
  public
    FDirection: TGradientDirection;
    FStartColor: TColor;
    FEndColor: TColor;
    procedure SetupComponent; override;
    procedure Redraw(const Rect: TRect); override;
    procedure SetDirection(Value: TGradientDirection);
    procedure SetStartColor(Value: TColor);
    procedure SetEndColor(Value: TColor);
  published
    property Direction: TGradientDirection read FDirection write SetDirection;
    property StartColor: TColor read FStartColor write SetStartColor;
    property EndColor: TColor read FEndColor write SetEndColor;
  end;

implementation

procedure TGradient.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Gradient');
  FDirection := dUp;
  FStartColor := clBlack;
  FEndColor := clBlue;
  SetWidth(200);
  SetHeight(200);
  SetZOrder(zoBottom);
  FArrowKeyStop := False;
end;

procedure TGradient.SetDirection(Value: TGradientDirection);
begin
  FDirection := Value;
  Invalidate;
end;

procedure TGradient.SetStartColor(Value: TColor);
begin
  FStartColor := Value;
  Invalidate;
end;

procedure TGradient.SetEndColor(Value: TColor);
begin
  FEndColor := Value;
  Invalidate;
end;

function ColorByte(Color: TColor; Shift: LongInt): Extended;
begin
  Result := (ColorToRGB(Color) shr Shift) and $FF;
end;

function Channel(Value: Extended): Byte;
var
  N: LongInt;
begin
  N := Round(Value);
  if N < 0 then N := 0;
  if N > 255 then N := 255;
  Result := N;
end;

procedure TGradient.Redraw(const Rect: TRect);
var
  SavedPen: TColor;
  R, G, B, DR, DG, DB: Extended;
  Extent, P, Stop, Step, W, H: LongInt;
  Vertical: Boolean;
  Strip: TRect;
begin
  if FCanvas = nil then Exit;
  SavedPen := FCanvas.Pen.FColor;
  FCanvas.SetClipRect(Rect);
  W := GetWidth;
  H := GetHeight;
  Vertical := (FDirection = dUp) or (FDirection = dDown);
  if Vertical then Extent := H else Extent := W;
  if Extent > 0 then begin
    R := ColorByte(FStartColor, 16);
    G := ColorByte(FStartColor, 8);
    B := ColorByte(FStartColor, 0);
    DR := (ColorByte(FEndColor, 16) - R) / Extent;
    DG := (ColorByte(FEndColor, 8) - G) / Extent;
    DB := (ColorByte(FEndColor, 0) - B) / Extent;
    if (FDirection = dUp) or (FDirection = dLeft) then begin
      P := 0;
      Stop := Extent + 1;
      Step := 1;
    end else begin
      P := Extent + 1;
      Stop := 0;
      Step := -1;
    end;
    while P <> Stop do begin
      if Vertical then Strip := Forms.Rect(0, P, W - 1, P) else Strip := Forms.Rect(P, 0, P, H - 1);
      FCanvas.FillArea(Strip, MakeRGB(Channel(R), Channel(G), Channel(B)));
      R := R + DR;
      G := G + DG;
      B := B + DB;
      P := P + Step;
    end;
  end;
  FCanvas.Pen.SetColor(SavedPen);
  FCanvas.DeleteClipRegion;
end;

{ The designer's palette shows each class with its picture. }
exports
  TGradient, 'Samples', 'palette\TGRADIENT.BMP';

initialization
  RegisterClasses([TGradient]);
end.
