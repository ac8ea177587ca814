{ Unit Hints: components that take over how the application draws its
  hint bubbles.  A TCustomHint hooks itself into the application's hint
  measuring and drawing events when the program runs (not in the
  designer): the bubble is then a filled shape with an optional outline
  and a drop shadow, and long texts wrap at MaxWidth.  TBalloonHint draws
  a speech balloon with its tail at the lower left.  All drawing is on
  the screen's canvas, origin at the lower left. }
unit Hints;

interface

uses SysUtils, Classes, Forms;

type
  TShadowStyle = (shsSolid, shsShadowed);
  THintOrigin = (hiTop, hiBottom);
  TBalloonShape = (basRectangle, basRounded);

  { The parameter lists of the application's hint measuring and drawing
    events. }
  THintMeasureEvent = procedure(Control: TControl; var Text: String; var Width, Height: LongInt) of object;
  THintPaintEvent = procedure(Control: TControl; var Text: String; var HintRect: TRect) of object;

  TCustomHint = class(TComponent)
  public
    FOutlined: Boolean;
    FOutlineColor: TColor;
    FShadowSize: LongInt;
    FShadowStyle: TShadowStyle;
    FShadowColor: TColor;
    FHintPenColor: TColor;
    FHintColor: TColor;
    FFont: TFont;
    FMaxWidth: LongInt;
    FOrigin: THintOrigin;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure WrapText(const Text: String; Lines: TStrings; var Width, Height: LongInt); virtual;
    procedure DrawShape(const Rect: TRect); virtual;
    procedure DrawText(const Text: String; const Rect: TRect); virtual;
    procedure DrawHint(Control: TControl; var Text: String; var HintRect: TRect); virtual;
    procedure CalcHintRect(Control: TControl; var Text: String; var Width, Height: LongInt); virtual;
    procedure HookApplication;
    function Canvas: TCanvas;
    function TextWidth(const Text: String): LongInt;
    procedure SetShadowSize(Value: LongInt);
    procedure SetMaxWidth(Value: LongInt);
    procedure SetOrigin(Value: THintOrigin);
    procedure SetFont(Value: TFont);
  published
    property Outlined: Boolean read FOutlined write FOutlined;
    property OutlineColor: TColor read FOutlineColor write FOutlineColor;
    property ShadowSize: LongInt read FShadowSize write SetShadowSize;
    property ShadowStyle: TShadowStyle read FShadowStyle write FShadowStyle;
    property ShadowColor: TColor read FShadowColor write FShadowColor;
    property HintPenColor: TColor read FHintPenColor write FHintPenColor;
    property HintColor: TColor read FHintColor write FHintColor;
    property Font: TFont read FFont write SetFont;
    property MaxWidth: LongInt read FMaxWidth write SetMaxWidth;
    property Origin: THintOrigin read FOrigin write SetOrigin;
  end;

  TBalloonHint = class(TCustomHint)
  private
    { The balloon sets the application's hint style itself. }
    property Origin;
  public
    FBalloonShape: TBalloonShape;
    procedure SetupComponent; override;
    procedure DrawShape(const Rect: TRect); override;
    procedure DrawText(const Text: String; const Rect: TRect); override;
    procedure CalcHintRect(Control: TControl; var Text: String; var Width, Height: LongInt); override;
  published
    property BalloonShape: TBalloonShape read FBalloonShape write FBalloonShape;
  end;

implementation

procedure TCustomHint.SetupComponent;
begin
  inherited SetupComponent;
  SetName('CustomHint');
  FOutlined := True;
  FOutlineColor := clBlack;
  FShadowSize := 10;
  FShadowStyle := shsShadowed;
  FShadowColor := clBlack;
  FHintPenColor := clBlack;
  FHintColor := clInfo;
  if Application <> nil then begin
    FHintPenColor := Application.FHINTCOLOR;
    FHintColor := Application.FHINTBACKCOLOR;
    if Application.FHINTSTYLE = 1 then FOrigin := hiBottom else FOrigin := hiTop;
  end;
  FFont := nil;
  if Screen <> nil then FFont := Screen.GetSystemSmallFont;
  UseFont(FFont);
  FMaxWidth := 200;
  if not GetDesigned then HookApplication;
end;

destructor TCustomHint.Destroy;
begin
  ReleaseFont(FFont);
  FFont := nil;
  inherited Destroy;
end;

{ The application's hint events name this object's measuring and drawing
  (virtual, so a balloon's own are taken). }
procedure TCustomHint.HookApplication;
var
  Measure: THintMeasureEvent;
  Paint: THintPaintEvent;
begin
  if Application = nil then Exit;
  Measure := CalcHintRect;
  Paint := DrawHint;
  System.Move(Measure, Application.FONHINTSIZE, SizeOf(Measure));
  System.Move(Paint, Application.FONHINTDRAW, SizeOf(Paint));
end;

procedure TCustomHint.SetShadowSize(Value: LongInt);
begin
  if (Value >= 0) and (Value <= 50) then FShadowSize := Value;
end;

procedure TCustomHint.SetMaxWidth(Value: LongInt);
var
  W: LongInt;
begin
  W := 0;
  if FFont <> nil then W := FFont.GetWidth;
  if Value >= W + 20 then FMaxWidth := Value;
end;

procedure TCustomHint.SetOrigin(Value: THintOrigin);
begin
  FOrigin := Value;
  if not GetDesigned and (Application <> nil) then Application.FHINTSTYLE := Ord(Value);
end;

procedure TCustomHint.SetFont(Value: TFont);
begin
  if Value = FFont then Exit;
  UseFont(Value);
  ReleaseFont(FFont);
  FFont := Value;
end;

function TCustomHint.Canvas: TCanvas;
begin
  if Screen <> nil then Result := Screen.FCANVAS else Result := nil;
end;

function TCustomHint.TextWidth(const Text: String): LongInt;
var
  H: LongInt;
begin
  Canvas.GetTextExtent(Text, Result, H);
end;

procedure TCustomHint.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if ResourceName = 'rnFont' then begin
    if (Data <> nil) and (DataLength > 0) then SetFont(ReadFontResource(Data, DataLength));
  end else inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

function TCustomHint.WriteUFDResource(ResourceStream: TStream): Boolean;
begin
  Result := inherited WriteUFDResource(ResourceStream);
  if Result and (FFont <> nil) then Result := WriteFontResource(ResourceStream, 'rnFont', FFont);
end;

{ ---- Measuring --------------------------------------------------------------------------- }

function IsBreak(C: Char): Boolean;
begin
  Result := (C = ' ') or (C = '!') or (C = ')') or (C = ',') or (C = '.') or (C = ':') or (C = ';') or (C = '?') or
    (C = ']');
end;

{ The longest prefix below the width that ends in a break character, else
  the longest prefix below it, else one character, becomes the next line. }
procedure TCustomHint.WrapText(const Text: String; Lines: TStrings; var Width, Height: LongInt);
var
  Rest, Line: String;
  Limit, N, Best, BestBreak, W, H: LongInt;
begin
  Limit := FMaxWidth - FShadowSize;
  Rest := Text;
  Width := 0;
  Height := 0;
  Canvas.GetTextExtent('X', W, H);
  while Rest <> '' do begin
    Best := 0;
    BestBreak := 0;
    for N := 1 to Length(Rest) do begin
      if TextWidth(System.Copy(Rest, 1, N)) >= Limit then Break;
      Best := N;
      if IsBreak(Rest[N]) then BestBreak := N;
    end;
    if BestBreak > 0 then Best := BestBreak;
    if Best = 0 then Best := 1;
    Line := System.Copy(Rest, 1, Best);
    System.Delete(Rest, 1, Best);
    if Lines <> nil then Lines.Add(Line);
    W := TextWidth(Line);
    if W > Width then Width := W;
    Height := Height + FFont.GetHeight;
  end;
end;

procedure TCustomHint.CalcHintRect(Control: TControl; var Text: String; var Width, Height: LongInt);
var
  Saved: TFont;
begin
  Saved := Canvas.FFONT;
  UseFont(Saved);
  Canvas.SetFont(FFont);
  Canvas.GetTextExtent(Text, Width, Height);
  if Width >= FMaxWidth - FShadowSize then begin
    WrapText(Text, nil, Width, Height);
    Width := FMaxWidth - FShadowSize;
  end;
  Canvas.SetFont(Saved);
  ReleaseFont(Saved);
  Width := Width + FShadowSize + 16;
  Height := Height + FShadowSize + 10;
end;

procedure TBalloonHint.CalcHintRect(Control: TControl; var Text: String; var Width, Height: LongInt);
begin
  inherited CalcHintRect(Control, Text, Width, Height);
  Width := Width + 8;
  Height := Height + 15;
end;

{ ---- Drawing ------------------------------------------------------------------------------ }

procedure TCustomHint.DrawShape(const Rect: TRect);
begin
  Canvas.MoveTo(Rect.Left, Rect.Bottom);
  Canvas.DrawLineTo(Rect.Right, Rect.Bottom);
  Canvas.DrawLineTo(Rect.Right, Rect.Top);
  Canvas.DrawLineTo(Rect.Left, Rect.Top);
  Canvas.DrawLineTo(Rect.Left, Rect.Bottom);
end;

procedure TBalloonHint.DrawShape(const Rect: TRect);
var
  C: TCanvas;
  L, B, R, T: LongInt;
begin
  C := Canvas;
  L := Rect.Left;
  B := Rect.Bottom;
  R := Rect.Right;
  T := Rect.Top;
  C.MoveTo(L, B);
  C.DrawLineTo(L + 20, B + 15);
  if FBalloonShape = basRectangle then begin
    C.DrawLineTo(R, B + 15);
    C.DrawLineTo(R, T);
    C.DrawLineTo(L + 5, T);
    C.DrawLineTo(L + 5, B + 15);
  end else begin
    C.DrawLineTo(R - 8, B + 15);
    C.DrawArc(R - 8, B + 23, 8, 8, 270, 90);
    C.DrawLineTo(R, T - 8);
    C.DrawArc(R - 8, T - 8, 8, 8, 0, 90);
    C.DrawLineTo(L + 13, T);
    C.DrawArc(L + 13, T - 8, 8, 8, 90, 90);
    C.DrawLineTo(L + 5, B + 23);
    C.DrawArc(L + 13, B + 23, 8, 8, 180, 70);
  end;
  C.DrawLineTo(L + 10, B + 15);
  C.DrawLineTo(L, B);
end;

procedure TCustomHint.DrawHint(Control: TControl; var Text: String; var HintRect: TRect);
var
  C: TCanvas;
  S: LongInt;
  Bubble, Shadow: TRect;
begin
  C := Canvas;
  if C = nil then Exit;
  S := FShadowSize;
  C.Pen.SetColor(FHintColor);
  C.Pen.SetWidth(1);
  C.Brush.SetStyle(bsSolid);
  C.SetClipRect(HintRect);
  Bubble := Forms.Rect(HintRect.Left, HintRect.Bottom + S, HintRect.Right - S - 4, HintRect.Top - 4);
  C.BeginPath;
  DrawShape(Bubble);
  C.EndPath;
  C.FillPath;
  if FOutlined then begin
    C.Pen.SetColor(FOutlineColor);
    DrawShape(Bubble);
  end;
  if S > 0 then begin
    C.Pen.SetColor(FShadowColor);
    C.BeginPath;
    DrawShape(Bubble);
    C.EndPath;
    C.PathToClipRegion(1);
    if FShadowStyle = shsShadowed then begin
      C.Pen.SetMode(pmMerge);
      C.Brush.SetStyle(bsDiagCross);
      C.Pen.SetColor(clBlack);
      C.Brush.SetColor(clBlack);
    end;
    Shadow := Forms.Rect(HintRect.Left + S, HintRect.Bottom, HintRect.Right - 4, HintRect.Top - S - 4);
    C.BeginPath;
    DrawShape(Shadow);
    C.EndPath;
    C.FillPath;
  end;
  C.Pen.SetMode(pmCopy);
  C.Brush.SetStyle(bsSolid);
  C.DeleteClipRegion;
  C.Pen.SetColor(FHintPenColor);
  DrawText(Text, Forms.Rect(HintRect.Left, HintRect.Bottom + S, HintRect.Right - S - 3, HintRect.Top));
end;

procedure TCustomHint.DrawText(const Text: String; const Rect: TRect);
var
  C: TCanvas;
  Saved: TFont;
  W, H, X, Y, I, BlockW, BlockH: LongInt;
  Lines: TStringList;
begin
  C := Canvas;
  C.SetClipRect(Rect);
  Saved := C.FFONT;
  UseFont(Saved);
  C.SetFont(FFont);
  C.Brush.SetMode(bmTransparent);
  C.GetTextExtent(Text, W, H);
  if W < FMaxWidth - FShadowSize then begin
    X := Rect.Left + (Rect.Right - Rect.Left - W) div 2;
    Y := Rect.Bottom + (Rect.Top - Rect.Bottom - H) div 2;
    if X < Rect.Left then X := Rect.Left;
    if Y < Rect.Bottom then Y := Rect.Bottom;
    C.DrawStringXY(X, Y, Text);
  end else begin
    Lines := TStringList.Create;
    WrapText(Text, Lines, BlockW, BlockH);
    X := Rect.Left + (Rect.Right - Rect.Left - BlockW) div 2;
    Y := Rect.Bottom + (Rect.Top - Rect.Bottom - BlockH) div 2 + BlockH - FFont.GetHeight;
    for I := 0 to Lines.GetCount - 1 do begin
      C.DrawStringXY(X, Y, Lines.Get(I));
      Y := Y - FFont.GetHeight;
    end;
    Lines.Free;
  end;
  C.Brush.SetMode(bmOpaque);
  C.SetFont(Saved);
  ReleaseFont(Saved);
  C.DeleteClipRegion;
end;

procedure TBalloonHint.DrawText(const Text: String; const Rect: TRect);
var
  R: TRect;
begin
  R := Rect;
  R.Left := R.Left + 4;
  R.Bottom := R.Bottom + 15;
  inherited DrawText(Text, R);
end;

procedure TBalloonHint.SetupComponent;
begin
  inherited SetupComponent;
  SetName('BalloonHint');
  FBalloonShape := basRounded;
  if not GetDesigned and (Application <> nil) then Application.FHINTSTYLE := 0;
end;

{ The designer's palette shows each class with its picture. }
exports
  TCustomHint, 'Samples', 'palette\TCUSTOMHINT.BMP',
  TBalloonHint, 'Samples', 'palette\TBALLOONHINT.BMP';

initialization
  RegisterClasses([TCustomHint, TBalloonHint]);
end.
