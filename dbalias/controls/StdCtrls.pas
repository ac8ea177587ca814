{ Unit StdCtrls of the older build: the controls of the alias tool.

  TListBox wraps PM's list box: its item list TListBoxStrings keeps no
  strings of its own, every operation is a message to the PM control;
  while no window exists the items, the selection and the top row wait
  in an ordinary string list and two fields, and move into the control
  when its window is made (and back out when it goes).  The list parts
  are in StdCtrlsList.inc, the self-drawn single-line editor TEdit in
  StdCtrlsEdit.inc, the combo box assembled from an edit, a list and a
  small button in StdCtrlsCombo.inc, and the file, directory and drive
  lists in StdCtrlsFiles.inc, the button-page notebook in
  StdCtrlsNoteBook.inc.  The label and the group box are the class
  library's own (StdCtrlsLabel.inc, compiled here for this build), and
  StdCtrlsInsert.inc holds the routines that build controls at run time
  for the dialogs.

  What this unit decides itself:
  - An item's text is read into a buffer of its own of 256 bytes, asking
    PM for at most 255 characters: the terminating zero never lands
    behind the string.
  - A drag in a list ends with the left button's release: FLISTDRAGGING is
    cleared again, so a later release without a press in the list is no
    drag end.
  - The edit never puts hidden text (UNREADABLE) on the clipboard: copy
    and cut do nothing while the text is hidden.
  - The multi-select state of single items is not kept across a window
    re-creation; only ITEMINDEX is. }
unit StdCtrls;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, ExtCtrls;

const
  LM_QUERYITEMCOUNT = $160;
  LM_INSERTITEM = $161;
  LM_SETTOPINDEX = $162;
  LM_DELETEITEM = $163;
  LM_SELECTITEM = $164;
  LM_QUERYSELECTION = $165;
  LM_SETITEMTEXT = $166;
  LM_QUERYITEMTEXTLENGTH = $167;
  LM_QUERYITEMTEXT = $168;
  LM_SETITEMHANDLE = $169;
  LM_QUERYITEMHANDLE = $16A;
  LM_SEARCHSTRING = $16B;
  LM_SETITEMHEIGHT = $16C;
  LM_QUERYTOPINDEX = $16D;
  LM_DELETEALL = $16E;
  LIT_END = -1;
  LIT_NONE = -1;
  LIT_FIRST = -1;
  LIT_SORTASCENDING = -2;
  LIT_ERROR = -3;
  LN_SELECT = 1;
  LN_ENTER = 5;
  LSS_CASESENSITIVE = 4;
  LS_MULTIPLESEL = 1;
  LS_OWNERDRAW = 2;
  LS_NOADJUSTPOS = 4;
  LS_HORZSCROLL = 8;
  LS_EXTENDEDSEL = $10;

  { The PM system colours the older controls use by their SYSCLR number. }
  SYSCLR_MENUTEXT = -18;
  SYSCLR_HILITEBACKGROUND = -32;
  SYSCLR_HILITEFOREGROUND = -33;
  SYSCLR_BUTTONDARK = -39;
  SYSCLR_BUTTONMIDDLE = -40;
  SYSCLR_BUTTONLIGHT = -41;
  SYSCLR_ENTRYFIELD = -47;

type
  TListBox = class;
  TEdit = class;
  TComboBox = class;

  EListBoxIndexError = class(Exception);

  TListBoxStyle = (lbStandard, lbOwnerDrawFixed);
  TOwnerDrawStateItem = (odSelected);
  TOwnerDrawState = set of TOwnerDrawStateItem;
  TItemEvent = procedure(Sender: TObject; Index: LongInt) of object;
  TMeasureItemEvent = procedure(Sender: TObject; Index: LongInt; var Width, Height: LongInt) of object;
  TDrawItemEvent = procedure(Sender: TObject; Index: LongInt; Rect: TRect; State: TOwnerDrawState) of object;

  { The items of a list box with a window: each operation is a message. }
  TListBoxStrings = class(TStrings)
  public
    LISTBOX: TListBox;
    function Get(Index: LongInt): String; override;
    function GetCount: LongInt; override;
    function GetObject(Index: LongInt): TObject; override;
    procedure Put(Index: LongInt; const S: String); override;
    procedure PutObject(Index: LongInt; AObject: TObject); override;
    function Add(const S: String): LongInt; override;
    procedure Assign(Source: TStrings); override;
    procedure Clear; override;
    procedure Delete(Index: LongInt); override;
    procedure Exchange(Index1, Index2: LongInt); override;
    procedure Insert(Index: LongInt; const S: String); override;
    function Find(const S: String; var Index: LongInt): Boolean;
    procedure IndexError;
  end;

  TListBox = class(TControl)
  public
    FLISTDRAGGING: Boolean;
    FCOMBOEDIT: TEdit;
    FCOMBOBOX: TComboBox;
    FITEMS: TListBoxStrings;
    FINITITEMS: TStringList;
    FINITITEMINDEX: LongInt;
    FINITTOPINDEX: LongInt;
    FSTYLE: TListBoxStyle;
    FINTEGRALHEIGHT: Boolean;
    FHORZSCROLL: Boolean;
    FMULTISELECT: Boolean;
    FEXTENDEDSELECT: Boolean;
    FSORTED: Boolean;
    FITEMHEIGHT: LongInt;
    FDUPLICATES: Boolean;
    FUPDATECOUNT: LongInt;
    FDRAGSELECTED: LongInt;
    FDRAGRECTVALID: Boolean;
    FDRAGRECT: TRect;
    FSHOWDRAGRECTS: Boolean;
    FONITEMFOCUSED: TItemEvent;
    FONITEMSELECTED: TItemEvent;
    FONMEASUREITEM: TMeasureItemEvent;
    FONDRAWITEM: TDrawItemEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure CreateWnd; override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure CreateParams(var Params: TCreateParams); override;
    procedure GetClassData(var ClassData: TClassData); override;
    procedure DestroyWnd; override;
    procedure OwnerNotification(var Msg: TMessageRec); override;
    procedure DragOver(Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean); override;
    procedure DragDrop(Source: TObject; X, Y: LongInt); override;
    procedure ItemFocused(Index: LongInt); virtual;
    procedure ItemSelected(Index: LongInt); virtual;
    procedure MeasureItem(Index: LongInt; var AWidth, AHeight: LongInt); virtual;
    procedure DrawItem(Index: LongInt; Rect: TRect; State: TOwnerDrawState); virtual;
    procedure Clear; virtual;
    function GetItems: TStrings;
    procedure SetItems(Value: TStrings);
    function GetItemIndex: LongInt;
    procedure SetItemIndex(Value: LongInt);
    function GetTopIndex: LongInt;
    procedure SetTopIndex(Value: LongInt);
    function GetSelCount: LongInt;
    function GetSelect(Index: LongInt): Boolean;
    procedure SetSelect(Index: LongInt; Value: Boolean);
    function GetItemHeight: LongInt;
    procedure SetStyle(Value: TListBoxStyle);
    procedure SetIntegralHeight(Value: Boolean);
    procedure SetHorzScroll(Value: Boolean);
    procedure SetMultiSelect(Value: Boolean);
    procedure SetExtendedSelect(Value: Boolean);
    procedure SetSorted(Value: Boolean);
    procedure BeginUpdate;
    procedure EndUpdate;
    function GetIndexFromPoint(const Point: TPoint; var R: TRect): LongInt;
    procedure DrawDragRect;
    property Items: TStrings read GetItems write SetItems;
    property ItemIndex: LongInt read GetItemIndex write SetItemIndex;
    property TopIndex: LongInt read GetTopIndex write SetTopIndex;
    property SelCount: LongInt read GetSelCount;
    property Selected[Index: LongInt]: Boolean read GetSelect write SetSelect;
    property ItemHeight: LongInt read GetItemHeight;
    property Style: TListBoxStyle read FSTYLE write SetStyle;
    property IntegralHeight: Boolean read FINTEGRALHEIGHT write SetIntegralHeight;
    property HorzScroll: Boolean read FHORZSCROLL write SetHorzScroll;
    property MultiSelect: Boolean read FMULTISELECT write SetMultiSelect;
    property ExtendedSelect: Boolean read FEXTENDEDSELECT write SetExtendedSelect;
    property Sorted: Boolean read FSORTED write SetSorted;
    property Duplicates: Boolean read FDUPLICATES write FDUPLICATES;
    property ShowDragRects: Boolean read FSHOWDRAGRECTS write FSHOWDRAGRECTS;
    property OnItemFocused: TItemEvent read FONITEMFOCUSED write FONITEMFOCUSED;
    property OnItemSelected: TItemEvent read FONITEMSELECTED write FONITEMSELECTED;
    property OnMeasureItem: TMeasureItemEvent read FONMEASUREITEM write FONMEASUREITEM;
    property OnDrawItem: TDrawItemEvent read FONDRAWITEM write FONDRAWITEM;
  end;

{$I StdCtrlsEditDecl.inc}
{$I StdCtrlsNoteBookDecl.inc}
{$I StdCtrlsLabelDecl.inc}
{$I StdCtrlsInsertDecl.inc}

implementation

{$I StdCtrlsList.inc}
{$I StdCtrlsEdit.inc}
{$I StdCtrlsCombo.inc}
{$I StdCtrlsFiles.inc}
{$I StdCtrlsNoteBook.inc}
{$I StdCtrlsLabel.inc}
{$I StdCtrlsInsert.inc}

end.
