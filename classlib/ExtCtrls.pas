{ Unit ExtCtrls: controls that draw themselves - the image (a bitmap at
  the lower left, centred or stretched), the bevel (a 3-D line, box or
  frame) and the panel (a container with a border, bevels and a
  caption) - and the drawing and rectangle routines the standard controls
  share: the two 3-D frame painters, text width and height, a filled box
  and the rectangle helpers.

  What this unit decides itself:
  - The canvas helpers (TextWidth, TextHeight, FillBox, Draw3DFrame,
    DrawFrame3D) are plain routines that take the canvas first, so that
    the canvas class of the framework keeps its slots.
  - SETBEVELWIDTH and SETBORDERWIDTH store a negative value as 0.
  - A panel's band wider than one pel is filled as two polygons drawn in
    the band's colours (pen and area).
  - An image being designed without a picture asks the designer's editor
    of bitmaps for one once, when it is first shown.  The editor fails
    when none is registered (answer 3) or when it leaves no bitmap with
    pels in the picture variable; the image then has no picture.  An
    editor that puts another bitmap into the variable leaves the one it
    replaced to the image, which frees it. }
unit ExtCtrls;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics;

type
  TBevelShape = (bsBottomLine, bsBox, bsFrame, bsLeftLine, bsRightLine, bsTopLine, bsSunkenFrame);
  TBevelStyle = (bsLowered, bsRaised);
  TPanelBevel = (bvRaised, bvLowered, bvNone);
  TPanelBorderStyle = (bsNone, bsSingle);
  TAlignment = (taLeftJustify, taRightJustify, taCenter);

  { A bitmap shown at the lower left, centred or stretched. }
  TImage = class(TControl)
  public
    FBITMAP: TBitmap;
    FNEEDBITMAP: Boolean;
    FAutoSize: Boolean;
    FStretch: Boolean;
    FCenter: Boolean;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure SetupShow; override;
    procedure Redraw(const Rect: TRect); override;
    procedure AskForPicture;
    function GetBitmap: TBitmap;
    procedure SetBitmap(Value: TBitmap);
    procedure SetStretch(Value: Boolean);
    procedure SetCenter(Value: Boolean);
  published
    property AutoSize: Boolean read FAutoSize write FAutoSize;
    property Center: Boolean read FCenter write SetCenter;
    property Picture: TBitmap read GetBitmap write SetBitmap;
    property Stretch: Boolean read FStretch write SetStretch;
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
    property PopupMenu;
    property ShowHint;
    property Visible;
    property ZOrder;
    property OnMouseClick;
    property OnMouseDblClick;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnCanDrag;
    property OnDragDrop;
    property OnDragOver;
    property OnEndDrag;
    property OnStartDrag;
    property OnSetupShow;
  end;

  { A decorative 3-D line, box or frame. }
  TBevel = class(TControl)
  public
    FShape: TBevelShape;
    FStyle: TBevelStyle;
    procedure SetupComponent; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure Redraw(const Rect: TRect); override;
    procedure SetShape(Value: TBevelShape);
    procedure SetStyle(Value: TBevelStyle);
  published
    property Shape: TBevelShape read FShape write SetShape;
    property Style: TBevelStyle read FStyle write SetStyle;
    property OnCommand;
    property OnResize;
    property OnSetupShow;
    property Align;
    property Color;
    property PenColor;
    property Enabled;
    property Font;
    property ParentColor;
    property ParentPenColor;
    property ParentFont;
    property ParentShowHint;
    property ShowHint;
    property Visible;
    property ZOrder;
  end;

  { A container with an optional border, outer and inner bevels and a
    caption in its interior. }
  TPanel = class(TControl)
  public
    FBEVELINNER: TPanelBevel;
    FBEVELOUTER: TPanelBevel;
    FBEVELWIDTH: LongInt;
    FBORDERSTYLE: TPanelBorderStyle;
    FBORDERWIDTH: LongInt;
    FALIGNMENT: TAlignment;
    FINTERIOR: TRect;
    FOnClick: TNotifyEvent;
    procedure SetupComponent; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure Redraw(const Rect: TRect); override;
    procedure CMTextChanged(var Msg: TMessageRec); virtual CM_TEXTCHANGED;
    procedure PaintInterior(const R: TRect); virtual;
    procedure SetBevelInner(Value: TPanelBevel);
    procedure SetBevelOuter(Value: TPanelBevel);
    procedure SetBevelWidth(Value: LongInt);
    procedure SetBorderStyle(Value: TPanelBorderStyle);
    procedure SetBorderWidth(Value: LongInt);
    procedure SetAlignment(Value: TAlignment);
    property Interior: TRect read FINTERIOR;
  published
    property Alignment: TAlignment read FALIGNMENT write SetAlignment;
    property BevelInner: TPanelBevel read FBEVELINNER write SetBevelInner;
    property BevelOuter: TPanelBevel read FBEVELOUTER write SetBevelOuter;
    property BevelWidth: LongInt read FBEVELWIDTH write SetBevelWidth;
    property BorderStyle: TPanelBorderStyle read FBORDERSTYLE write SetBorderStyle;
    property BorderWidth: LongInt read FBORDERWIDTH write SetBorderWidth;
    property Caption;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
    property OnPaint;
    property OnCommand;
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
    property PopupMenu;
    property ShowHint;
    property TabOrder;
    property TabStop;
    property Visible;
    property ZOrder;
    property OnMouseClick;
    property OnMouseDblClick;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnCanDrag;
    property OnDragDrop;
    property OnDragOver;
    property OnEndDrag;
    property OnStartDrag;
    property OnEnter;
    property OnExit;
    property OnSetupShow;
  end;

procedure OffsetRect(var R: TRect; DX, DY: LongInt);
function RectInsideRect(const Inner, Outer: TRect): Boolean;
function TextWidth(Canvas: TCanvas; const Text: String): LongInt;
function TextHeight(Canvas: TCanvas; const Text: String): LongInt;
procedure FillBox(Canvas: TCanvas; const R: TRect);
procedure Draw3DFrame(Canvas: TCanvas; Control: TControl; var R: TRect; Style: LongInt);
procedure DrawFrame3D(Canvas: TCanvas; Control: TControl; var R: TRect; Light, Dark: TColor);
{ The mouse-down handling of the self-drawn controls: button 1 brings the
  control's form to the top and consumes the message. }
procedure SelfDrawnMouseDown(Control: TControl; Button: TMouseButton);
{ An image owned by Parent showing a copy of the program's bitmap
  resource ResourceId. }
function InsertImage(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt; ResourceId: LongWord): TImage;

implementation

const
  DRO_FILL = 1;
  StateNeedsChildren = $200;

{ ---- Rectangles and the canvas helpers ------------------------------------------------------ }

procedure OffsetRect(var R: TRect; DX, DY: LongInt);
begin
  R.Left := R.Left + DX;
  R.Right := R.Right + DX;
  R.Bottom := R.Bottom + DY;
  R.Top := R.Top + DY;
end;

function RectInsideRect(const Inner, Outer: TRect): Boolean;
begin
  Result := (Inner.Left > Outer.Left) and (Inner.Right < Outer.Right) and (Inner.Bottom > Outer.Bottom) and
    (Inner.Top < Outer.Top);
end;

function TextWidth(Canvas: TCanvas; const Text: String): LongInt;
var
  W, H: LongInt;
begin
  Canvas.GetTextExtent(Text, W, H);
  Result := W;
end;

function TextHeight(Canvas: TCanvas; const Text: String): LongInt;
var
  W, H: LongInt;
begin
  Canvas.GetTextExtent(Text, W, H);
  Result := H;
end;

procedure FillBox(Canvas: TCanvas; const R: TRect);
var
  P: POINTL;
begin
  P.x := R.Left;
  P.y := R.Bottom;
  GpiMove(Canvas.Handle, P);
  P.x := R.Right;
  P.y := R.Top;
  GpiBox(Canvas.Handle, DRO_FILL, P, 0, 0);
end;

function ParentColorOf(Control: TControl): TColor;
begin
  if Control.Parent <> nil then Result := Control.Parent.Color else Result := clBackGround;
end;

function ModernLook: Boolean;
begin
  Result := (Application = nil) or (Application.FSYSTEMLOOK >= 2);
end;

procedure Draw3DFrame(Canvas: TCanvas; Control: TControl; var R: TRect; Style: LongInt);
var
  C: TRect;
  SavedColor: TColor;
begin
  if (Control = nil) or (Style <> 1) then Exit;
  if ModernLook then begin
    Canvas.DrawShadowedBorder(R, $808080, $FFFFFF);
    InflateRect(R, -1, -1);
    Canvas.DrawShadowedBorder(R, $CCCCCC, $000000);
    InflateRect(R, -1, -1);
    Exit;
  end;
  SavedColor := Canvas.Pen.Color;
  C := R;
  C.Left := C.Left + 1;
  C.Top := C.Top - 1;
  Canvas.Pen.Color := clBtnHighlight;
  Canvas.DrawRectangle(C);
  OffsetRect(C, -1, 1);
  Canvas.Pen.Color := clWindowFrame;
  Canvas.DrawRectangle(C);
  Canvas.SetPixel(R.Left, R.Bottom, ParentColorOf(Control));
  Canvas.SetPixel(R.Right, R.Top, ParentColorOf(Control));
  Canvas.Pen.Color := SavedColor;
  InflateRect(R, -2, -2);
end;

procedure DrawFrame3D(Canvas: TCanvas; Control: TControl; var R: TRect; Light, Dark: TColor);
var
  C: TRect;
begin
  if Control = nil then Exit;
  C := R;
  C.Left := C.Left + 1;
  C.Top := C.Top - 1;
  Canvas.Pen.Color := Light;
  Canvas.DrawRectangle(C);
  OffsetRect(C, -1, 1);
  Canvas.Pen.Color := Dark;
  Canvas.DrawRectangle(C);
  Canvas.SetPixel(R.Left, R.Bottom, Control.Color);
  Canvas.SetPixel(R.Right, R.Top, Control.Color);
  InflateRect(R, -2, -2);
end;

procedure SelfDrawnMouseDown(Control: TControl; Button: TMouseButton);
var
  F: TForm;
begin
  if Button <> mbLeft then Exit;
  F := Control.GetParentForm;
  if F = nil then Exit;
  F.ToTop;
  Control.LastMsg.SetResult(0);
end;

{ ---- TImage ----------------------------------------------------------------------------------- }

const
  StateReadingForm = $4;
  StateSubObject = $40;

procedure TImage.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Image');
  Caption := GetName;
  Width := 50;
  Height := 50;
  ParentPenColor := False;
  ParentColor := True;
  TabStop := False;
  FZOrder := zoBottom;
  FNEEDBITMAP := True;
  FAutoSize := False;
  FStretch := True;
  FCenter := False;
end;

destructor TImage.Destroy;
begin
  FBITMAP.Free;
  FBITMAP := nil;
  inherited Destroy;
end;

function TImage.GetBitmap: TBitmap;
begin
  if FBITMAP = nil then begin
    FBITMAP := TBitmap.Create(nil);
    FBITMAP.FComponentState := FBITMAP.FComponentState or StateSubObject;
  end;
  Result := FBITMAP;
end;

{ The image keeps a copy; the caller keeps the bitmap it gave. }
procedure TImage.SetBitmap(Value: TBitmap);
var
  Old: TBitmap;
begin
  Old := FBITMAP;
  if Value = nil then FBITMAP := nil
  else begin
    FBITMAP := Value.Copy;
    FBITMAP.FComponentState := FBITMAP.FComponentState or StateSubObject;
  end;
  if (Old <> nil) and (Old <> Value) then Old.Free;
  if FAutoSize and (FBITMAP <> nil) and ((FComponentState and StateReadingForm) = 0) then
    SetWindowPos(Left, Bottom, FBITMAP.GetWidth, FBITMAP.GetHeight);
  if Handle <> 0 then Invalidate;
end;

procedure TImage.SetStretch(Value: Boolean);
begin
  FStretch := Value;
  Invalidate;
end;

procedure TImage.SetCenter(Value: Boolean);
begin
  FCenter := Value;
  Invalidate;
end;

const
  StateLoadedFromForm = $10;
  NoEditorAnswer = 3;

procedure TImage.AskForPicture;
var
  Obj: TObject;
  Answer: LongInt;
  Old: TBitmap;
begin
  FNEEDBITMAP := False;
  Old := GetBitmap;
  Obj := Old;
  Answer := CallClassPropertyEditor(@Obj);
  if Obj <> Old then Old.Free;
  if (Obj <> nil) and not (Obj is TBitmap) then Obj := nil;
  FBITMAP := TBitmap(Obj);
  if (Answer = NoEditorAnswer) or (FBITMAP = nil) or FBITMAP.Empty then begin
    FBITMAP.Free;
    FBITMAP := nil;
    Exit;
  end;
  FBITMAP.FComponentState := FBITMAP.FComponentState or StateSubObject;
  SetWindowPos(Left, Bottom, FBITMAP.GetWidth, FBITMAP.GetHeight);
end;

procedure TImage.SetupShow;
begin
  if GetDesigning and ((FComponentState and (StateLoadedFromForm or StateSubObject)) = 0) and FNEEDBITMAP and
    ((FBITMAP = nil) or FBITMAP.Empty) then AskForPicture;
  inherited SetupShow;
end;

procedure TImage.MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  inherited MouseDown(Button, Shift, X, Y);
  SelfDrawnMouseDown(Self, Button);
end;

{ The bitmap at its place, the rest of the control in its colour. }
procedure TImage.Redraw(const Rect: TRect);
var
  W, H, X, Y: LongInt;
begin
  if Canvas = nil then Exit;
  if (FBITMAP = nil) or FBITMAP.Empty then begin
    inherited Redraw(Rect);
    if GetDesigning then begin
      Canvas.DeleteClipRegion;
      Canvas.Pen.Color := clBlack;
      Canvas.DrawStringXY(4, 4, GetName);
      Canvas.DrawRectangle(Forms.Rect(1, 1, Width - 1, Height - 1));
    end;
    Exit;
  end;
  if FStretch then begin
    Canvas.DrawStretchedGraphic(0, 0, Width, Height, FBITMAP);
    Exit;
  end;
  W := FBITMAP.GetWidth;
  H := FBITMAP.GetHeight;
  X := 0;
  Y := 0;
  if FCenter and (W <= Width) and (H <= Height) then begin
    X := Width div 2 - W div 2;
    Y := Height div 2 - H div 2;
  end;
  Canvas.DrawGraphic(X, Y, FBITMAP);
  Canvas.ExcludeClipRect(Forms.Rect(X, Y, X + W - 1, Y + H - 1));
  inherited Redraw(Rect);
end;

procedure TImage.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if (ResourceName = 'rnPicture') and (Data <> nil) then GetBitmap.ReadUFDResource('rnBitmap', Data, DataLength)
  else inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

function TImage.WriteUFDResource(ResourceStream: TStream): Boolean;
begin
  Result := inherited WriteUFDResource(ResourceStream);
  if Result and (FBITMAP <> nil) then FBITMAP.WriteUFDResourceOwner(ResourceStream, 'rnPicture');
end;

function InsertImage(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt; ResourceId: LongWord): TImage;
var
  Image: TImage;
  B: TBitmap;
begin
  Image := TImage.Create(Parent);
  Image.SetWindowPos(ALeft, ABottom, AWidth, AHeight);
  B := TBitmap.Create(Parent);
  B.LoadFromResourceId(ResourceId);
  Image.SetBitmap(B);
  B.Free;
  Image.Parent := Parent;
  Result := Image;
end;

{ ---- TBevel ----------------------------------------------------------------------------------- }

procedure TBevel.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Bevel');
  Width := 100;
  Height := 100;
  ParentColor := True;
  ParentPenColor := True;
  TabStop := False;
  FZOrder := zoBottom;
  FShape := bsBox;
  FStyle := bsLowered;
  FComponentState := FComponentState or StateNeedsChildren;
end;

procedure TBevel.MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  inherited MouseDown(Button, Shift, X, Y);
  SelfDrawnMouseDown(Self, Button);
end;

procedure TBevel.SetShape(Value: TBevelShape);
begin
  FShape := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TBevel.SetStyle(Value: TBevelStyle);
begin
  FStyle := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TBevel.Redraw(const Rect: TRect);
var
  C: TRect;
  First, Second: TColor;
begin
  inherited Redraw(Rect);
  if Canvas = nil then Exit;
  C := ClientRect;
  if FStyle = bsRaised then begin
    First := $FFFFFF;
    Second := $808080;
  end else begin
    First := $808080;
    Second := $FFFFFF;
  end;
  case FShape of
    bsBottomLine: begin
      Canvas.Pen.Color := Second;
      Canvas.DrawLine(C.Left, C.Bottom, C.Right, C.Bottom);
      Canvas.Pen.Color := First;
      Canvas.DrawLine(C.Left, C.Bottom + 1, C.Right, C.Bottom + 1);
    end;
    bsBox: Canvas.DrawShadowedBorder(C, First, Second);
    bsFrame: DrawFrame3D(Canvas, Self, C, Second, First);
    bsLeftLine: begin
      Canvas.Pen.Color := First;
      Canvas.DrawLine(C.Left, C.Bottom, C.Left, C.Top);
      Canvas.Pen.Color := Second;
      Canvas.DrawLine(C.Left + 1, C.Bottom, C.Left + 1, C.Top);
    end;
    bsRightLine: begin
      Canvas.Pen.Color := Second;
      Canvas.DrawLine(C.Right, C.Bottom, C.Right, C.Top);
      Canvas.Pen.Color := First;
      Canvas.DrawLine(C.Right - 1, C.Bottom, C.Right - 1, C.Top);
    end;
    bsTopLine: begin
      Canvas.Pen.Color := First;
      Canvas.DrawLine(C.Left, C.Top, C.Right, C.Top);
      Canvas.Pen.Color := Second;
      Canvas.DrawLine(C.Left, C.Top - 1, C.Right, C.Top - 1);
    end;
    bsSunkenFrame: Draw3DFrame(Canvas, Self, C, 1);
  end;
end;

{ ---- TPanel ------------------------------------------------------------------------------------ }

procedure TPanel.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Panel');
  Caption := GetName;
  Width := 100;
  Height := 100;
  ParentColor := True;
  ParentPenColor := True;
  TabStop := False;
  FZOrder := zoBottom;
  FBEVELINNER := bvNone;
  FBEVELOUTER := bvRaised;
  FBEVELWIDTH := 1;
  FBORDERSTYLE := bsNone;
  FBORDERWIDTH := 0;
  FALIGNMENT := taCenter;
  FComponentState := FComponentState or StateNeedsChildren;
end;

procedure TPanel.MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  inherited MouseDown(Button, Shift, X, Y);
  SelfDrawnMouseDown(Self, Button);
end;

procedure TPanel.MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  if (Button = mbLeft) and Assigned(FOnClick) then FOnClick(Self);
  inherited MouseClick(Button, Shift, X, Y);
end;

procedure TPanel.SetBevelInner(Value: TPanelBevel);
begin
  FBEVELINNER := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TPanel.SetBevelOuter(Value: TPanelBevel);
begin
  FBEVELOUTER := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TPanel.SetBevelWidth(Value: LongInt);
begin
  if Value < 0 then Value := 0;
  FBEVELWIDTH := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TPanel.SetBorderStyle(Value: TPanelBorderStyle);
begin
  FBORDERSTYLE := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TPanel.SetBorderWidth(Value: LongInt);
begin
  if Value < 0 then Value := 0;
  FBORDERWIDTH := Value;
  if Handle <> 0 then Invalidate;
end;

procedure TPanel.SetAlignment(Value: TAlignment);
begin
  FALIGNMENT := Value;
  if Handle <> 0 then PaintInterior(ClientRect);
end;

procedure TPanel.CMTextChanged(var Msg: TMessageRec);
begin
  PaintInterior(ClientRect);
end;

procedure BevelColors(Bevel: TPanelBevel; var TopLeft, BottomRight: TColor);
begin
  if Bevel = bvRaised then begin
    TopLeft := clBtnHighlight;
    BottomRight := clBtnShadow;
  end else begin
    TopLeft := clBtnShadow;
    BottomRight := clBtnHighlight;
  end;
end;

{ A band of W pels along the edges of C: the left and top edges in A, the
  right and bottom edges in B. }
procedure DrawBevelBand(Canvas: TCanvas; const C: TRect; W: LongInt; A, B: TColor);
var
  P: array[0..5] of TPoint;
  D: LongInt;
begin
  if W = 1 then begin
    Canvas.DrawShadowedBorder(C, A, B);
    Exit;
  end;
  D := W - 1;
  P[0] := Point(C.Left, C.Bottom);
  P[1] := Point(C.Left, C.Top);
  P[2] := Point(C.Right, C.Top);
  P[3] := Point(C.Right - D, C.Top - D);
  P[4] := Point(C.Left + D, C.Top - D);
  P[5] := Point(C.Left + D, C.Bottom + D);
  Canvas.Pen.Color := A;
  Canvas.Brush.Color := A;
  Canvas.DrawPolygon(P);
  P[0] := Point(C.Left, C.Bottom);
  P[1] := Point(C.Right, C.Bottom);
  P[2] := Point(C.Right, C.Top);
  P[3] := Point(C.Right - D, C.Top - D);
  P[4] := Point(C.Right - D, C.Bottom + D);
  P[5] := Point(C.Left + D, C.Bottom + D);
  Canvas.Pen.Color := B;
  Canvas.Brush.Color := B;
  Canvas.DrawPolygon(P);
end;

procedure TPanel.Redraw(const Rect: TRect);
var
  C: TRect;
  OuterA, OuterB, InnerA, InnerB: TColor;
  I: LongInt;
begin
  if Canvas = nil then Exit;
  BevelColors(FBEVELOUTER, OuterA, OuterB);
  BevelColors(FBEVELINNER, InnerA, InnerB);
  C := ClientRect;
  Draw3DFrame(Canvas, Self, C, Ord(FBORDERSTYLE));
  if (FBEVELOUTER <> bvNone) and (FBEVELWIDTH > 0) then begin
    DrawBevelBand(Canvas, C, FBEVELWIDTH, OuterA, OuterB);
    InflateRect(C, -FBEVELWIDTH, -FBEVELWIDTH);
  end;
  if FBORDERWIDTH > 0 then begin
    for I := 1 to FBORDERWIDTH do begin
      Canvas.DrawShadowedBorder(C, Color, Color);
      InflateRect(C, -1, -1);
    end;
  end;
  if (FBEVELINNER <> bvNone) and (FBEVELWIDTH > 0) then begin
    DrawBevelBand(Canvas, C, FBEVELWIDTH, InnerA, InnerB);
    InflateRect(C, -FBEVELWIDTH, -FBEVELWIDTH);
  end;
  FINTERIOR := C;
  PaintInterior(C);
end;

procedure TPanel.PaintInterior(const R: TRect);
var
  Text: String;
  W, H, X: LongInt;
begin
  if Canvas = nil then Exit;
  Canvas.FillArea(FINTERIOR, Color);
  Canvas.SetClipRect(FINTERIOR);
  Text := Caption;
  if Text <> '' then begin
    Canvas.GetTextExtent(Text, W, H);
    Canvas.Pen.Color := PenColor;
    Canvas.Brush.Color := Color;
    case FALIGNMENT of
      taLeftJustify: X := FINTERIOR.Left + 1;
      taRightJustify: X := FINTERIOR.Right - W;
    else
      X := (Width - W) div 2;
    end;
    Canvas.DrawStringXY(X, (Height - H) div 2, Text);
  end;
  Canvas.DeleteClipRegion;
end;

initialization
  RegisterClasses([TImage, TBevel, TPanel]);
end.
