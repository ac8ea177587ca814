{ Unit Seven: TSevenSegDisplay, one decimal digit as a seven-segment
  picture.  The ten pictures are the named bitmaps "DIGIT9" .. "DIGIT0"
  (16 x 24 pels, 4 bits, Seven.rc with digits/) that the unit binds and
  the run-time registers when the unit starts; the control stretches the
  picture of its digit over its whole area. }
unit Seven;

interface

uses SysUtils, Classes, Forms, Graphics;

type
  TSevenSegDisplay = class(TControl)
  public
    FDigit: Byte;
    DigitBitmaps: array[0..9] of TBitmap;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure Show; override;
    procedure Redraw(const Rect: TRect); override;
    procedure SetDigit(Value: Byte);
  published
    property Digit: Byte read FDigit write SetDigit;
  end;

implementation

{$R Seven}

procedure TSevenSegDisplay.SetupComponent;
var
  I: LongInt;
  S: String;
begin
  inherited SetupComponent;
  SetCaption('SevenSegDisplay');
  SetName(GetCaption);
  SetWidth(16);
  SetHeight(24);
  FDigit := 0;
  for I := 0 to 9 do begin
    DigitBitmaps[I] := TBitmap.Create(Self);
    Str(I, S);
    DigitBitmaps[I].LoadFromResourceName('Digit' + S);
  end;
end;

destructor TSevenSegDisplay.Destroy;
var
  I: LongInt;
begin
  for I := 0 to 9 do begin
    DigitBitmaps[I].Free;
    DigitBitmaps[I] := nil;
  end;
  inherited Destroy;
end;

procedure TSevenSegDisplay.SetDigit(Value: Byte);
begin
  if Value > 9 then Exit;
  FDigit := Value;
  Invalidate;
end;

procedure TSevenSegDisplay.Show;
begin
  if DigitBitmaps[FDigit] <> nil then DigitBitmaps[FDigit].RealizePalette(FCanvas);
  inherited Show;
end;

procedure TSevenSegDisplay.Redraw(const Rect: TRect);
begin
  if (FCanvas = nil) or (FDigit > 9) then Exit;
  FCanvas.DrawStretchedGraphic(0, 0, GetWidth, GetHeight, DigitBitmaps[FDigit]);
end;

{ The designer's palette shows each class with its picture. }
exports
  TSevenSegDisplay, 'Samples', 'palette\TSEVENSEGDISPLAY.BMP';

initialization
  RegisterClasses([TSevenSegDisplay]);
end.
