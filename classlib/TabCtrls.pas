{ Unit TabCtrls: the tab set (a row of tabs the control draws along its
  top or bottom edge, chosen with the mouse, the cursor keys, Enter, the
  space bar or a mnemonic, scrolled with two arrow buttons when tabs are
  hidden) and the notebook (a stack of pages, one visible at a time,
  offered as a string list of their captions).

  What this unit decides itself:
  - A click beside the tabs selects nothing (the position under the
    pointer is only used when it names a tab).
  - PageIndex keeps naming the page it named when pages are inserted,
    deleted or moved before the switch that follows; deleting the
    current page makes page 0 current and visible; deleting the last
    page or clearing the pages leaves PageIndex -1, never an index that
    names a freed page.
  - The two scroll buttons are small self-drawn controls of this unit.
  - The area beside the tabs is filled in the control's colour (a dither
    pattern needs a pattern brush the canvas does not offer). }
unit TabCtrls;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls;

type
  TTabChangeEvent = procedure(Sender: TObject; NewTab: LongInt; var AllowChange: Boolean) of object;
  TMeasureTabEvent = procedure(Sender: TObject; Index: LongInt; var TabWidth: LongInt) of object;
  TDrawTabEvent = procedure(Sender: TObject; TabCanvas: TCanvas; R: TRect; Index: LongInt; Selected: Boolean)
    of object;

  TTabSet = class;

  { An arrow button of the tab set. }
  TTabSetScroller = class(TControl)
  public
    FLeftArrow: Boolean;
    FOnClick: TNotifyEvent;
    procedure SetupComponent; override;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure Redraw(const Rect: TRect); override;
  end;

  TTabSet = class(TControl)
  public
    FTabs: TStringList;
    FTabPositions: TList;
    FTabStyle: LongInt;
    FTabIndex: LongInt;
    FTabHeight: LongInt;
    FFirstIndex: LongInt;
    FAutoScroll: Boolean;
    FAlignment: LongInt;
    FSelectedColor: TColor;
    FUnselectedColor: TColor;
    FDitherBackground: Boolean;
    FStartMargin, FEndMargin: LongInt;
    FVisibleTabs: LongInt;
    FLeftScroller, FRightScroller: TTabSetScroller;
    FFocusIndex: LongInt;
    FOnClick: TNotifyEvent;
    FOnChange: TTabChangeEvent;
    FOnMeasureTab: TMeasureTabEvent;
    FOnDrawTab: TDrawTabEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure CharEvent(var Key: Char; RepeatCount: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure Resize; override;
    procedure SetFocus; override;
    procedure KillFocus; override;
    procedure SetupShow; override;
    procedure FontChange; override;
    procedure Redraw(const Rect: TRect); override;
    function Change(NewIndex: LongInt): Boolean; virtual;
    function GetTabColor(Index: LongInt): TColor; virtual;
    procedure MeasureTab(Index: LongInt; var TabWidth: LongInt); virtual;
    procedure DrawTab(TabCanvas: TCanvas; R: TRect; Index: LongInt; Selected: Boolean); virtual;
    procedure PaintTopTabs; virtual;
    procedure PaintBottomTabs; virtual;
    procedure TabsChanged(Sender: TObject);
    procedure LayoutTabs;
    procedure UpdateScroller;
    procedure UpdateScrollButtons;
    procedure ScrollClick(Sender: TObject);
    procedure Click;
    function TabAtPoint(const P: TPoint): LongInt;
    procedure GetTabRect(Position: LongInt; var R: TRect);
    function TabLeft(Position: LongInt): LongInt;
    function TabWidth(Position: LongInt): LongInt;
    procedure SetTabIndex(Value: LongInt);
    procedure SetFirstIndex(Value: LongInt);
    procedure SetTabs(Value: TStrings);
    procedure SetTabStyle(Value: LongInt);
    procedure SetStartMargin(Value: LongInt);
    procedure SetEndMargin(Value: LongInt);
    procedure SetSelectedColor(Value: TColor);
    procedure SetUnselectedColor(Value: TColor);
    procedure SetDitherBackground(Value: Boolean);
    procedure SetTabHeight(Value: LongInt);
    procedure SetAutoScroll(Value: Boolean);
    procedure SetAlignment(Value: LongInt);
    function GetTabs: TStrings;
    property VisibleTabs: LongInt read FVisibleTabs;
    property FocusIndex: LongInt read FFocusIndex;
    property Alignment: LongInt read FAlignment write SetAlignment;
  published
    property AutoScroll: Boolean read FAutoScroll write SetAutoScroll;
    property DitherBackground: Boolean read FDitherBackground write SetDitherBackground;
    property EndMargin: LongInt read FEndMargin write SetEndMargin;
    property FirstIndex: LongInt read FFirstIndex write SetFirstIndex;
    property SelectedColor: TColor read FSelectedColor write SetSelectedColor;
    property StartMargin: LongInt read FStartMargin write SetStartMargin;
    property TabHeight: LongInt read FTabHeight write SetTabHeight;
    property TabIndex: LongInt read FTabIndex write SetTabIndex;
    property Tabs: TStrings read GetTabs write SetTabs;
    property TabStyle: LongInt read FTabStyle write SetTabStyle;
    property UnselectedColor: TColor read FUnselectedColor write SetUnselectedColor;
    property OnChange: TTabChangeEvent read FOnChange write FOnChange;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
    property OnDrawTab: TDrawTabEvent read FOnDrawTab write FOnDrawTab;
    property OnMeasureTab: TMeasureTabEvent read FOnMeasureTab write FOnMeasureTab;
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

  TNoteBook = class;

  TPage = class(TControl)
  public
    procedure SetupComponent; override;
    procedure LoadedFromUFD(Parent: TComponent); override;
    procedure ToTop; override;
  published
    property Caption;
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
    property OnCanDrag;
    property OnDragDrop;
    property OnDragOver;
    property OnEndDrag;
    property OnEnter;
    property OnExit;
    property OnMouseClick;
    property OnMouseDblClick;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnSetupShow;
    property OnStartDrag;
  end;

  { The notebook's pages as a list of their captions. }
  TPageAccess = class(TStrings)
  public
    FPageList: TList;
    FNotebook: TNoteBook;
    FOnChange: TNotifyEvent;
    function Get(Index: LongInt): String; override;
    function GetCount: LongInt; override;
    function GetObject(Index: LongInt): TObject; override;
    procedure Put(Index: LongInt; const S: String); override;
    procedure Clear; override;
    procedure Delete(Index: LongInt); override;
    procedure Insert(Index: LongInt; const S: String); override;
    procedure Move(CurIndex, NewIndex: LongInt); override;
    procedure Changed;
  end;

  TNoteBook = class(TControl)
  public
    FPageList: TList;
    FAccess: TPageAccess;
    FPageIndex: LongInt;
    FOnPageChanged: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure LoadingFromUFD(Parent: TComponent); override;
{$IFDEF OLDBUILD}
    function GetChildren(Proc: TGetChildProc): LongInt; override;
{$ELSE}
    procedure GetChildren(Proc: TGetChildProc); override;
{$ENDIF}
    procedure SetupShow; override;
    procedure SetPageIndex(Value: LongInt);
    function GetActivePage: String;
    procedure SetActivePage(const S: String);
    procedure SetPages(Value: TStrings);
    function GetPages: TStrings;
    function GetPage(Index: LongInt): TPage;
    property Page[Index: LongInt]: TPage read GetPage;
  published
    property ActivePage: String read GetActivePage write SetActivePage stored False;
    property PageIndex: LongInt read FPageIndex write SetPageIndex;
    property Pages: TStrings read GetPages write SetPages;
    property OnPageChanged: TNotifyEvent read FOnPageChanged write FOnPageChanged;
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
    property OnCanDrag;
    property OnDragDrop;
    property OnDragOver;
    property OnEndDrag;
    property OnEnter;
    property OnExit;
    property OnMouseClick;
    property OnMouseDblClick;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnSetupShow;
    property OnStartDrag;
  end;

implementation

const
  StateReading = $4;
  StateSubComponent = $40;
  StateHoldsChildren = $200;
  TabSlant = 9;
  kbEnter = $108;
  kbPadEnter = $11E;

var
  PageClassRegistered: Boolean;

{ ---- Helpers ---------------------------------------------------------------------------------- }

function IsReading(C: TComponent): Boolean;
begin
  Result := (C.FComponentState and StateReading) <> 0;
end;

function UpperChar(C: Char): Char;
begin
  if C in ['a'..'z'] then Result := Chr(Ord(C) - 32) else Result := C;
end;

{ The character after the caption's "~" (not the last character), #0
  without one. }
function MnemonicOf(const Caption: String): Char;
var
  I: LongInt;
begin
  Result := #0;
  for I := 1 to Length(Caption) - 1 do
    if Caption[I] = '~' then begin
      Result := Caption[I + 1];
      Exit;
    end;
end;

function StripTilde(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(S) - 1 do
    if S[I] = '~' then begin
      System.Delete(Result, I, 1);
      Exit;
    end;
end;

{ ---- TTabSetScroller -------------------------------------------------------------------------- }

procedure TTabSetScroller.SetupComponent;
begin
  inherited SetupComponent;
  SetName('TabSetScroller');
  TabStop := False;
  SetColor(clBtnFace);
  FComponentState := FComponentState or StateSubComponent;
end;

procedure TTabSetScroller.MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  if (Button = mbLeft) and Enabled and Assigned(FOnClick) then FOnClick(Self);
  inherited MouseClick(Button, Shift, X, Y);
end;

procedure TTabSetScroller.Redraw(const Rect: TRect);
var
  P: array[0..2] of TPoint;
  X, Y: LongInt;
begin
  inherited Redraw(Rect);
  if Canvas = nil then Exit;
  Canvas.Pen.Color := clBlack;
  Canvas.DrawRectangle(ClientRect);
  X := 7;
  Y := 5;
  if FLeftArrow then begin
    P[0] := Point(X - 3, Y);
    P[1] := Point(X + 1, Y - 4);
    P[2] := Point(X + 1, Y + 4);
  end else begin
    P[0] := Point(X + 2, Y);
    P[1] := Point(X - 2, Y - 4);
    P[2] := Point(X - 2, Y + 4);
  end;
  if Enabled then Canvas.Pen.Color := clBlack else Canvas.Pen.Color := $808080;
  Canvas.Brush.Color := Canvas.Pen.Color;
  Canvas.DrawPolygon(P);
end;

{ ---- TTabSet: set-up and the tab list --------------------------------------------------------- }

procedure TTabSet.SetupComponent;
begin
  inherited SetupComponent;
  SetName('TabSet');
  Width := 185;
  Height := 25;
  ParentPenColor := True;
  ParentColor := False;
  SetColor(clDlgWindow);
  TabStop := False;
  FTabs := TStringList.Create;
  FTabs.OnChange := TabsChanged;
  FTabPositions := TList.Create;
  FTabStyle := 0;
  FTabIndex := -1;
  FTabHeight := 20;
  FFirstIndex := 0;
  FAutoScroll := True;
  FAlignment := 0;
  FSelectedColor := clDlgWindow;
  FUnselectedColor := clWindow;
  FDitherBackground := True;
  FStartMargin := 5;
  FEndMargin := 5;
  FFocusIndex := -1;
end;

destructor TTabSet.Destroy;
begin
  if FTabs <> nil then FTabs.OnChange := nil;
  FTabs.Free;
  FTabs := nil;
  FTabPositions.Free;
  FTabPositions := nil;
  inherited Destroy;
end;

procedure TTabSet.TabsChanged(Sender: TObject);
begin
  LayoutTabs;
  Invalidate;
end;

function TTabSet.GetTabs: TStrings;
begin
  Result := FTabs;
end;

procedure TTabSet.SetTabs(Value: TStrings);
begin
  if Value <> FTabs then FTabs.Assign(Value);
end;

procedure TTabSet.SetupShow;
begin
  inherited SetupShow;
  LayoutTabs;
end;

procedure TTabSet.Resize;
begin
  inherited Resize;
  LayoutTabs;
end;

procedure TTabSet.FontChange;
begin
  LayoutTabs;
  inherited FontChange;
end;

procedure TTabSet.SetFocus;
begin
  inherited SetFocus;
  Invalidate;
end;

procedure TTabSet.KillFocus;
begin
  inherited KillFocus;
  Invalidate;
end;

function TTabSet.Change(NewIndex: LongInt): Boolean;
var
  Allow: Boolean;
begin
  Allow := True;
  if Assigned(FOnChange) then FOnChange(Self, NewIndex, Allow);
  Result := Allow;
end;

function TTabSet.GetTabColor(Index: LongInt): TColor;
begin
  if Index = FTabIndex then Result := FSelectedColor else Result := FUnselectedColor;
end;

procedure TTabSet.MeasureTab(Index: LongInt; var TabWidth: LongInt);
begin
  if Assigned(FOnMeasureTab) then FOnMeasureTab(Self, Index, TabWidth);
end;

procedure TTabSet.DrawTab(TabCanvas: TCanvas; R: TRect; Index: LongInt; Selected: Boolean);
begin
  if Assigned(FOnDrawTab) then FOnDrawTab(Self, TabCanvas, R, Index, Selected);
end;

procedure TTabSet.Click;
begin
  if Assigned(FOnClick) then FOnClick(Self);
end;

{ ---- Layout ------------------------------------------------------------------------------------- }

function TTabSet.TabLeft(Position: LongInt): LongInt;
begin
  Result := LongInt(LongWord(FTabPositions.Get(Position)) shr 16);
end;

function TTabSet.TabWidth(Position: LongInt): LongInt;
begin
  Result := LongInt(LongWord(FTabPositions.Get(Position)) and $FFFF);
end;

procedure TTabSet.LayoutTabs;
var
  X, Limit, I, W, H: LongInt;
begin
  if Canvas = nil then Exit;
  FTabPositions.Clear;
  FVisibleTabs := 0;
  X := FStartMargin + TabSlant;
  Limit := Width - FEndMargin;
  I := FFirstIndex;
  while (I < FTabs.Count) and (X < Limit) do begin
    Canvas.GetTextExtent(StripTilde(FTabs.Strings[I]), W, H);
    if FTabStyle = 1 then MeasureTab(I, W);
    FTabPositions.Add(Pointer((LongWord(X) shl 16) or (LongWord(W) and $FFFF)));
    X := X + W + TabSlant;
    if X <= Limit then begin
      Inc(I);
      Inc(FVisibleTabs);
    end else FTabPositions.Delete(FTabPositions.Count - 1);
  end;
  UpdateScroller;
end;

function NewScroller(T: TTabSet; Left: Boolean; X: LongInt): TTabSetScroller;
var
  S: TTabSetScroller;
begin
  S := TTabSetScroller.Create(T);
  S.FLeftArrow := Left;
  S.SetWindowPos(X, 3, 11, 15);
  S.FOnClick := T.ScrollClick;
  S.Parent := T;
  Result := S;
end;

procedure TTabSet.UpdateScroller;
begin
  if FAutoScroll and (FVisibleTabs < FTabs.Count) then begin
    if FLeftScroller = nil then FLeftScroller := NewScroller(Self, True, Width - 22);
    if FRightScroller = nil then FRightScroller := NewScroller(Self, False, Width - 12);
    UpdateScrollButtons;
  end else begin
    FLeftScroller.Free;
    FLeftScroller := nil;
    FRightScroller.Free;
    FRightScroller := nil;
  end;
end;

procedure TTabSet.UpdateScrollButtons;
begin
  if FLeftScroller <> nil then begin
    FLeftScroller.Enabled := FFirstIndex > 0;
    FLeftScroller.Show;
  end;
  if FRightScroller <> nil then begin
    FRightScroller.Enabled := FFirstIndex + FVisibleTabs < FTabs.Count;
    FRightScroller.Show;
  end;
end;

procedure TTabSet.ScrollClick(Sender: TObject);
begin
  if Sender = FLeftScroller then SetFirstIndex(FFirstIndex - 1)
  else SetFirstIndex(FFirstIndex + 1);
end;

function TTabSet.TabAtPoint(const P: TPoint): LongInt;
var
  I: LongInt;
  C: TRect;
begin
  Result := -1;
  C := ClientRect;
  if (P.X < C.Left) or (P.X > C.Right) or (P.Y < C.Bottom) or (P.Y > C.Top) then Exit;
  for I := 0 to FTabPositions.Count - 1 do
    if (P.X >= TabLeft(I)) and (P.X <= TabLeft(I) + TabWidth(I)) then begin
      Result := I;
      Exit;
    end;
end;

function TabRowHeight(T: TTabSet): LongInt;
var
  W, H: LongInt;
begin
  if T.FTabStyle = 1 then Result := T.FTabHeight
  else if T.Canvas = nil then Result := 16
  else begin
    T.Canvas.GetTextExtent('M', W, H);
    Result := H;
  end;
end;

procedure TTabSet.GetTabRect(Position: LongInt; var R: TRect);
var
  H: LongInt;
begin
  R := Rect(0, 0, 0, 0);
  if (Position < 0) or (Position >= FTabPositions.Count) then Exit;
  H := TabRowHeight(Self);
  R.Left := TabLeft(Position) - 4;
  R.Right := TabLeft(Position) + TabWidth(Position) + 4;
  if FAlignment = 0 then begin
    R.Bottom := Height - 2 - H - 2;
    R.Top := Height - 2;
  end else begin
    R.Bottom := 0;
    R.Top := H + 4;
  end;
end;

{ ---- Selection and input ------------------------------------------------------------------------- }

procedure TTabSet.SetTabIndex(Value: LongInt);
begin
  FFocusIndex := Value;
  if IsReading(Self) then begin
    FTabIndex := Value;
    Exit;
  end;
  if (Value < 0) or (Value >= FTabs.Count) or (Value = FTabIndex) then Exit;
  if not Change(Value) then Exit;
  FTabIndex := Value;
  LayoutTabs;
  Invalidate;
  Click;
end;

procedure TTabSet.SetFirstIndex(Value: LongInt);
begin
  if IsReading(Self) then begin
    FFirstIndex := Value;
    Exit;
  end;
  if (Value < 0) or (Value >= FTabs.Count) or (Value = FFirstIndex) then Exit;
  FFirstIndex := Value;
  LayoutTabs;
  Invalidate;
end;

{ Brings tab Index into the visible row. }
procedure ScrollIntoView(T: TTabSet; Index: LongInt);
var
  Guard: LongInt;
begin
  if Index < T.FFirstIndex then begin
    T.SetFirstIndex(Index);
    Exit;
  end;
  Guard := 0;
  while (Index >= T.FFirstIndex + T.FVisibleTabs) and (T.FFirstIndex < Index) and (Guard < 10000) do begin
    T.SetFirstIndex(T.FFirstIndex + 1);
    Inc(Guard);
  end;
end;

procedure TTabSet.MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
var
  Position: LongInt;
  R: TRect;
begin
  inherited MouseDown(Button, Shift, X, Y);
  if Button <> mbLeft then Exit;
  Position := TabAtPoint(Point(X, Y));
  if Position < 0 then Exit;
  GetTabRect(Position, R);
  if (X < R.Left) or (X > R.Right) or (Y < R.Bottom) or (Y > R.Top) then Exit;
  if TabStop and (Position + FFirstIndex = FTabIndex) then Focus;
  SetTabIndex(Position + FFirstIndex);
end;

procedure TTabSet.ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt);
begin
  if not TabStop then begin
    inherited ScanEvent(KeyCode, RepeatCount);
    Exit;
  end;
  case KeyCode of
    kbCLeft: begin
      if FFocusIndex > 0 then begin
        Dec(FFocusIndex);
        if FFocusIndex < FFirstIndex then SetFirstIndex(FFocusIndex);
        Invalidate;
      end;
      KeyCode := 0;
    end;
    kbCRight: begin
      if FFocusIndex < FTabs.Count - 1 then begin
        Inc(FFocusIndex);
        ScrollIntoView(Self, FFocusIndex);
        Invalidate;
      end;
      KeyCode := 0;
    end;
    kbEnter, kbPadEnter: begin
      if FFocusIndex <> FTabIndex then SetTabIndex(FFocusIndex);
      KeyCode := 0;
    end;
  else
    inherited ScanEvent(KeyCode, RepeatCount);
  end;
end;

procedure TTabSet.CharEvent(var Key: Char; RepeatCount: LongInt);
var
  I: LongInt;
  M: Char;
begin
  if Key = ' ' then begin
    if FFocusIndex <> FTabIndex then SetTabIndex(FFocusIndex);
    Key := #0;
    Exit;
  end;
  for I := 0 to FTabs.Count - 1 do begin
    M := MnemonicOf(FTabs.Strings[I]);
    if (M <> #0) and (UpperChar(M) = UpperChar(Key)) then begin
      SetTabIndex(I);
      ScrollIntoView(Self, I);
      Key := #0;
      Exit;
    end;
  end;
  inherited CharEvent(Key, RepeatCount);
end;

{ ---- Painting ------------------------------------------------------------------------------------- }

{ One tab on the base line Base of height H, its sides slanting outward;
  Up: the tab stands above the line (top edge alignment). }
procedure PaintTab(T: TTabSet; Position, Base, H: LongInt; Up: Boolean);
var
  L, W, Index, Tip: LongInt;
  P: array[0..3] of TPoint;
  R: TRect;
  Selected: Boolean;
begin
  L := T.TabLeft(Position);
  W := T.TabWidth(Position);
  Index := Position + T.FFirstIndex;
  Selected := Index = T.FTabIndex;
  if Up then Tip := Base + H + 2 else Tip := Base - H - 2;
  P[0] := Point(L - TabSlant, Base);
  P[1] := Point(L - 2, Tip);
  P[2] := Point(L + W + 2, Tip);
  P[3] := Point(L + W + TabSlant, Base);
  T.Canvas.Pen.Color := T.GetTabColor(Index);
  T.Canvas.Brush.Color := T.GetTabColor(Index);
  T.Canvas.DrawPolygon(P);
  T.Canvas.Pen.Color := T.PenColor;
  T.Canvas.DrawLine(P[0].X, P[0].Y, P[1].X, P[1].Y);
  T.Canvas.Pen.Color := clBtnHighlight;
  T.Canvas.DrawLine(P[1].X, P[1].Y, P[2].X, P[2].Y);
  T.Canvas.Pen.Color := clBtnShadow;
  T.Canvas.DrawLine(P[2].X, P[2].Y, P[3].X, P[3].Y);
  if Selected then begin
    T.Canvas.Pen.Color := T.GetTabColor(Index);
    T.Canvas.DrawLine(P[0].X + 1, Base, P[3].X - 1, Base);
  end;
  if T.FTabStyle = 1 then begin
    T.GetTabRect(Position, R);
    T.DrawTab(T.Canvas, R, Index, Selected);
  end else begin
    T.Canvas.Pen.Color := T.PenColor;
    T.Canvas.Brush.Mode := bmTransparent;
    if Up then T.Canvas.DrawMnemoStringXY(L, Base + 2, T.FTabs.Strings[Index])
    else T.Canvas.DrawMnemoStringXY(L, Base - H - 1, T.FTabs.Strings[Index]);
  end;
end;

procedure PaintTabRow(T: TTabSet; Up: Boolean);
var
  H, Base, I, Sel: LongInt;
  C: TRect;
begin
  if T.Canvas = nil then Exit;
  H := TabRowHeight(T);
  C := T.ClientRect;
  T.Canvas.FillArea(C, T.Color);
  if Up then Base := T.Height - 2 - H - 2 else Base := H + 4;
  T.Canvas.Pen.Color := T.PenColor;
  T.Canvas.DrawLine(C.Left, Base, C.Right, Base);
  Sel := -1;
  for I := T.FTabPositions.Count - 1 downto 0 do
    if I + T.FFirstIndex = T.FTabIndex then Sel := I
    else PaintTab(T, I, Base, H, Up);
  if Sel >= 0 then PaintTab(T, Sel, Base, H, Up);
end;

procedure TTabSet.PaintTopTabs;
begin
  PaintTabRow(Self, True);
end;

procedure TTabSet.PaintBottomTabs;
begin
  PaintTabRow(Self, False);
end;

procedure TTabSet.Redraw(const Rect: TRect);
begin
  if FAlignment = 0 then PaintTopTabs else PaintBottomTabs;
end;

{ ---- The other writers ------------------------------------------------------------------------------ }

procedure TTabSet.SetTabStyle(Value: LongInt);
begin
  if Value = FTabStyle then Exit;
  FTabStyle := Value;
  LayoutTabs;
  Invalidate;
end;

procedure TTabSet.SetStartMargin(Value: LongInt);
begin
  if Value = FStartMargin then Exit;
  FStartMargin := Value;
  LayoutTabs;
  Invalidate;
end;

procedure TTabSet.SetEndMargin(Value: LongInt);
begin
  if Value = FEndMargin then Exit;
  FEndMargin := Value;
  LayoutTabs;
  Invalidate;
end;

procedure TTabSet.SetSelectedColor(Value: TColor);
begin
  if Value = FSelectedColor then Exit;
  FSelectedColor := Value;
  Invalidate;
end;

procedure TTabSet.SetUnselectedColor(Value: TColor);
begin
  if Value = FUnselectedColor then Exit;
  FUnselectedColor := Value;
  Invalidate;
end;

procedure TTabSet.SetDitherBackground(Value: Boolean);
begin
  if Value = FDitherBackground then Exit;
  FDitherBackground := Value;
  Invalidate;
end;

procedure TTabSet.SetTabHeight(Value: LongInt);
begin
  if Value = FTabHeight then Exit;
  FTabHeight := Value;
  if FTabStyle = 1 then Invalidate;
end;

procedure TTabSet.SetAutoScroll(Value: Boolean);
begin
  if Value = FAutoScroll then Exit;
  FAutoScroll := Value;
  UpdateScroller;
  Invalidate;
end;

procedure TTabSet.SetAlignment(Value: LongInt);
begin
  if Value = FAlignment then Exit;
  FAlignment := Value;
  LayoutTabs;
  UpdateScroller;
  Invalidate;
end;

function TTabSet.WriteUFDResource(ResourceStream: TStream): Boolean;
var
  P: PChar;
begin
  Result := inherited WriteUFDResource(ResourceStream);
  if not Result then Exit;
  P := FTabs.GetText;
  if P = nil then Exit;
  if (P^ <> #0) and (ResourceStream is TUFDResourceStream) then
    Result := TUFDResourceStream(ResourceStream).WriteUFDResourceData('rnTabs', P, StrLen(P) + 1);
  StrDispose(P);
end;

procedure TTabSet.ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt);
begin
  if ResourceName = 'rnTabs' then FTabs.SetText(Data)
  else inherited ReadUFDResource(ResourceName, Data, DataLength);
end;

{ ---- TPage ----------------------------------------------------------------------------------------- }

procedure TPage.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Page');
  FZOrder := zoNone;
  Align := alClient;
  ParentFont := True;
  ParentPenColor := True;
  ParentColor := True;
  FShowHint := False;
  ParentShowHint := True;
  TabStop := False;
  FVisible := False;
  FComponentState := FComponentState or StateSubComponent or StateHoldsChildren;
end;

procedure TPage.LoadedFromUFD(Parent: TComponent);
var
  N: TNoteBook;
begin
  inherited LoadedFromUFD(Parent);
  if not (Parent is TNoteBook) then Exit;
  N := TNoteBook(Parent);
  N.FPageList.Add(Self);
  if FOwner <> nil then FOwner.RemoveComponent(Self);
  N.InsertComponent(Self);
end;

procedure TPage.ToTop;
var
  N: TNoteBook;
  I: LongInt;
begin
  if (Parent <> nil) and (Parent is TNoteBook) then begin
    N := TNoteBook(Parent);
    I := N.FPageList.IndexOf(Self);
    if (I >= 0) and (I <> N.FPageIndex) then N.SetPageIndex(I);
  end;
  inherited ToTop;
end;

{ ---- TPageAccess ------------------------------------------------------------------------------------- }

procedure TPageAccess.Changed;
begin
  if Assigned(FOnChange) then FOnChange(Self);
end;

function TPageAccess.GetCount: LongInt;
begin
  Result := FPageList.Count;
end;

function TPageAccess.Get(Index: LongInt): String;
var
  P: TPage;
begin
  P := TPage(FPageList.Get(Index));
  Result := P.Caption;
end;

function TPageAccess.GetObject(Index: LongInt): TObject;
begin
  Result := TObject(FPageList.Get(Index));
end;

{ The caption is the part before "|"; the hint the text without its "~". }
procedure SetPageText(P: TPage; const S: String);
var
  Bar: LongInt;
begin
  Bar := Pos('|', S);
  if Bar > 0 then P.Caption := Copy(S, 1, Bar - 1) else P.Caption := S;
  P.Hint := StripTilde(S);
  P.ShowHint := False;
end;

procedure TPageAccess.Put(Index: LongInt; const S: String);
var
  P: TPage;
begin
  P := TPage(FPageList.Get(Index));
  SetPageText(P, S);
  Changed;
end;

{ The notebook's index of the page object Current (-1 for nil or a page
  no longer listed). }
function IndexOfPage(N: TNoteBook; Current: Pointer): LongInt;
begin
  if Current = nil then Result := -1 else Result := N.FPageList.IndexOf(Current);
end;

function CurrentPage(N: TNoteBook): Pointer;
begin
  if (N.FPageIndex >= 0) and (N.FPageIndex < N.FPageList.Count) then Result := N.FPageList.Get(N.FPageIndex)
  else Result := nil;
end;

{ The index keeps naming the page it named before the list changed, so
  that the switch hides the right one. }
procedure TPageAccess.Insert(Index: LongInt; const S: String);
var
  P: TPage;
  Current: Pointer;
begin
  Current := CurrentPage(FNotebook);
  P := TPage.Create(FNotebook);
  P.Parent := FNotebook;
  SetPageText(P, S);
  FPageList.Insert(Index, P);
  FNotebook.FPageIndex := IndexOfPage(FNotebook, Current);
  FNotebook.SetPageIndex(Index);
  Changed;
end;

procedure TPageAccess.Delete(Index: LongInt);
var
  P: TPage;
  Current: Pointer;
begin
  P := TPage(FPageList.Get(Index));
  Current := CurrentPage(FNotebook);
  if Current = Pointer(P) then Current := nil;
  FPageList.Delete(Index);
  P.Free;
  FNotebook.FPageIndex := IndexOfPage(FNotebook, Current);
  FNotebook.SetPageIndex(0);
  Changed;
end;

procedure TPageAccess.Clear;
var
  P: TPage;
begin
  while FPageList.Count > 0 do begin
    P := TPage(FPageList.Get(FPageList.Count - 1));
    FPageList.Delete(FPageList.Count - 1);
    P.Free;
  end;
  FNotebook.FPageIndex := -1;
  Changed;
end;

procedure TPageAccess.Move(CurIndex, NewIndex: LongInt);
var
  A, Current: Pointer;
begin
  if CurIndex = NewIndex then Exit;
  Current := CurrentPage(FNotebook);
  A := FPageList.Get(CurIndex);
  FPageList.Put(CurIndex, FPageList.Get(NewIndex));
  FPageList.Put(NewIndex, A);
  FNotebook.FPageIndex := IndexOfPage(FNotebook, Current);
  Changed;
end;

{ ---- TNoteBook ---------------------------------------------------------------------------------------- }

procedure TNoteBook.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Notebook');
  FPageList := TList.Create;
  FAccess := TPageAccess.Create;
  FAccess.FPageList := FPageList;
  FAccess.FNotebook := Self;
  FPageIndex := -1;
  Width := 200;
  Height := 200;
  ParentPenColor := True;
  ParentColor := True;
  FAccess.Add('Default');
  SetPageIndex(0);
  if not PageClassRegistered then begin
    RegisterClasses([TPage]);
    PageClassRegistered := True;
  end;
end;

destructor TNoteBook.Destroy;
begin
  FPageList.Free;
  FPageList := nil;
  FAccess.Free;
  FAccess := nil;
  inherited Destroy;
end;

procedure TNoteBook.LoadingFromUFD(Parent: TComponent);
begin
  inherited LoadingFromUFD(Parent);
  FPageList.Clear;
end;

{$IFDEF OLDBUILD}
function TNoteBook.GetChildren(Proc: TGetChildProc): LongInt;
var
  I: LongInt;
begin
  for I := 0 to FPageList.Count - 1 do Proc(TComponent(FPageList.Get(I)));
  Result := FPageList.Count;
end;
{$ELSE}
procedure TNoteBook.GetChildren(Proc: TGetChildProc);
var
  I: LongInt;
  P: TComponent;
begin
  for I := 0 to FPageList.Count - 1 do begin
    P := TComponent(FPageList.Get(I));
    Proc(P);
  end;
end;
{$ENDIF}

procedure TNoteBook.SetupShow;
var
  P: TPage;
begin
  inherited SetupShow;
  if (FPageIndex >= 0) and (FPageIndex < FPageList.Count) then begin
    P := TPage(FPageList.Get(FPageIndex));
    P.CreateWnd;
    P.ToTop;
    P.Show;
  end else FPageIndex := -1;
end;

function TNoteBook.GetPage(Index: LongInt): TPage;
begin
  Result := TPage(FPageList.Get(Index));
end;

function TNoteBook.GetPages: TStrings;
begin
  Result := FAccess;
end;

procedure TNoteBook.SetPages(Value: TStrings);
begin
  if Value <> FAccess then FAccess.Assign(Value);
end;

function TNoteBook.GetActivePage: String;
var
  S: String;
  Bar: LongInt;
begin
  Result := '';
  if (FPageIndex < 0) or (FPageIndex >= FPageList.Count) then Exit;
  S := GetPage(FPageIndex).Caption;
  Bar := Pos('|', S);
  if Bar > 0 then S := Copy(S, 1, Bar - 1);
  Result := S;
end;

procedure TNoteBook.SetActivePage(const S: String);
begin
  SetPageIndex(FAccess.IndexOf(S));
end;

{ The first visible tab stop among the page's children takes the focus. }
procedure FocusFirstChild(P: TPage);
var
  I: LongInt;
  C: TControl;
begin
  P.Focus;
  for I := 0 to P.ControlCount - 1 do begin
    C := P.Controls[I];
    if C.Visible and C.TabStop then begin
      C.Focus;
      Exit;
    end;
  end;
end;

procedure TNoteBook.SetPageIndex(Value: LongInt);
var
  Old: LongInt;
  P: TPage;
  F: TForm;
begin
  if IsReading(Self) then begin
    FPageIndex := Value;
    Exit;
  end;
  if (Value = FPageIndex) or (Value < 0) or (Value >= FPageList.Count) then Exit;
  Old := FPageIndex;
  FPageIndex := Value;
  if Handle <> 0 then begin
    if (Old >= 0) and (Old < FPageList.Count) then GetPage(Old).Hide;
    P := GetPage(Value);
    P.Show;
    P.ToTop;
    F := GetParentForm;
    if not GetDesigning and (F <> nil) and not (F.FACTIVECONTROL is TTabSet) then FocusFirstChild(P);
  end;
  if Assigned(FOnPageChanged) then FOnPageChanged(Self);
end;

initialization
  RegisterClasses([TTabSet, TNoteBook]);
end.
