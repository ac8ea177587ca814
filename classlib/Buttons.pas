{ Unit Buttons: the buttons of forms.

  TButtonControl wraps PM's button window class and turns its click
  notifications into OnClick.  TButton is a push button that registers
  itself with its form as the default or cancel button (through the
  form's CM_DEFAULTCANCEL requests) and sends its command to the form.
  TRadioButton and TCheckBox (ButtonsCheck.inc) use the button window
  class's non-automatic radio and three-state styles.  TBitBtn is a push
  button the library draws itself (a BS_USERBUTTON
  window): a 3-D frame, an optional glyph and a caption with a mnemonic,
  laid out by Layout, Margin and Spacing; twelve kinds bring their own
  glyph (bitmap resources 25500 to 25510 of the module, ButtonGlyphs.rc),
  caption and modal result.  TQuickButton is the flat tool-bar button:
  no focus, the Space key, and a latching Down state exclusive within
  the group of buttons of one parent with the same GroupIndex.

  The field order and the virtual slot order of the four classes are
  fixed (form data and the palette library's host rely on them):
  TButtonControl has 124 slots, TButton 125, TBitBtn 133, TQuickButton
  134.

  What this unit decides itself:
  - The stock glyphs are freed at finalisation.
  - A flat button's press that is cancelled (released outside, or Esc
    while Space is held) leaves the button drawn up: without it a press
    cancelled by Esc, with no move off the button before, would still
    show the button pressed.
  - A self-drawn button's click notification counts when its second
    parameter is 0 or the button's own window: PM's button window names
    itself there, so a test for 0 alone would never see a click.
  - A button's form learns its modal result, and bkClose closes the form,
    once the form part provides them; until then CLICK sends the command
    only. }
unit Buttons;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics;

type
  TButtonLayout = (blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
  TBitBtnKind = (bkCustom, bkOk, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll,
    bkOpen);

  { A place: X, Y, width, height. }
  TPlace = record
    X, Y, W, H: LongInt;
  end;

  TButtonControl = class(TControl)
  public
    FONCLICK: TNotifyEvent;
    procedure SetupComponent; override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    function EvaluateShortCut(KeyCode: TKeyCode): Boolean; override;
    procedure Click; virtual;
  published
    property Caption;
    property OnClick: TNotifyEvent read FONCLICK write FONCLICK;
  end;

  TButton = class(TButtonControl)
  public
    FCANCEL: Boolean;
    FDEFAULT: Boolean;
    FMODALRESULT: TCommand;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure SetFocus; override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure SetupShow; override;
    procedure Click; override;
    procedure SetDefault(Value: Boolean); virtual;
    procedure SetCancel(Value: Boolean);
  published
    property Cancel: Boolean read FCANCEL write SetCancel;
    property Default: Boolean read FDEFAULT write SetDefault;
    property ModalResult: TCommand read FMODALRESULT write FMODALRESULT;
    property Command: TCommand read FCommand write FCommand;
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
    property OnFontChange;
    property OnKeyPress;
    property OnMouseDown;
    property OnMouseMove;
    property OnMouseUp;
    property OnScan;
    property OnSetupShow;
    property OnStartDrag;
  end;

  TBitBtn = class(TButton)
  public
    BMP: TPlace;
    TXT: TPlace;
    INT: TPlace;
    ISBMP: Boolean;
    ISTXT: Boolean;
    ISMNEMO: Boolean;
    INREDRAW: Boolean;
    FDRAGGING: Boolean;
    FDOWN: Boolean;
    FSPACEDOWN: Boolean;
    FLAYOUT: TButtonLayout;
    FMARGIN: LongInt;
    FSPACING: LongInt;
    FKIND: TBitBtnKind;
    FBITMAP: TBitmap;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseDblClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure SetupShow; override;
    procedure RealignControls; override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    procedure FontChange; override;
    procedure Redraw(const Rect: TRect); override;
    procedure Click; override;
    procedure SetDefault(Value: Boolean); override;
    procedure CMTextChanged(var Msg: TMessageRec); virtual CM_TEXTCHANGED;
    function GetDown: Boolean; virtual;
    procedure SetDown(Value: Boolean); virtual;
    procedure SetGlyph(Bitmap: TBitmap); virtual;
    procedure DrawFrame(Down: Boolean); virtual;
    procedure DrawText(const Text: String; Down: Boolean); virtual;
    procedure DrawBitmap(Glyph: TBitmap; Down: Boolean); virtual;
    procedure CalcSizes; virtual;
    function GetGlyph: TBitmap;
    function CurrentGlyph: TBitmap;
    procedure SetKind(Value: TBitBtnKind);
    procedure SetLayout(Value: TButtonLayout);
    procedure SetMargin(Value: LongInt);
    procedure SetSpacing(Value: LongInt);
    procedure Relayout;
    procedure ExcludePlace(const P: TPlace; Down: Boolean);
    property Down: Boolean read GetDown write SetDown;
  published
    property Glyph: TBitmap read GetGlyph write SetGlyph;
    property Kind: TBitBtnKind read FKIND write SetKind;
    property Layout: TButtonLayout read FLAYOUT write SetLayout;
    property Margin: LongInt read FMARGIN write SetMargin;
    property Spacing: LongInt read FSPACING write SetSpacing;
  end;

  TQuickButton = class(TBitBtn)
  public
    FIGNORECLICK: Boolean;
    FSTATE: LongInt;
    FALLOWALLUP: Boolean;
    FGROUPINDEX: LongInt;
    procedure SetupComponent; override;
    procedure WMChar(var Msg: TMessageRec); virtual WM_CHAR;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseDblClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    procedure Click; override;
    function GetDown: Boolean; override;
    procedure SetDown(Value: Boolean); override;
    procedure DrawFrame(Down: Boolean); override;
    procedure CMButtonPressed(var Msg: TMessageRec); virtual CM_BUTTONPRESSED;
    procedure SetAllowAllUp(Value: Boolean);
    procedure SetGroupIndex(Value: LongInt);
    procedure UpdateExclusive;
    function InsideClient(X, Y: LongInt): Boolean;
    procedure RedrawClient;
  published
    property AllowAllUp: Boolean read FALLOWALLUP write SetAllowAllUp;
    property GroupIndex: LongInt read FGROUPINDEX write SetGroupIndex;
    property Down: Boolean read GetDown write SetDown;
  end;

{$I ButtonsCheckTypes.inc}

{ The glyph of a predefined kind, loaded on first use and shared; nil for
  bkCustom. }
function GetStockGlyph(Kind: TBitBtnKind): TBitmap;
{$IFDEF OLDBUILD}
{ A check box owned by Parent, placed, captioned, a tab stop with its
  hint, and inserted into Parent (which makes it Parent's child). }
function InsertCheckBox(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt;
  const ACaption, AHint: String): TCheckBox;
{$ENDIF}

implementation

{$R ButtonGlyphs}

{$I ButtonsPush.inc}
{$I ButtonsBitBtn.inc}
{$I ButtonsQuick.inc}
{$I ButtonsCheck.inc}

initialization
  InitButtons;
finalization
  DoneButtons;
end.
