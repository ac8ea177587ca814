{ Unit ComCtrls: the progress bar, a self-drawn control that shows where
  Position lies between Min and Max - a filled part growing from one of
  four edges, the rest in the background colour, and a centred text drawn
  twice, clipped to each part, so that it changes colour where the
  filled part ends.  The filled part is drawn in PenColor, or with the
  bar's bitmap stretched over the whole bar.

  What this unit decides itself:
  - The percentage is computed in floating point, so that ranges beyond
    21 million (where (Position - Min) * 100 leaves 32 bits) keep their
    value.
  - The clip region DrawBar leaves is kept (nothing relies on it). }
unit ComCtrls;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls;

type
  TProgressBar = class(TControl)
  public
    FBorderStyle: LongInt;
    FBarRect: TRect;
    FMin: LongInt;
    FMax: LongInt;
    FPosition: LongInt;
    FBitmap: TBitmap;
    FProgressString: LongInt;
    FOrigin: LongInt;
    FOnChange: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure SetupShow; override;
    procedure Redraw(const Rect: TRect); override;
    procedure CMTextChanged(var Msg: TMessageRec); virtual CM_TEXTCHANGED;
    procedure Change; virtual;
    procedure DrawBar(const Rect: TRect);
    procedure SetMin(Value: LongInt);
    procedure SetMax(Value: LongInt);
    procedure SetPosition(Value: LongInt);
    procedure SetProgressString(Value: LongInt);
    procedure SetOrigin(Value: LongInt);
    procedure SetBorderStyle(Value: LongInt);
    function GetBitmap: TBitmap;
    procedure SetBitmap(Value: TBitmap);
    function Percent: LongInt;
    function BarText: String;
  published
    property Bitmap: TBitmap read GetBitmap write SetBitmap;
    property Caption;
    property BorderStyle: LongInt read FBorderStyle write SetBorderStyle;
    property Max: LongInt read FMax write SetMax;
    property Min: LongInt read FMin write SetMin;
    property Origin: LongInt read FOrigin write SetOrigin;
    property ProgressString: LongInt read FProgressString write SetProgressString;
    property Position: LongInt read FPosition write SetPosition;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
    property Align;
    property Color;
    property PenColor;
    property DragCursor;
    property DragMode;
    property Enabled;
    property Font;
    property ParentColor;
    property ParentPenColor;
    property ParentFont;
    property ParentShowHint;
    property ShowHint;
    property TabOrder;
    property TabStop;
    property Visible;
    property ZOrder;
    property OnCanDrag;
    property OnDragDrop;
    property OnDragOver;
    property OnEndDrag;
    property OnEnter;
    property OnExit;
    property OnFontChange;
    property OnMouseClick;
    property OnMouseDblClick;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnSetupShow;
    property OnStartDrag;
  end;

{ The percentage of Position between Min and Max, 0 to 100. }
function ProgressPercent(Position, Min, Max: LongInt): LongInt;

implementation

function ProgressPercent(Position, Min, Max: LongInt): LongInt;
var
  Done, Span, Q: Extended;
begin
  if Max = Min then begin
    if Position < Min then Result := 0 else Result := 100;
    Exit;
  end;
  Done := Position;
  Done := Done - Min;
  Span := Max;
  Span := Span - Min;
  Q := Done * 100 / Span;
  if Q >= 100 then Result := 100
  else if Q <= 0 then Result := 0
  else Result := Trunc(Q);
end;

procedure TProgressBar.SetupComponent;
begin
  inherited SetupComponent;
  SetName('PercentBar');
  Width := 200;
  Height := 25;
  SetPenColor(clHighlight);
  ParentPenColor := False;
  ParentColor := True;
  TabStop := False;
  FBorderStyle := 1;
  FMin := 0;
  FMax := 100;
  FPosition := 0;
  FProgressString := 0;
  FOrigin := 0;
end;

const
  StateSubObject = $40;

destructor TProgressBar.Destroy;
begin
  FBitmap.Free;
  FBitmap := nil;
  inherited Destroy;
end;

function TProgressBar.GetBitmap: TBitmap;
begin
  if FBitmap = nil then begin
    FBitmap := TBitmap.Create(nil);
    FBitmap.FComponentState := FBitmap.FComponentState or StateSubObject;
  end;
  Result := FBitmap;
end;

{ The bar keeps a copy; the caller keeps the bitmap it gave. }
procedure TProgressBar.SetBitmap(Value: TBitmap);
var
  Old: TBitmap;
begin
  Old := FBitmap;
  if Value = nil then FBitmap := nil
  else begin
    FBitmap := Value.Copy;
    FBitmap.FComponentState := FBitmap.FComponentState or StateSubObject;
  end;
  if (Old <> nil) and (Old <> Value) then Old.Free;
  if Handle <> 0 then Invalidate;
end;

procedure TProgressBar.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if ResourceName = 'rnBitmap' then begin
    if DataLength <> 0 then GetBitmap.ReadUFDResource('rnBitmap', Data, DataLength);
  end else inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

function TProgressBar.WriteUFDResource(ResourceStream: TStream): Boolean;
begin
  Result := inherited WriteUFDResource(ResourceStream);
  if not Result then Exit;
  if FBitmap <> nil then FBitmap.WriteUFDResourceOwner(ResourceStream, 'rnBitmap');
end;

procedure TProgressBar.SetupShow;
var
  Inset: LongInt;
begin
  inherited SetupShow;
  if FBorderStyle = 0 then Inset := 1 else Inset := 3;
  FBarRect := ClientRect;
  InflateRect(FBarRect, -Inset, -Inset);
end;

procedure TProgressBar.Redraw(const Rect: TRect);
begin
  if Canvas = nil then Exit;
  FBarRect := ClientRect;
  Draw3DFrame(Canvas, Self, FBarRect, FBorderStyle);
  DrawBar(FBarRect);
end;

procedure TProgressBar.CMTextChanged(var Msg: TMessageRec);
begin
  DrawBar(FBarRect);
end;

procedure TProgressBar.Change;
begin
  if Assigned(FOnChange) then OnChange(Self);
end;

function TProgressBar.Percent: LongInt;
begin
  Result := ProgressPercent(FPosition, FMin, FMax);
end;

function TProgressBar.BarText: String;
var
  S: String;
begin
  case FProgressString of
    1: S := Caption;
    2: begin
      Str(FPosition, S);
      S := S + Caption;
    end;
  else
    Str(Percent, S);
    S := S + ' %' + Caption;
  end;
  Result := S;
end;

procedure TProgressBar.DrawBar(const Rect: TRect);
var
  P, X, Y, W, H, TX, TY: LongInt;
  R, F, E: TRect;
  Text: String;
  Pictured: Boolean;
begin
  if Canvas = nil then Exit;
  R := FBarRect;
  P := Percent;
  X := 0;
  Y := 0;
  if P > 0 then
    case FOrigin of
      0: X := R.Left + (R.Right - R.Left) * P div 100;
      1: X := R.Right - (R.Right - R.Left) * P div 100;
      2: Y := R.Bottom + (R.Top - R.Bottom) * P div 100;
      3: Y := R.Top - (R.Top - R.Bottom) * P div 100;
    end
  else
    case FOrigin of
      0: X := R.Left - 1;
      1: X := R.Right + 1;
      2: Y := R.Bottom - 1;
      3: Y := R.Top + 1;
    end;
  Text := BarText;
  Canvas.GetTextExtent(Text, W, H);
  W := W + 1;
  TX := R.Left + (R.Right - R.Left - W) div 2;
  TY := R.Bottom + (R.Top - R.Bottom - H) div 2;
  if TY < R.Bottom then TY := R.Bottom;
  Pictured := (FBitmap <> nil) and not FBitmap.Empty;
  if Pictured then Canvas.Brush.Mode := bmTransparent else Canvas.Brush.Mode := bmOpaque;
  F := R;
  E := R;
  case FOrigin of
    0: begin
      F.Right := X;
      E.Left := X + 1;
    end;
    1: begin
      F.Left := X;
      E.Right := X - 1;
    end;
    2: begin
      F.Top := Y;
      E.Bottom := Y + 1;
    end;
    3: begin
      F.Bottom := Y;
      E.Top := Y - 1;
    end;
  end;
  Canvas.SetClipRect(F);
  if Pictured then Canvas.DrawStretchedGraphic(R.Left, R.Bottom, R.Right - R.Left, R.Top - R.Bottom, FBitmap)
  else Canvas.FillArea(ClientRect, PenColor);
  Canvas.Pen.Color := Color;
  Canvas.Brush.Color := PenColor;
  Canvas.Brush.Mode := bmTransparent;
  Canvas.DrawStringXY(TX, TY, Text);
  Canvas.SetClipRect(E);
  Canvas.FillArea(ClientRect, Color);
  Canvas.Pen.Color := PenColor;
  Canvas.Brush.Color := Color;
  Canvas.DrawStringXY(TX, TY, Text);
end;

procedure TProgressBar.SetMin(Value: LongInt);
begin
  if Value > FMax then Exit;
  FMin := Value;
  if Handle <> 0 then DrawBar(FBarRect);
  Change;
end;

procedure TProgressBar.SetMax(Value: LongInt);
begin
  if Value < FMin then Exit;
  FMax := Value;
  if Handle <> 0 then DrawBar(FBarRect);
  Change;
end;

procedure TProgressBar.SetPosition(Value: LongInt);
begin
  FPosition := Value;
  if Handle <> 0 then DrawBar(FBarRect);
  Change;
end;

procedure TProgressBar.SetProgressString(Value: LongInt);
begin
  FProgressString := Value;
  if Handle <> 0 then DrawBar(FBarRect);
end;

procedure TProgressBar.SetOrigin(Value: LongInt);
begin
  FOrigin := Value;
  if Handle <> 0 then DrawBar(FBarRect);
end;

procedure TProgressBar.SetBorderStyle(Value: LongInt);
begin
  FBorderStyle := Value;
  if Handle <> 0 then Invalidate;
end;

initialization
  RegisterClasses([TProgressBar]);
end.
