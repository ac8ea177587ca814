{ Unit StdCtrls: the standard text controls - the edit (PM's entry field
  with a proposed text extension, a numbers-only filter and case
  conversion), the self-drawn label (alignment, word wrap, a mnemonic that
  focuses another control) and group box (an etched frame with its
  caption in the top edge), and the memo (PM's multi-line edit, its lines
  offered as a TStrings through messages to the window).

  What this unit decides itself:
  - A memo line of 255 characters keeps its line end: a line goes into
    the window through a buffer large enough for the line and its LF.
  - The edit sets its window text itself (an empty text stays empty).
  - The numbers-only filter takes a refused character before the
    framework decodes the key, so it reaches neither OnKeyPress nor the
    entry field. }
unit StdCtrls;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, StringUnit, Forms, ExtCtrls;

const
  MsgMemoIndexError = 65174;

type
  TEditCharCase = (ecNormal, ecUpperCase, ecLowerCase);
  TBorderStyle = (bsNone, bsSingle);
  TScrollStyle = (ssNone, ssHorizontal, ssVertical, ssBoth);

  { PM's entry field. }
  TEdit = class(TControl)
  public
    FMaxLength: LongInt;
    FAlignment: TAlignment;
    FUnreadable: Boolean;
    FModified: Boolean;
    FAutoSize: Boolean;
    FAutoScroll: Boolean;
    FAutoSelect: Boolean;
    FExtension: PString;
    FBorderStyle: TBorderStyle;
    FInsertMode: Boolean;
    FReadOnly: Boolean;
    FCharCase: TEditCharCase;
    FSelStart, FSelLength: LongInt;
    FKeptText: PString;
    FNumbersOnly: Boolean;
    FOnChange: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure UpdateWindowPos(ALeft, ABottom, AWidth, AHeight: LongInt); override;
    procedure CharEvent(var Key: Char; RepeatCount: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure SetupShow; override;
    procedure CreateWnd; override;
    procedure DestroyWnd; override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    procedure FontChange; override;
    procedure WMChar(var Msg: TMessageRec); virtual WM_CHAR;
    procedure AdjustHeight; virtual;
    procedure Change; virtual;
    function GetText: String;
    procedure SetText(const Value: String);
    procedure SetReadOnly(Value: Boolean);
    procedure SetMaxLength(Value: LongInt);
    procedure SetBorderStyle(Value: TBorderStyle);
    procedure SetAlignment(Value: TAlignment);
    procedure SetAutoScroll(Value: Boolean);
    procedure SetUnreadable(Value: Boolean);
    procedure SetInsertMode(Value: Boolean);
    procedure SetAutoSize(Value: Boolean);
    procedure SetCharCase(Value: TEditCharCase);
    procedure SetExtension(const Value: String);
    function GetExtension: String;
    function GetSelStart: LongInt;
    function GetSelLength: LongInt;
    procedure SetSelection(Start, Length: LongInt);
    procedure SelectAll;
    property Modified: Boolean read FModified write FModified;
    property SelStart: LongInt read GetSelStart;
    property SelLength: LongInt read GetSelLength;
  published
    property Alignment: TAlignment read FAlignment write SetAlignment;
    property AutoScroll: Boolean read FAutoScroll write SetAutoScroll;
    property AutoSelect: Boolean read FAutoSelect write FAutoSelect;
    property AutoSize: Boolean read FAutoSize write SetAutoSize;
    property BorderStyle: TBorderStyle read FBorderStyle write SetBorderStyle;
    property CharCase: TEditCharCase read FCharCase write SetCharCase;
    property InsertMode: Boolean read FInsertMode write SetInsertMode;
    property MaxLength: LongInt read FMaxLength write SetMaxLength;
    property NumbersOnly: Boolean read FNumbersOnly write FNumbersOnly;
    property ReadOnly: Boolean read FReadOnly write SetReadOnly;
    property Text: String read GetText write SetText;
    property TextExtension: String read GetExtension write SetExtension;
    property Unreadable: Boolean read FUnreadable write SetUnreadable;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
    property OnKeyPress;
    property OnScan;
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

  { A caption drawn by the control. }
  TLabel = class(TControl)
  public
    REMOVEACCEL: Boolean;
    FAUTOSIZE: Boolean;
    FALIGNMENT: TAlignment;
    FWORDWRAP: Boolean;
    FROWS: SmallInt;
    FFOCUSCONTROL: TControl;
    FSHOWACCELCHAR: Boolean;
    FOnClick: TNotifyEvent;
    procedure SetupComponent; override;
    procedure Notification(Operation: TOperation; AComponent: TComponent); override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure SetupShow; override;
    function EvaluateShortCut(KeyCode: TKeyCode): Boolean; override;
    procedure Redraw(const Rect: TRect); override;
    procedure CMTextChanged(var Msg: TMessageRec); virtual CM_TEXTCHANGED;
    procedure SetAutoSize(Value: Boolean);
    procedure SetAlignment(Value: TAlignment);
    procedure SetWordWrap(Value: Boolean);
    procedure SetAccelChar(Value: Boolean);
    procedure SetFocusControl(Value: TControl);
    function GetLineCount: SmallInt;
    procedure DoDrawLine(var LineNo: LongInt; const Text: String);
    property Rows: SmallInt read FROWS;
  published
    property Caption;
    property Alignment: TAlignment read FALIGNMENT write SetAlignment;
    property AutoSize: Boolean read FAUTOSIZE write SetAutoSize;
    property FocusControl: TControl read FFOCUSCONTROL write SetFocusControl;
    property ShowAccelChar: Boolean read FSHOWACCELCHAR write SetAccelChar;
    property WordWrap: Boolean read FWORDWRAP write SetWordWrap;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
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

  { An etched frame with its caption set into the top edge. }
  TGroupBox = class(TControl)
  public
    FOnClick: TNotifyEvent;
    procedure SetupComponent; override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    function EvaluateShortCut(KeyCode: TKeyCode): Boolean; override;
    procedure Redraw(const Rect: TRect); override;
    procedure CMTextChanged(var Msg: TMessageRec); virtual CM_TEXTCHANGED;
  published
    property Caption;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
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

  EMemoIndexError = class(Exception);

  TMemo = class;

  { The lines of a memo's window. }
  TMemoStrings = class(TStrings)
  public
    FMemo: TMemo;
    function Get(Index: LongInt): String; override;
    function GetCount: LongInt; override;
    procedure Put(Index: LongInt; const S: String); override;
    procedure Assign(Source: TStrings); override;
    procedure Clear; override;
    procedure Delete(Index: LongInt); override;
    function GetText: PChar; override;
    procedure Insert(Index: LongInt; const S: String); override;
    procedure SetText(Text: PChar); override;
    procedure IndexError;
  end;

  { PM's multi-line edit. }
  TMemo = class(TControl)
  public
    FLines: TMemoStrings;
    FKeptLines: TStringList;
    FScrollBars: TScrollStyle;
    FBorderStyle: TBorderStyle;
    FWordWrap: Boolean;
    FReadOnly: Boolean;
    FWantTabs: Boolean;
    FModified: Boolean;
    FOnChange: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure CharEvent(var Key: Char; RepeatCount: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
    procedure Resize; override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure SetupShow; override;
    procedure DestroyWnd; override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    procedure Change; virtual;
    function GetLines: TStrings;
    procedure SetLines(Value: TStrings);
    procedure SetScrollBars(Value: TScrollStyle);
    procedure SetBorderStyle(Value: TBorderStyle);
    procedure SetWantTabs(Value: Boolean);
    procedure SetWordWrap(Value: Boolean);
    procedure SetReadOnly(Value: Boolean);
    property Modified: Boolean read FModified write FModified;
  published
    property BorderStyle: TBorderStyle read FBorderStyle write SetBorderStyle;
    property Lines: TStrings read GetLines write SetLines;
    property ReadOnly: Boolean read FReadOnly write SetReadOnly;
    property ScrollBars: TScrollStyle read FScrollBars write SetScrollBars;
    property WantTabs: Boolean read FWantTabs write SetWantTabs;
    property WordWrap: Boolean read FWordWrap write SetWordWrap;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
    property OnKeyPress;
    property OnScan;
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

function InsertLabel(Parent: TControl; ALeft, ABottom, AWidth, AHeight: LongInt; const ACaption: String): TLabel;
function WrappedLineCount(Canvas: TCanvas; const Caption: String; Width: LongInt): LongInt;
{ The caption without its mnemonic "~" (one that is not the last
  character), and whether it had one. }
function StripMnemonic(const Text: String; var Found: Boolean): String;
{ CR LF and LF CR become LF, a lone CR becomes LF. }
function NormalizeBreaks(const Text: String): String;

implementation

{$I StdCtrlsEdit.inc}
{$I StdCtrlsLabel.inc}
{$I StdCtrlsMemo.inc}

initialization
  RegisterClasses([TEdit, TLabel, TGroupBox, TMemo]);
end.
