{ Unit Clocks: TAnalogClock, the current time as a round face of 60 dots
  with hour, minute and second hands, driven by a one-second timer.  The
  hands are point tables in a model square of 200 x 200 units centred on
  the control, turned clockwise by 6 degrees per position (0..59) and
  scaled so that the clock stays round on a screen whose pels are not
  square.  Each hand drawn takes its area out of the clip region, so
  what is drawn after it leaves it alone.

  What this unit decides itself:
  - Until the control has been shown its resolutions are unknown (0); a
    resize then scales as for square pels (both scales min(Width,
    Height)) instead of dividing by zero. }
unit Clocks;

interface

uses SysUtils, Classes, DosStyleUnit, Forms;

type
  TAnalogClock = class(TControl)
  public
    HResolution, VResolution: LongInt;
    ScaleX, ScaleY: LongInt;
    HandHour: Word;
    HandMinute, HandSecond, HandHundredths: Word;
    Timer: TTimer;
    FHourColor, FMinuteColor, FSecondColor: TColor;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure Resize; override;
    procedure SetupShow; override;
    procedure Redraw(const Rect: TRect); override;
    procedure Tick(Sender: TObject);
    procedure DrawHand(Position: LongInt; const Model: array of TPoint);
    function Transform(Position, X, Y: LongInt): TPoint;
    function HourHandPosition(Hour, Minute: LongInt): LongInt;
  published
    property HourColor: TColor read FHourColor write FHourColor;
    property MinuteColor: TColor read FMinuteColor write FMinuteColor;
    property SecondColor: TColor read FSecondColor write FSecondColor;
  end;

implementation

const
  { Entry k: the integer part of 1000 sin(6k degrees) + 0.5. }
  SineTable: array[0..59] of LongInt = (0, 105, 208, 309, 407, 500, 588, 669, 743, 809, 866, 914, 951, 978,
    995, 1000, 995, 978, 951, 914, 866, 809, 743, 669, 588, 500, 407, 309, 208, 105, 0, -104, -207, -308, -406,
    -499, -587, -668, -742, -808, -865, -913, -950, -977, -994, -999, -994, -977, -950, -913, -865, -808, -742,
    -668, -587, -499, -406, -308, -207, -104);

var
  HourHand: array[0..4] of TPoint;
  MinuteHand: array[0..4] of TPoint;
  SecondHand: array[0..1] of TPoint;

procedure SetPoint(var P: TPoint; X, Y: LongInt);
begin
  P.X := X;
  P.Y := Y;
end;

procedure InitHands;
begin
  SetPoint(HourHand[0], 0, -15);
  SetPoint(HourHand[1], 7, 0);
  SetPoint(HourHand[2], 0, 60);
  SetPoint(HourHand[3], -7, 0);
  SetPoint(HourHand[4], 0, -15);
  SetPoint(MinuteHand[0], 0, -20);
  SetPoint(MinuteHand[1], 5, 0);
  SetPoint(MinuteHand[2], 0, 80);
  SetPoint(MinuteHand[3], -5, 0);
  SetPoint(MinuteHand[4], 0, -20);
  SetPoint(SecondHand[0], 0, 0);
  SetPoint(SecondHand[1], 0, 80);
end;

procedure TAnalogClock.SetupComponent;
begin
  inherited SetupComponent;
  SetName('AnalogClock');
  Timer := TTimer.Create(Self);
  Timer.Interval := 1000;
  SetColor(clBlack);
  SetParentColor(True);
  FHourColor := clBlack;
  FMinuteColor := clBlack;
  FSecondColor := clBlack;
  SetWidth(150);
  SetHeight(150);
end;

destructor TAnalogClock.Destroy;
begin
  Timer.Free;
  Timer := nil;
  inherited Destroy;
end;

function TAnalogClock.HourHandPosition(Hour, Minute: LongInt): LongInt;
begin
  Result := (Hour * 5) mod 60 + Minute div 12;
end;

procedure TAnalogClock.SetupShow;
var
  H, M, S, S100: Word;
begin
  inherited SetupShow;
  if FCanvas <> nil then begin
    HResolution := FCanvas.GetHorizontalResolution;
    VResolution := FCanvas.GetVerticalResolution;
  end;
  Resize;
  GetTime(H, M, S, S100);
  HandHour := HourHandPosition(H, M);
  HandMinute := M;
  HandSecond := S;
  HandHundredths := S100;
  Timer.OnTimer := Tick;
  Timer.Start;
end;

{ The width goes with the vertical and the height with the horizontal
  resolution. }
procedure TAnalogClock.Resize;
var
  A, B, M: LongInt;
begin
  inherited Resize;
  if (HResolution <= 0) or (VResolution <= 0) then begin
    M := GetWidth;
    if GetHeight < M then M := GetHeight;
    ScaleX := M;
    ScaleY := M;
    Exit;
  end;
  A := GetWidth * 1000 div VResolution;
  B := GetHeight * 1000 div HResolution;
  if A < B then M := A else M := B;
  ScaleX := VResolution * M div 1000;
  ScaleY := HResolution * M div 1000;
end;

function TAnalogClock.Transform(Position, X, Y: LongInt): TPoint;
var
  C, S, X1, Y1: LongInt;
begin
  C := SineTable[(Position + 15) mod 60];
  S := SineTable[Position mod 60];
  X1 := (X * C + Y * S) div 1000;
  Y1 := (Y * C - X * S) div 1000;
  Result.X := X1 * ScaleX div 200 + GetWidth div 2;
  Result.Y := Y1 * ScaleY div 200 + GetHeight div 2;
end;

{ The hand is filled as a closed path, then the same path is taken out of
  the clip region. }
procedure TAnalogClock.DrawHand(Position: LongInt; const Model: array of TPoint);
var
  Pass, I: LongInt;
  P: TPoint;
begin
  for Pass := 1 to 2 do begin
    FCanvas.BeginPath;
    P := Transform(Position, Model[0].X, Model[0].Y);
    FCanvas.MoveTo(P.X, P.Y);
    for I := 1 to High(Model) do begin
      P := Transform(Position, Model[I].X, Model[I].Y);
      FCanvas.DrawLineTo(P.X, P.Y);
    end;
    FCanvas.EndPath;
    if Pass = 1 then FCanvas.FillPath else FCanvas.PathToClipRegion(3);
  end;
end;

procedure TAnalogClock.Tick(Sender: TObject);
var
  H, M, S, S100: Word;
  NewHour: LongInt;
begin
  if (Sender <> Timer) or (FCanvas = nil) then Exit;
  GetTime(H, M, S, S100);
  NewHour := HourHandPosition(H, M);
  FCanvas.SetClipRect(GetClientRect);
  FCanvas.Pen.SetColor(FHourColor);
  DrawHand(NewHour, HourHand);
  FCanvas.Pen.SetColor(FMinuteColor);
  DrawHand(M, MinuteHand);
  FCanvas.Pen.SetColor(FSecondColor);
  DrawHand(S, SecondHand);
  FCanvas.Pen.SetColor(FColor);
  DrawHand(HandSecond, SecondHand);
  if (NewHour <> HandHour) or (M <> HandMinute) then begin
    DrawHand(HandHour, HourHand);
    DrawHand(HandMinute, MinuteHand);
  end;
  FCanvas.DeleteClipRegion;
  HandHour := NewHour;
  HandMinute := M;
  HandSecond := S;
  HandHundredths := S100;
end;

procedure TAnalogClock.Redraw(const Rect: TRect);
var
  K, Size: LongInt;
  P: TPoint;
begin
  if FCanvas = nil then Exit;
  FCanvas.Pen.SetColor(FHourColor);
  DrawHand(HandHour, HourHand);
  FCanvas.Pen.SetColor(FMinuteColor);
  DrawHand(HandMinute, MinuteHand);
  FCanvas.Pen.SetColor(FSecondColor);
  DrawHand(HandSecond, SecondHand);
  inherited Redraw(Rect);
  FCanvas.Pen.SetColor(FPenColor);
  for K := 0 to 59 do begin
    if K mod 5 = 0 then Size := 4 else Size := 1;
    P := Transform(K, 0, 90);
    FCanvas.DrawCircle(P.X, P.Y, Size * ScaleX div 200);
  end;
end;

{ The designer's palette shows each class with its picture. }
exports
  TAnalogClock, 'Samples', 'palette\TANALOGCLOCK.BMP';

initialization
  InitHands;
  RegisterClasses([TAnalogClock]);
end.
