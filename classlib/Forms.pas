{ Unit Forms: the visual component framework over Presentation Manager.

  TControl owns one PM window: it keeps geometry, colours, font and
  visibility in its fields while no window exists, creates the window
  inside its parent's on demand, subclasses it, and routes every message
  through the class's message table to virtual handlers.  Around it: the
  canvas with its pen, brush and palette (TCanvas), the shared font pool
  and the screen object (TFont, TScreen), mouse pointers, the timer
  (TTimer), the font specification resource, the form-data hooks, the
  palette library's set-up export and the unit's initialisation.  TForm,
  TFrameControl and TApplication are declared with the fields and
  operations the control core needs; the forms, frames, menus and the
  application object fill them in.

  The field order of TControl, TCanvas, TFont, TScreen and TTimer and the
  virtual slot order of every class are fixed: outside form data and the
  palette library's host rely on them (slot k of a class is the VMT's
  dword k + 5; TComponent has 21 slots, TControl 123, TCanvas 29, TFont
  21, TMenuPopupWindow 126).  Message handlers are virtual methods with
  their PM message number; a descendant that replaces one repeats the
  number (`virtual WM_PAINT`), which keeps its slot.

  Parts, in the order the implementation includes them:
  - FormsControl.inc: class registration, window creation, the window
    procedure and MESSAGEHANDLER, PERFORM and BROADCAST, child and tab
    lists, parent font and colour propagation, destruction;
  - FormsGeometry.inc: positions in PM co-ordinates (origin lower left),
    Align and its four rules, SETWINDOWPOS, SHOW, HIDE, z-order;
  - FormsInput.inc: mouse and keyboard decoding, focus and tab order,
    commands, painting, presentation parameters, WM_TIMER;
  - FormsCanvas.inc: TCanvas, TPen, TBrush, TPalette, TGraphic, the
    colour model and the rectangle routines;
  - FormsScreen.inc: TFont, the font pool, TScreen, mouse pointers,
    TMenuPopupWindow;
  - FormsTimer.inc, FormsFontRes.inc, FormsUfd.inc, FormsSetup.inc: the
    timer, the "rnFont" resource, the form-data hooks, SETUPTVPAL and
    the unit's initialisation and finalisation.

  What this unit decides itself:
  - The timer table is walked over a copy of the timers that serve the
    tick, taken under the timer mutex, so an OnTimer that frees a timer
    (or another thread creating one) never changes the list under the
    walk; the mutex is released when an exception passes while it is
    held (creation and destruction).
  - An exception raised by a key handler (OnKeyPress, OnScan, CHAREVENT,
    SCANEVENT) is reported through the application's exception handling
    (Application's OnException, else an error box with its message); the
    message counts as handled.  The repeat count of a WM_CHAR message is
    kept whole (the queued copies are counted in a LongInt, not a byte).
  - The font resource keeps a point size above 255: kind 1 stores it as a
    16-bit value in its two bytes (n + 2 low, n + 3 high), which for the
    sizes up to 255 is the old layout (size, 0).  A cell size above 255
    does not fit the kind-0 bytes: the font is not written and
    WriteFontResource answers False.
  - Screen, Clipboard, the timer list and table, the drag-and-drop and DDE
    objects and TimerMutex are freed at finalisation; the screen frees
    its hidden font and popup-menu windows.
  - A window class of the predefined PM classes keeps its procedure:
    DEFAULTHANDLER calls the procedure that subclassing replaced.
  - When a window is destroyed, the caption is taken back from the window
    text only for the predefined PM classes: PM keeps no text for the
    windows of a class of our own, and the caption would be lost.
  - SETUPTVPAL takes the host's segment table, current segment and its
    table entry, heap size and mutex (the record's offsets 0, 0x10, 0x14,
    0x0c and 0x18); the two words at 4 and 8 are not used, since this
    heap keeps its free lists inside the segments that the table names.
    The run-time's heap lock is a record of each module whose semaphore
    the mutex handle only names: the library takes the host's lock record
    itself, whose address the host's segment table carries behind it.
    After it the library frees none of the objects its initialisation
    made: they lie in the heap it gave up.

  - A running SHOWMODAL watches a record on its own stack, which the
    form's DISMISSDLG and DESTROY fill in: a form freed by a handler ends
    its loop with cmCancel, and its level of disabled forms comes back.
    A SHOWMODAL beyond the 50 levels of the modal stack raises
    EModalDepth before anything changes.  A control freed by one of its
    own message handlers is not touched after the handler returns.
  - Window ids of destroyed controls and internal command ids of freed
    menu items are given out again; none passes $FFFF, and a creation
    that finds none free raises an exception.
  - A menu item's short cut set to none, or its destruction, removes its
    own entries from the form (its key and the key's case twin with its
    command), not those of other items with the same command.
  - Pointers that arrive in messages are used only when this program
    registered them: a default or cancel button must be a control of the
    form, a dragged control one whose drag the program runs, an ended
    conversation one of its own conversation windows.  A DDE block is
    checked against the size of its memory before its name and data are
    read.  A DDE client waits for an answer in the message loop, at most
    WaitLimit milliseconds; an update of an advised item does not count
    as the answer to a waiting request.
  - The hint bubble saves exactly the rectangle it then covers, in a
    24-bit bitmap, and puts that back.
  - An MDI child brought to the top is reported to its MDI form when PM
    does not activate its frame (PM activates main windows only).

  The older build (OLDBUILD) differs where the class library of the alias
  tool differs: its window class is "Torva-Pascal/2 V2.0 Window", its
  window-creation failure shows a fixed English text, its negative colour
  values (the cl constants too) are PM's SYSCLR numbers themselves, and
  its TComponent's GETCHILDREN is a function.  FormsOldBuild.inc adds
  the older build's text cursor (TCursor, GETCURSOR), the clipboard's
  operations, INSERTCOMPONENT making an owned control a child, the group
  style, locked updates, the drag canvas, and the canvas's queries and
  extra drawing.  Sub-objects (canvas, pen, brush, palette, timer) find
  their container through SetupOwner, since the older constructor does
  not insert a component into its owner. }
unit Forms;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10;

{$I FormsCodes.inc}

const
  { The class library's own messages. }
  WM_CAPTUREFOCUS = $1001;
  CM_PARENTPENCOLORCHANGED = $806E;
  CM_PARENTCOLORCHANGED = $806F;
  CM_PARENTFONTCHANGED = $8070;
  CM_BUTTONPRESSED = $8078;
  CM_RELEASE = $807D;
  CM_TEXTCHANGED = $807E;
  CM_DEFAULTCANCEL = $807F;
  CM_DDETERMINATED = $1002;

  { Component state bits of the visual framework. }
  StateDestroying = $8;
  StateSubObject = $40;
  StateAcceptsChildren = $200;
  StateControlSetUp = $400;

{$IFDEF OLDBUILD}
  ControlClassName = 'Torva-Pascal/2 V2.0 Window';
{$ELSE}
  ControlClassName = 'Torva-Pascal Window';
{$ENDIF}

  { Colours: RGB values, and the system colours 0x80000000 + index. }
  clBlack = $000000;
  clMaroon = $800000;
  clGreen = $008000;
  clOlive = $808000;
  clNavy = $000080;
  clPurple = $800080;
  clTeal = $008080;
  clGray = $808080;
  clSilver = $C6C6C6;
  clRed = $FF0000;
  clLime = $00FF00;
  clYellow = $FFFF00;
  clBlue = $0000FF;
  clFuchsia = $FF00FF;
  clAqua = $00FFFF;
  clLtGray = $CCCCCC;
  clDkGray = $808080;
  clWhite = $FFFFFF;
{$IFDEF OLDBUILD}
  { The older build's system colours are PM's SYSCLR numbers themselves
    (or the fixed RGB values the newer build maps these indexes to). }
  clScrollbar = -25;
  clBackGround = -24;
  clActiveCaption = -23;
  clInactiveCaption = -22;
  clMenu = -21;
  clWindow = -20;
  clWindowFrame = -19;
  clMenuText = -18;
  clWindowText = -17;
  clCaptionText = -28;
  clActiveBorder = -15;
  clInactiveBorder = -14;
  clAppWorkSpace = -13;
  clHighlight = -32;
  clHighlightText = -33;
  clBtnFace = -40;
  clBtnShadow = -39;
  clGrayText = $808080;
  clBtnText = -18;
  clInactiveCaptionText = -29;
  clBtnHighlight = -41;
  cl3DDkShadow = $000000;
  cl3DLight = $FFFFFF;
  clInfoText = $000000;
  clInfo = $FFFF00;
  clBtnDefault = -38;
  clDlgWindow = -34;
  clEntryField = -47;
  clStaticText = -26;
{$ELSE}
  clScrollbar = LongInt($80000000);
  clBackGround = LongInt($80000001);
  clActiveCaption = LongInt($80000002);
  clInactiveCaption = LongInt($80000003);
  clMenu = LongInt($80000004);
  clWindow = LongInt($80000005);
  clWindowFrame = LongInt($80000006);
  clMenuText = LongInt($80000007);
  clWindowText = LongInt($80000008);
  clCaptionText = LongInt($80000009);
  clActiveBorder = LongInt($8000000A);
  clInactiveBorder = LongInt($8000000B);
  clAppWorkSpace = LongInt($8000000C);
  clHighlight = LongInt($8000000D);
  clHighlightText = LongInt($8000000E);
  clBtnFace = LongInt($8000000F);
  clBtnShadow = LongInt($80000010);
  clGrayText = LongInt($80000011);
  clBtnText = LongInt($80000012);
  clInactiveCaptionText = LongInt($80000013);
  clBtnHighlight = LongInt($80000014);
  cl3DDkShadow = LongInt($80000015);
  cl3DLight = LongInt($80000016);
  clInfoText = LongInt($80000017);
  clInfo = LongInt($80000018);
  clBtnDefault = LongInt($80000019);
  clDlgWindow = LongInt($8000001A);
  clEntryField = LongInt($8000001B);
  clStaticText = LongInt($8000001C);
{$ENDIF}

  { Mouse pointers (the Cursor and DragCursor properties). }
  crDefault = 0;
  crNone = -1;
  crArrow = -2;
  crCross = -3;
  crIBeam = -4;
  crSize = -5;
  crSizeNESW = -6;
  crSizeNS = -7;
  crSizeNWSE = -8;
  crSizeWE = -9;
  crUpArrow = -10;
  crHourGlass = -11;
  crDrag = -12;
  crNoDrop = -13;
  crHSplit = -14;
  crVSplit = -15;
  crMultiDrag = -16;
  crSQLWait = -17;
  crNo = -18;
  crAppStart = -19;
  crHelp = -20;

  { Messages of the national table the framework shows. }
  MsgNoMoreTimers = 65128;
  MsgCannotRemoveTimer = 65129;
  MsgProgramAborted = 65131;
  MsgCannotCreateWindow = 65133;

type
  TColor = LongInt;
  TCommand = LongInt;
  TByteArray = array[0..$7FFFFFF0] of Byte;
  PByteArray = ^TByteArray;
  { An event whose type the application object's part declares. }
  TEventSlot = record
    Code, Data: Pointer;
  end;
  TKeyCode = LongInt;
  TMouseShape = LongInt;

  { Rectangles in PM order and co-ordinates; canvas rectangles are
    inclusive (Right and Top are the last pels). }
  TRect = record
    Left, Bottom, Right, Top: LongInt;
  end;
  PRect = ^TRect;
  TPoint = record
    X, Y: LongInt;
  end;
  PPoint = ^TPoint;

  TFontAttribute = (faItalic, faUnderscore, faOutline, faStrikeout, faBold);
  TFontAttributes = set of TFontAttribute;
  TMouseButton = (mbRight, mbLeft);
  TShiftStateItem = (ssShift, ssAlt, ssCtrl, ssRight, ssLeft, ssMiddle);
  TShiftState = set of TShiftStateItem;
  TAlign = (alNone, alTop, alBottom, alLeft, alRight, alClient, alFrame, alScale, alCenter, alCenterX,
    alCenterY, alFixedLeftTop, alFixedLeftBottom, alFixedRightTop, alFixedRightBottom);
  TZOrder = (zoNone, zoBottom, zoTop);
  TDragMode = (dmManual, dmAutomatic);
  TDragState = (dsDragEnter, dsDragMove, dsDragLeave);
  TScrollCode = (scLineUp, scLineDown, scPageUp, scPageDown, scLineLeft, scLineRight, scPageLeft,
    scPageRight, scHorzTrack, scVertTrack, scHorzPosition, scVertPosition, scHorzEndScroll, scVertEndScroll);
  TPenStyle = (psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame);
  TPenMode = (pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor);
  TBrushStyle = (bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross);
  TBrushMode = (bmTransparent, bmOpaque);

  TControl = class;
{$IFDEF OLDBUILD}
  TCursor = class;
{$ENDIF}
  TCanvas = class;
  TFont = class;
  TForm = class;
  TFrameControl = class;
  TGraphic = class;

  { The record of one message on its way to a control: built on the stack
    of the window procedure or by PERFORM. }
  TMessageRec = record
    Msg: LongWord;
    Receiver: TControl;
    Handle: LongWord;
    Handled: LongWord;
    Param1: LongWord;
    Param2: LongWord;
    Result: LongWord;
  end;
  PMessageRec = ^TMessageRec;

  { One dragged item (the drag and drop of controls). }
  TDragDropData = record
    SourceWindow: LongWord;
    DataType: LongWord;
    Mechanism: LongWord;
    TypeName: String;
    MechanismName: String;
    ContainerName: String;
    SourceName: String;
    TargetName: String;
    SupportedOps: LongWord;
    Operation: LongWord;
    ItemId: LongWord;
  end;

  { What a class registers its windows with (GETCLASSDATA). }
  TClassStyleElements = set of 0..31;
  TClassData = record
    ClassName: String;
    WndProc: Pointer;
    ClassStyle: TClassStyleElements;
    WindowDataBytes: LongWord;
    PMClass: LongWord;
  end;

  { The window style of WinCreateWindow (CREATEPARAMS, zeroed first). }
  TCreateParams = record
    Style: LongWord;
    Reserved: LongWord;
    FrameFlags: LongWord;
  end;

  { Input offered to the form designer: kinds 0 mouse down, 1 up, 2 click,
    3 double click, 4 move, 5 character, 6 key code, 7 paint. }
  TDesignerNotification = record
    Sender: TControl;
    Kind: LongWord;
    Consumed: LongWord;
    case LongInt of
      0: (X, Y: LongInt; Button: TMouseButton; Shift: TShiftState);
      1: (Code: LongWord; RepeatCount: Byte);
      2: (Rect: TRect);
  end;

  { The distances kept to the parent's edges: left, right, lower, upper. }
  TEdgeDistances = record
    Left, Right, Lower, Upper: LongInt;
  end;
  PEdgeDistances = ^TEdgeDistances;
  { Left / width, right edge / width, Bottom / height, upper edge / height. }
  TAlignState = record
    Ratios: array[0..3] of Extended;
  end;
  PAlignState = ^TAlignState;

  TKeyPressEvent = procedure(Sender: TObject; var Key: Char) of object;
  TScanEvent = procedure(Sender: TObject; var KeyCode: TKeyCode) of object;
  TMouseEvent = procedure(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X: LongInt; Y: LongInt)
    of object;
  TMouseMoveEvent = procedure(Sender: TObject; Shift: TShiftState; X: LongInt; Y: LongInt) of object;
  TCommandEvent = procedure(Sender: TObject; var Command: TCommand) of object;
  TPaintEvent = procedure(Sender: TObject; const rec: TRect) of object;
  TCanDragEvent = procedure(Sender: TObject; X: LongInt; Y: LongInt; var Accept: Boolean) of object;
  TStartDragEvent = procedure(Sender: TObject; var DragData: TDragDropData) of object;
  TDragOverEvent = procedure(Sender: TObject; Source: TObject; X: LongInt; Y: LongInt; State: TDragState;
    var Accept: Boolean) of object;
  TDragDropEvent = procedure(Sender: TObject; Source: TObject; X: LongInt; Y: LongInt) of object;
  TEndDragEvent = procedure(Sender: TObject; Target: TObject; X: LongInt; Y: LongInt) of object;
  TExceptionEvent = procedure(Sender: TObject; E: Exception) of object;

  { Lets an event handler stop the default processing of the message that
    caused the event. }
  TLastMsg = class(TObject)
  public
    FControl: TControl;
    procedure SetHandled(Value: Boolean);
    procedure SetResult(Value: LongWord);
    procedure CallDefault;
  end;

  { The base of every visible component. }
  TControl = class(TComponent)
  public
    FParent: TControl;
    FControls: TList;
    FWindowId: LongWord;
    FOldWndProc: Pointer;
    FCursor: TMouseShape;
    FHandle: LongWord;
    FCanvas: TCanvas;
    FCanvasNeedsInit: Boolean;
    FCaption: PString;
    FFrameControl: TFrameControl;
    FLeft, FBottom, FWidth, FHeight: LongInt;
    FXAlign, FYAlign, FXStretch, FYStretch: LongInt;
    FZOrder: TZOrder;
    FPenColor: TColor;
    FColor: TColor;
    FFocused: Boolean;
    FCreationDeferred: Boolean;
    FFont: TFont;
    FEnabled: Boolean;
    FVisible: Boolean;
    FArrowKeyStop: Boolean;
    FTabStop: Boolean;
    FTabOrder: LongInt;
    FTabList: TList;
    FForm: TForm;
    FHint: PString;
    FShowHint: Boolean;
    FParentShowHint: Boolean;
    FParentFont: Boolean;
    FParentPenColor: Boolean;
    FParentColor: Boolean;
    FPaintEnabled: Boolean;
    FSavedEnabled: Boolean;
    FHelpContext: LongInt;
    FAlignState: PAlignState;
    FEdgeDistances: PEdgeDistances;
    FDeadKey: Word;
    FChildrenPending: Boolean;
    FFirstShowPending: Boolean;
    FCanvasOnCreate: Boolean;
    FDesignerMouse: Boolean;
    FDesignerKeys: Boolean;
    FCommand: TCommand;
    FOwnerControl: TControl;
    FOwnPresParamChange: Boolean;
    FDragMode: TDragMode;
    FDragState: TDragState;
    FDragCursor: TMouseShape;
    FMouseCaptured: Boolean;
    FLastMsg: TLastMsg;
    FCurrentMsg: PMessageRec;
    FFontChangeNotify: Boolean;
    FIsPMControl: Boolean;
    FIsEntryField: Boolean;
    FPopupMenu: TComponent;
    FOnEnter: TNotifyEvent;
    FOnExit: TNotifyEvent;
    FOnKeyPress: TKeyPressEvent;
    FOnScan: TScanEvent;
    FOnMouseDown: TMouseEvent;
    FOnMouseMove: TMouseMoveEvent;
    FOnMouseUp: TMouseEvent;
    FOnMouseClick: TMouseEvent;
    FOnMouseDblClick: TMouseEvent;
    FOnResize: TNotifyEvent;
    FOnMove: TNotifyEvent;
    FOnPaint: TPaintEvent;
    FOnCommand: TCommandEvent;
    FOnSetupShow: TNotifyEvent;
    FOnShow: TNotifyEvent;
    FOnHide: TNotifyEvent;
    FOnCanDrag: TCanDragEvent;
    FOnStartDrag: TStartDragEvent;
    FOnEndDrag: TEndDragEvent;
    FOnDragOver: TDragOverEvent;
    FOnDragDrop: TDragDropEvent;
    FOnFontChange: TNotifyEvent;
    FOnDblClick: TNotifyEvent;
    { Private to the framework, behind the fixed fields: the repeat count
      of the key message being decoded; the drag of the control, and in a
      form the drag running in it. }
    FKeyRepeat: LongInt;
    FDragOperation: LongInt;
    FDragInfo: LongWord;
    FDragSource: TControl;
    FDragging: Boolean;
{$IFDEF OLDBUILD}
    { The older build's extras: the text cursor, the group flag, the
      locked update and the canvas a drag canvas replaced. }
    FTextCursor: TCursor;
    FGroup: Boolean;
    FUpdateLocked: Boolean;
    FDragCanvas: TCanvas;
{$ENDIF}

    destructor Destroy; override;
    procedure DefaultHandler(var Message); override;
    procedure SetupComponent; override;
    procedure LoadedFromUFD(Parent: TComponent); override;
{$IFDEF OLDBUILD}
    function GetChildren(Proc: TGetChildProc): LongInt; override;
{$ELSE}
    procedure GetChildren(Proc: TGetChildProc); override;
{$ENDIF}
    function HasParent: Boolean; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure Notification(Operation: TOperation; AComponent: TComponent); override;

    { The message handlers, in slot and table order. }
    procedure WMBeginDrag(var Msg: TMessageRec); virtual WM_BEGINDRAG;
    procedure WMEndDrag(var Msg: TMessageRec); virtual WM_ENDDRAG;
    procedure DMDragOver(var Msg: TMessageRec); virtual DM_DRAGOVER;
    procedure DMDragLeave(var Msg: TMessageRec); virtual DM_DRAGLEAVE;
    procedure DMDrop(var Msg: TMessageRec); virtual DM_DROP;
    procedure WMControl(var Msg: TMessageRec); virtual WM_CONTROL;
    procedure WMButton1Down(var Msg: TMessageRec); virtual WM_BUTTON1DOWN;
    procedure WMButton2Down(var Msg: TMessageRec); virtual WM_BUTTON2DOWN;
    procedure WMSize(var Msg: TMessageRec); virtual WM_SIZE;
    procedure WMMove(var Msg: TMessageRec); virtual WM_MOVE;
    procedure WMPaint(var Msg: TMessageRec); virtual WM_PAINT;
    procedure WMEraseBackground(var Msg: TMessageRec); virtual WM_ERASEBACKGROUND;
    procedure WMPresParamChanged(var Msg: TMessageRec); virtual WM_PRESPARAMCHANGED;
    procedure WMChar(var Msg: TMessageRec); virtual WM_CHAR;
    procedure WMQueryConvertPos(var Msg: TMessageRec); virtual WM_QUERYCONVERTPOS;
    procedure WMCommand(var Msg: TMessageRec); virtual WM_COMMAND;
    procedure WMSetFocus(var Msg: TMessageRec); virtual WM_SETFOCUS;
    procedure WMButton1Up(var Msg: TMessageRec); virtual WM_BUTTON1UP;
    procedure WMButton2Up(var Msg: TMessageRec); virtual WM_BUTTON2UP;
    procedure WMButton1Click(var Msg: TMessageRec); virtual WM_BUTTON1CLICK;
    procedure WMButton1DblClk(var Msg: TMessageRec); virtual WM_BUTTON1DBLCLK;
    procedure WMButton2Click(var Msg: TMessageRec); virtual WM_BUTTON2CLICK;
    procedure WMButton2DblClk(var Msg: TMessageRec); virtual WM_BUTTON2DBLCLK;
    procedure WMMouseMove(var Msg: TMessageRec); virtual WM_MOUSEMOVE;
    procedure WMHScroll(var Msg: TMessageRec); virtual WM_HSCROLL;
    procedure WMVScroll(var Msg: TMessageRec); virtual WM_VSCROLL;
    procedure WMDestroy(var Msg: TMessageRec); virtual WM_DESTROY;
    procedure WMTimer(var Msg: TMessageRec); virtual WM_TIMER;
    procedure WMCaptureFocus(var Msg: TMessageRec); virtual WM_CAPTUREFOCUS;
    procedure WMHelp(var Msg: TMessageRec); virtual WM_HELP;
    procedure WMMeasureItem(var Msg: TMessageRec); virtual WM_MEASUREITEM;
    procedure WMDrawItem(var Msg: TMessageRec); virtual WM_DRAWITEM;
    procedure SetColor(Value: TColor); virtual;
    procedure SetPenColor(Value: TColor); virtual;
    procedure CMParentFontChanged(var Msg: TMessageRec); virtual CM_PARENTFONTCHANGED;
    procedure CMParentPenColorChanged(var Msg: TMessageRec); virtual CM_PARENTPENCOLORCHANGED;
    procedure CMParentColorChanged(var Msg: TMessageRec); virtual CM_PARENTCOLORCHANGED;
    function GetClientRect: TRect; virtual;
    procedure SetClientWidth(Value: LongInt); virtual;
    procedure SetClientHeight(Value: LongInt); virtual;
    function GetClientOrigin: TPoint; virtual;
    procedure SetHeight(Value: LongInt); virtual;
    procedure SetLeft(Value: LongInt); virtual;
    function GetLeft: LongInt; virtual;
    procedure SetBottom(Value: LongInt); virtual;
    function GetBottom: LongInt; virtual;
    procedure SetTop(Value: LongInt); virtual;
    procedure SetRight(Value: LongInt); virtual;
    function GetTabOrder: LongInt; virtual;
    procedure SetFont(Value: TFont); virtual;
    procedure MessageHandler(var Msg: TMessageRec); virtual;
    procedure UpdateWindowPos(ALeft, ABottom, AWidth, AHeight: LongInt); virtual;
    procedure Scroll(ScrollBar: TControl; Code: TScrollCode; var Position: LongInt); virtual;
    function QueryConvertPos(var Pos: TPoint): Boolean; virtual;
    procedure CharEvent(var Key: Char; RepeatCount: LongInt); virtual;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); virtual;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); virtual;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); virtual;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); virtual;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); virtual;
    procedure MouseDblClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); virtual;
    procedure ContextPopup(const Point: TPoint); virtual;
    procedure Resize; virtual;
    procedure Move; virtual;
    procedure SetFocus; virtual;
    procedure KillFocus; virtual;
    procedure Paint(const Rect: TRect); virtual;
    procedure CreateParams(var Params: TCreateParams); virtual;
    procedure GetClassData(var ClassData: TClassData); virtual;
    procedure RegisterClass; virtual;
    procedure SetupShow; virtual;
    procedure CreateError; virtual;
    procedure CreateWnd; virtual;
    procedure RecreateWnd; virtual;
    procedure CreateControls; virtual;
    procedure DisposeWnd; virtual;
    procedure DestroyWnd; virtual;
    procedure RealignControls; virtual;
    procedure CommandEvent(var Command: TCommand); virtual;
    procedure OwnerNotification(var Msg: TMessageRec); virtual;
    procedure DesignerNotification(var Rec: TDesignerNotification); virtual;
    function EvaluateShortCut(KeyCode: TKeyCode): Boolean; virtual;
    procedure CanDrag(X, Y: LongInt; var Accept: Boolean); virtual;
    procedure SetupDragDropData(var Data: TDragDropData); virtual;
    procedure EndDrag(Target: TObject; X, Y: LongInt); virtual;
    procedure DragCanceled; virtual;
    procedure DragOver(Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean); virtual;
    procedure FontChange; virtual;
    procedure DragDrop(Source: TObject; X, Y: LongInt); virtual;
    procedure Show; virtual;
    procedure Hide; virtual;
    procedure ToTop; virtual;
    procedure ToBottom; virtual;
    procedure InsertControl(Child: TControl); virtual;
    procedure RemoveControl(Child: TControl); virtual;
    function CreateCanvas: TCanvas; virtual;
    procedure Redraw(const Rect: TRect); virtual;
    procedure Update; virtual;
    procedure Invalidate; virtual;
    procedure SetWindowPos(ALeft, ABottom, AWidth, AHeight: LongInt); virtual;
    procedure SetBounds(ALeft, ATop, AWidth, AHeight: LongInt); virtual;
    procedure RaiseWindow; virtual;

    { Lists, messages, windows. }
    function GetControlCount: LongInt;
    function GetControl(Index: LongInt): TControl;
    procedure Insert(Child: TControl);
    procedure Remove(Child: TControl);
    procedure SetParent(Value: TControl);
    function Perform(Msg, Param1, Param2: LongWord): LongWord;
    procedure Broadcast(var Msg: TMessageRec);
    procedure NotifyControls(Msg: LongWord);
    function GetLastMsg: TLastMsg;
    function IsModalBlocked: Boolean;
    function DefaultFont: TFont;
    function GetParentForm: TForm;
    function ClientToScreen(const Point: TPoint): TPoint;
    procedure DestroyHandle;
    procedure CreateFormFrame(var ParentWindow, OwnerWindow: LongWord);
    function GetDesigning: Boolean;
    function IsLoading: Boolean;

    { Geometry and visibility. }
    function GetWidth: LongInt;
    procedure SetWidth(Value: LongInt);
    function GetHeight: LongInt;
    function GetTop: LongInt;
    function GetRight: LongInt;
    function GetWindowRect: TRect;
    function GetClientWidth: LongInt;
    function GetClientHeight: LongInt;
    function GetOwnerClientWidth: LongInt;
    function GetOwnerClientHeight: LongInt;
    function GetAlign: TAlign;
    procedure SetAlign(Value: TAlign);
    procedure SetAlignValue(Value: LongInt);
    procedure SetXAlign(Value: LongInt);
    procedure SetYAlign(Value: LongInt);
    procedure SetZOrder(Value: TZOrder);
    function GetVisible: Boolean;
    procedure SetVisible(Value: Boolean);
    function GetEnabled: Boolean;
    procedure SetEnabled(Value: Boolean);
    procedure Enable;
    procedure Disable;

    { Input, focus, painting and presentation parameters. }
    procedure Capture(Value: Boolean);
    procedure Focus;
    procedure CaptureFocus;
    procedure SetTabOrder(Value: LongInt);
    function GetNextTabControl: TControl;
    function GetPrevTabControl: TControl;
    procedure FocusTabControl(Ahead: Boolean);
    procedure FocusNeighbour(KeyCode: TKeyCode);
    function SetPPForegroundColor(Value: TColor): Boolean;
    function SetPPBackgroundColor(Value: TColor): Boolean;
    function SetPPFontNameSize(const Text: String): Boolean;
    procedure SetParentFont(Value: Boolean);
    procedure SetParentPenColor(Value: Boolean);
    procedure SetParentColor(Value: Boolean);
    procedure UpdateFont;
    function GetCaption: String;
    procedure SetCaption(const Value: String);
    function GetHint: String;
    procedure SetHint(const Value: String);
    function GetShowHint: Boolean;
    procedure SetShowHint(Value: Boolean);
    procedure SetPopupMenu(Value: TComponent);
    procedure SetCursor(Value: TMouseShape);
    procedure InvalidateRect(const Rect: TRect);
    procedure Refresh;
    function GetDesignerCoordinates(var Point: TPoint): TControl;
    procedure NotifyDesigner(Kind: LongWord; var Rec: TDesignerNotification);
    procedure DispatchCharKey(var Msg: TMessageRec; Key: Char);
    procedure DispatchScanKey(var Msg: TMessageRec; KeyCode: TKeyCode);
{$IFDEF OLDBUILD}
    procedure InsertComponent(AComponent: TComponent); override;
    function GetCursor: TCursor;
    procedure SetAdoptChildren(Value: Boolean);
    function GetAdoptChildren: Boolean;
    procedure SetGroup(Value: Boolean);
    procedure LockUpdate;
    procedure EnableUpdate;
    procedure CreateDragCanvas;
    procedure DeleteDragCanvas;
{$ENDIF}

    property Parent: TControl read FParent write SetParent;
    property Handle: LongWord read FHandle;
    property Canvas: TCanvas read FCanvas;
    property Controls[Index: LongInt]: TControl read GetControl;
    property ControlCount: LongInt read GetControlCount;
    property TabList: TList read FTabList;
    property Form: TForm read FForm;
    property FrameControl: TFrameControl read FFrameControl;
    property WindowId: LongWord read FWindowId write FWindowId;
    property OldWndProc: Pointer read FOldWndProc;
    property ClientRect: TRect read GetClientRect;
    property ClientWidth: LongInt read GetClientWidth write SetClientWidth;
    property ClientHeight: LongInt read GetClientHeight write SetClientHeight;
    property Focused: Boolean read FFocused;
    property OwnerControl: TControl read FOwnerControl write FOwnerControl;
    property CreationDeferred: Boolean read FCreationDeferred write FCreationDeferred;
    property CanvasOnCreate: Boolean read FCanvasOnCreate write FCanvasOnCreate;
    property PaintEnabled: Boolean read FPaintEnabled write FPaintEnabled;
    property ArrowKeyStop: Boolean read FArrowKeyStop write FArrowKeyStop;
    property DesignerMouse: Boolean read FDesignerMouse write FDesignerMouse;
    property DesignerKeys: Boolean read FDesignerKeys write FDesignerKeys;
    property FontChangeNotify: Boolean read FFontChangeNotify write FFontChangeNotify;
    property Command: TCommand read FCommand write FCommand;
    property LastMsg: TLastMsg read GetLastMsg;
    property Align: TAlign read GetAlign write SetAlign;
    property Caption: String read GetCaption write SetCaption;
    property Color: TColor read FColor write SetColor;
    property PenColor: TColor read FPenColor write SetPenColor;
    property DragCursor: TMouseShape read FDragCursor write FDragCursor;
    property DragMode: TDragMode read FDragMode write FDragMode;
    property Enabled: Boolean read GetEnabled write SetEnabled;
    property Font: TFont read FFont write SetFont;
    property ParentColor: Boolean read FParentColor write SetParentColor;
    property ParentFont: Boolean read FParentFont write SetParentFont;
    property ParentPenColor: Boolean read FParentPenColor write SetParentPenColor;
    property ParentShowHint: Boolean read FParentShowHint write FParentShowHint;
    property PopupMenu: TComponent read FPopupMenu write SetPopupMenu;
    property ShowHint: Boolean read GetShowHint write SetShowHint;
    property TabOrder: LongInt read GetTabOrder write SetTabOrder;
    property TabStop: Boolean read FTabStop write FTabStop;
    property Visible: Boolean read GetVisible write SetVisible;
    property ZOrder: TZOrder read FZOrder write SetZOrder;
    property OnEnter: TNotifyEvent read FOnEnter write FOnEnter;
    property OnExit: TNotifyEvent read FOnExit write FOnExit;
    property OnKeyPress: TKeyPressEvent read FOnKeyPress write FOnKeyPress;
    property OnScan: TScanEvent read FOnScan write FOnScan;
    property OnMouseDown: TMouseEvent read FOnMouseDown write FOnMouseDown;
    property OnMouseMove: TMouseMoveEvent read FOnMouseMove write FOnMouseMove;
    property OnMouseUp: TMouseEvent read FOnMouseUp write FOnMouseUp;
    property OnMouseClick: TMouseEvent read FOnMouseClick write FOnMouseClick;
    property OnMouseDblClick: TMouseEvent read FOnMouseDblClick write FOnMouseDblClick;
    property OnResize: TNotifyEvent read FOnResize write FOnResize;
    property OnMove: TNotifyEvent read FOnMove write FOnMove;
    property OnPaint: TPaintEvent read FOnPaint write FOnPaint;
    property OnCommand: TCommandEvent read FOnCommand write FOnCommand;
    property OnSetupShow: TNotifyEvent read FOnSetupShow write FOnSetupShow;
    property OnShow: TNotifyEvent read FOnShow write FOnShow;
    property OnHide: TNotifyEvent read FOnHide write FOnHide;
    property OnCanDrag: TCanDragEvent read FOnCanDrag write FOnCanDrag;
    property OnStartDrag: TStartDragEvent read FOnStartDrag write FOnStartDrag;
    property OnEndDrag: TEndDragEvent read FOnEndDrag write FOnEndDrag;
    property OnDragOver: TDragOverEvent read FOnDragOver write FOnDragOver;
    property OnDragDrop: TDragDropEvent read FOnDragDrop write FOnDragDrop;
    property OnFontChange: TNotifyEvent read FOnFontChange write FOnFontChange;
    property OnDblClick: TNotifyEvent read FOnDblClick write FOnDblClick;
  published
    property Bottom: LongInt read GetBottom write SetBottom;
    property Height: LongInt read GetHeight write SetHeight;
    property HelpContext: LongInt read FHelpContext write FHelpContext;
    property Hint: String read GetHint write SetHint;
    property Left: LongInt read GetLeft write SetLeft;
    property Cursor: TMouseShape read FCursor write SetCursor;
    property Right: LongInt read GetRight write SetRight stored False;
    property Top: LongInt read GetTop write SetTop stored False;
    property Width: LongInt read GetWidth write SetWidth;
  end;
  TControlClass = class of TControl;

{$IFDEF OLDBUILD}
  { The blinking text cursor of one control's window. }
  TCursor = class(TObject)
  public
    FLEFT: LongInt;
    FBOTTOM: LongInt;
    FWIDTH: LongWord;
    FHEIGHT: LongWord;
    FCREATED: Boolean;
    FBLINKTIME: LongWord;
    FOLDBLINKTIME: LongWord;
    FCONTROL: TControl;
    constructor Create(Control: TControl); virtual;
    procedure SetSize(AWidth, AHeight: LongWord);
    procedure SetPos(X, Y: LongInt);
    procedure Show;
    procedure Hide;
    procedure Remove;
    procedure SetBlinkTime(Milliseconds: LongWord);
    property Left: LongInt read FLEFT;
    property Bottom: LongInt read FBOTTOM;
    property Width: LongWord read FWIDTH;
    property Height: LongWord read FHEIGHT;
    property Created: Boolean read FCREATED;
  end;
{$ENDIF}

{$I FormsFormTypes.inc}
{$I FormsDdeTypes.inc}

  { A pen: line colour, style, mix and width of one canvas. }
  TPen = class(TComponent)
  public
    FCanvas: TCanvas;
    FColor: TColor;
    FStyle: TPenStyle;
    FMode: TPenMode;
    FWidth: LongInt;
    procedure SetupComponent; override;
    procedure SetColor(Value: TColor);
    procedure SetStyle(Value: TPenStyle);
    procedure SetMode(Value: TPenMode);
    procedure SetWidth(Value: LongInt);
  published
    property Color: TColor read FColor write SetColor;
    property Style: TPenStyle read FStyle write SetStyle;
    property Mode: TPenMode read FMode write SetMode;
    property Width: LongInt read FWidth write SetWidth;
  end;

  { A brush: background colour, area pattern and background mix. }
  TBrush = class(TComponent)
  public
    FCanvas: TCanvas;
    FBitmap: TObject;
    FColor: TColor;
    FStyle: TBrushStyle;
    FMode: TBrushMode;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure SetColor(Value: TColor);
    procedure SetStyle(Value: TBrushStyle);
    procedure SetMode(Value: TBrushMode);
  published
    property Color: TColor read FColor write SetColor;
    property Style: TBrushStyle read FStyle write SetStyle;
    property Mode: TBrushMode read FMode write SetMode;
  end;

  { The PM palette selected in a canvas's presentation space. }
  TPalette = class(TComponent)
  public
    FHANDLE: LongWord;
    FCANVAS: TCanvas;
    procedure SetupComponent; override;
{$IFDEF OLDBUILD}
    procedure SetColorArray(Start: LongInt; const Colors: array of TColor);
{$ENDIF}
  end;

  { Drawing in window co-ordinates on one presentation space. }
  TCanvas = class(TComponent)
  public
    FCONTROL: TControl;
    FGRAPHIC: TGraphic;
    FUSEPATH: Boolean;
    FFONT: TFont;
    FFONTWIDTH: LongInt;
    FFONTHEIGHT: LongInt;
    FFONTATTR: TFontAttributes;
    FLINEWIDTH: LongInt;
    FLINETYPE: LongInt;
    FBACKMIX: LongInt;
    FFOREMIX: LongInt;
    FCLIPRGN: LongWord;
    FCLIPRECT: TRect;
    FHANDLE: LongWord;
    FPALETTE: TPalette;
    FBRUSH: TBrush;
    FPEN: TPen;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure EraseBackground; virtual;
    procedure Init; virtual;
    procedure FillArea(const Rect: TRect; AColor: TColor); virtual;
    procedure MoveTo(X, Y: LongInt); virtual;
    procedure DrawLineTo(X, Y: LongInt); virtual;
    procedure DrawLine(X1, Y1, X2, Y2: LongInt); virtual;
    procedure DrawPolyLine(const Points: array of TPoint); virtual;
    procedure DrawPolygon(const Points: array of TPoint); virtual;
    procedure SetPenPosition(const Point: TPoint);
    procedure DrawRectangle(const Rect: TRect);
    procedure DrawFocusRect(const Rect: TRect);
    procedure DrawShadowedBorder(const Rect: TRect; LightColor, DarkColor: TColor);
    procedure DrawArc(X, Y, RadiusX, RadiusY: LongInt; StartAngle, SweepAngle: Extended);
    procedure DrawEllipse(X, Y, RadiusX, RadiusY: LongInt);
    procedure DrawCircle(X, Y, Radius: LongInt);
    procedure SetPixel(X, Y: LongInt; AColor: TColor);
    procedure GetTextExtent(const Text: String; var Width, Height: LongInt);
    procedure DrawStringXY(X, Y: LongInt; const Text: String);
    procedure DrawMnemoStringXY(X, Y: LongInt; const Text: String);
    procedure DrawGraphic(X, Y: LongInt; Graphic: TGraphic);
    procedure DrawStretchedGraphic(X, Y, AWidth, AHeight: LongInt; Graphic: TGraphic);
    procedure SetClipRegion(const Rects: array of TRect);
    procedure SetClipRect(const Rect: TRect);
    procedure DeleteClipRegion;
    procedure ExcludeClipRect(const Rect: TRect);
    procedure BeginPath;
    procedure EndPath;
    procedure FillPath;
    procedure PathToClipRegion(Mode: LongInt);
    function GetHorizontalResolution: LongInt;
    function GetVerticalResolution: LongInt;
    procedure SetFont(Value: TFont);
    procedure CreateFont(Value: TFont; SetPresParam: Boolean);
    procedure SetFontAttr(Value: TFontAttributes);
    function GetFontAttr: TFontAttributes;
    function MakeRGB(Red, Green, Blue: Byte): TColor;
    procedure OpenLinePath;
    procedure CloseLinePath;
{$IFDEF OLDBUILD}
    function GetColor: TColor;
    function GetBackColor: TColor;
    function GetPixel(X, Y: LongInt): TColor;
    function GetPenPosition: TPoint;
    function GetFontHeight: LongInt;
    function GetPattern: LongInt;
    procedure DrawString(const Text: String);
    procedure DrawBezierSpline(X, Y: LongInt; const Points: array of TPoint);
    procedure FloodFill(X, Y: LongInt; AColor: TColor; Surface: Boolean);
    procedure DrawInvertRect(const Rect: TRect);
    procedure DrawRoundShadowedBorder(const Rect: TRect; LightColor, DarkColor: TColor);
{$ENDIF}
    property Handle: LongWord read FHANDLE;
    property Pen: TPen read FPEN;
    property Brush: TBrush read FBRUSH;
    property Font: TFont read FFONT write SetFont;
    property ClipRect: TRect read FCLIPRECT;
  end;

  { The abstract picture: bitmaps, icons and pointers derive from it. }
  TGraphic = class(TComponent)
  public
    FOnChange: TNotifyEvent;
    procedure Draw(Canvas: TCanvas; const Rect: TRect); virtual; abstract;
    procedure PartialDraw(Canvas: TCanvas; const SourceRect, DestRect: TRect); virtual; abstract;
    procedure LoadFromFile(const FileName: String); virtual;
    procedure SaveToFile(const FileName: String); virtual;
    procedure LoadFromStream(Stream: TStream); virtual; abstract;
    procedure SaveToStream(Stream: TStream); virtual; abstract;
    function CreateCopy: TGraphic; virtual; abstract;
    procedure Changed; virtual;
    function GetEmpty: Boolean; virtual; abstract;
    function GetHeight: LongInt; virtual; abstract;
    procedure SetHeight(Value: LongInt); virtual; abstract;
    function GetWidth: LongInt; virtual; abstract;
    procedure SetWidth(Value: LongInt); virtual; abstract;
    function GetHandle: LongWord; virtual; abstract;
    function GetCanvas: TCanvas; virtual; abstract;
    function GetImageSize: LongInt; virtual; abstract;
    procedure WriteUFDResourceOwner(Stream: TStream; const ResourceName: String); virtual; abstract;
    procedure UpdatePalette; virtual; abstract;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

  { A shared font of the screen's pool, use-counted by its holders. }
  TFont = class(TComponent)
  public
    FINTERNALPOINTSIZE: LongInt;
    FFONTINFO: FONTMETRICS;
    FUSECOUNT: LongWord;
    FPRIVATECOPY: Boolean;
    FSYSTEMDEFAULTCOPY: Boolean;
    FRELEASEATZERO: Boolean;
    FFONTTYPE: LongInt;
    procedure SetupComponent; override;
    constructor Create(AOwner: TComponent); override;
    function GetName: String;
    function GetHeight: LongInt;
    function GetWidth: LongInt;
    function GetAttr: TFontAttributes;
    procedure SetAttr(Value: TFontAttributes);
    function GetPointSize: LongInt;
    property FaceName: String read GetName;
    property Height: LongInt read GetHeight;
    property Width: LongInt read GetWidth;
    property Attributes: TFontAttributes read GetAttr write SetAttr;
    property PointSize: LongInt read FINTERNALPOINTSIZE;
  end;

  PMouseShapeNode = ^TMouseShapeNode;
  TMouseShapeNode = record
    Cursor: LongInt;
    Pointer: LongWord;
    Next: PMouseShapeNode;
  end;

  { The invisible window that owns popup menus and receives their
    messages. }
  TMenuPopupWindow = class(TControl)
  public
    procedure WMInitMenu(var Msg: TMessageRec); virtual WM_INITMENU;
    procedure WMMenuEnd(var Msg: TMessageRec); virtual WM_MENUEND;
    procedure WMMenuSelect(var Msg: TMessageRec); virtual WM_MENUSELECT;
  end;

  { The screen: its font pool and metrics, the pointer, the stock mouse
    pointers, the forms and the active control. }
  TScreen = class(TComponent)
  public
    FFONTS: TList;
    FMOUSESHAPELIST: PMouseShapeNode;
    FDEFAULTMOUSESHAPE: LongWord;
    FFORMS: TList;
    FCANVAS: TCanvas;
    FMENUFONT: TFont;
    FSYSTEMDEFAULTFONT: TFont;
    FDESKTOPFONT: TFont;
    FTITLEFONT: TFont;
    FFONTWINDOW: TControl;
    FPOPUPMENUWINDOW: TMenuPopupWindow;
    { Beyond the fixed fields: the pointer that overrides every control's
      Cursor (crDefault: none), the active control and form. }
    FCURSOR: TMouseShape;
    FACTIVECONTROL: TControl;
    FACTIVEFORM: TForm;
    destructor Destroy; override;
    procedure SetupComponent; override;
    function SystemMetrics(Index: LongInt): LongInt;
{$IFDEF OLDBUILD}
    procedure SetMousePos(const Point: TPoint);
{$ENDIF}
    function GetWidth: LongInt;
    function GetHeight: LongInt;
    function GetMousePos: TPoint;
    function GetWindowFromPoint(const Point: TPoint): TControl;
    procedure Update;
    function GetFontCount: LongInt;
    function GetFont(Index: LongInt): TFont;
    function GetSystemDefaultFont: TFont;
    function GetSystemSmallFont: TFont;
    function GetFontFromPointSize(const FaceName: String; PointSize: LongInt): TFont;
    function GetFontFromName(const FaceName: String; AHeight, AWidth: LongInt): TFont;
    function CreateCompatibleFont(Font: TFont): TFont;
    procedure CreateMouseShapes;
    procedure InsertMouseShape(ACursor: LongInt; APointer: LongWord);
    procedure DestroyMouseShapes;
    function GetMouseShape(ACursor: LongInt): LongWord;
    procedure EnumerateFonts;
    procedure QueryFrameFonts;
    property Width: LongInt read GetWidth;
    property Height: LongInt read GetHeight;
    property MousePos: TPoint read GetMousePos;
    property FontCount: LongInt read GetFontCount;
    property Fonts[Index: LongInt]: TFont read GetFont;
    property Canvas: TCanvas read FCANVAS;
    property Cursor: TMouseShape read FCURSOR write FCURSOR;
    property ActiveControl: TControl read FACTIVECONTROL write FACTIVECONTROL;
    property ActiveForm: TForm read FACTIVEFORM write FACTIVEFORM;
    property FontWindow: TControl read FFONTWINDOW;
  end;

  { A periodic event on the window of the control that owns the timer. }
  TTimer = class(TComponent)
  public
    FCONTROL: TControl;
    FID: LongWord;
    FRUNNING: Boolean;
    FTIME: LongInt;
    FInterval: LongInt;
    FOnTimer: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure TimerEvent; virtual;
    procedure Start;
    procedure Stop;
    procedure Increment;
    property Id: LongWord read FID;
    property Running: Boolean read FRUNNING;
    property Time: LongInt read FTIME;
    property Control: TControl read FCONTROL;
  published
    property Interval: LongInt read FInterval write FInterval;
    property OnTimer: TNotifyEvent read FOnTimer write FOnTimer;
  end;

  { The system clipboard (its operations come with the older build's). }
  TClipboard = class(TComponent)
  public
    FOPENWIN: LongWord;
{$IFDEF OLDBUILD}
  published
    function GetOwner: LongWord;
    function GetViewer: LongWord;
    function SetViewer(Window: LongWord): Boolean;
    function Open(Window: LongWord): Boolean;
    function Close: Boolean;
    function Empty: Boolean;
    function SetData(Data, Format: LongWord): Boolean;
    function GetData(Format: LongWord): LongWord;
    function CountFormats: LongInt;
    function EnumFormats(Format: LongWord): LongWord;
    function IsFormatAvailable(Format: LongWord): Boolean;
    function RegisterFormat(const Name: String): LongWord;
    function GetFormatName(Format: LongWord): String;
{$ENDIF}
  end;

  { Where data dragged in from outside the thread is described. }
  TExternalDragDropObject = class(TComponent)
  public
    FDragData: TDragDropData;
  end;

  { The DDE manager: the application name under which the program answers
    and its conversations (completed by the DDE part). }
  TDdeMgr = class(TComponent)
  public
    FAppName: PString;
    FServerTopics: TList;
    FServerItems: TList;
    FServerWindows: TList;
    FClientConversations: TList;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure TerminateConversations;
  end;

  TIdleEvent = procedure(Sender: TObject; var Done: Boolean) of object;
  TMessageEvent = procedure(var Msg: TMessageRec; var Handled: Boolean) of object;
  THelpEvent = procedure(Context: LongInt; var Handled: Boolean) of object;

  { The program's one application object: the main form and the forms
    created with it, the message loop, help, hints, the menu commands,
    the application font and what the system reports about itself. }
  TApplication = class(TComponent)
  public
    FMAINFORM: TForm;
    FSHOWMAINFORM: Boolean;
    FICON: TGraphic;
    FHELPFILE: PString;
    FHELPWINDOWTITLE: PString;
    FHELPWINDOW: LongWord;
    FHINTTIMER: TTimer;
    FHINTCONTROL: TControl;
    FHINTPARENT: TControl;
    FHINTWINDOW: TControl;
    FHINT: String;
    FSHOWHINT: Boolean;
    FHINTPAUSE: LongInt;
    FHINTCOLOR: TColor;
    FHINTBACKCOLOR: TColor;
    FHINTPS: LongWord;
    FHINTDC: LongWord;
    FHINTREC: TRect;
    FHINTBACKGROUND: LongWord;
    FHINTSTYLE: LongInt;
    FMENUITEMLIST: TList;
    FFONT: TFont;
    FSYSTEMLOOK: LongInt;
    FDBCS: Boolean;
    FTERMINATED: Boolean;
    FCURRENTEXCEPTION: Exception;
    FONHINT: TNotifyEvent;
    FONIDLE: TIdleEvent;
    FONMESSAGE: TMessageEvent;
    FONHINTSIZE: TEventSlot;
    FONHINTDRAW: TEventSlot;
    FONEXCEPTION: TExceptionEvent;
    FONHELP: THelpEvent;
    FONSHOWHINT: TEventSlot;
    destructor Destroy; override;
    procedure SetupComponent; override;
    constructor Create; virtual;
    procedure RunFailed; virtual;
    function HelpContextEvent(Context: LongInt): Boolean; virtual;
    procedure CreateForm(FormClass: TComponentClass; var Form);
    procedure CreateAutoForms;
    procedure Run;
    function ProcessMessage: Boolean;
    procedure HandleMessage;
    procedure Idle;
    procedure Terminate;
    procedure HandleException(Sender: TObject);
    procedure ReRaiseException(E: Exception);
    function GetIcon: TGraphic;
    procedure GetHelpFile(var S: String);
    procedure GetHelpWindowTitle(var S: String);
    procedure SetHelpFile(const S: String);
    procedure SetHelpWindowTitle(const S: String);
    function ShowHelpContext(Context: LongInt): Boolean;
    procedure HelpIndex;
    procedure HelpContents;
    procedure HelpOnHelp;
    procedure KeysHelp;
    procedure SetHint(const Value: String);
    procedure SetFont(Value: TFont);
    procedure HintTimerExpired;
    procedure RemoveHint;
    procedure ReportException(Sender: TObject; E: SysException);
    function NewMenuItem(Item: TObject): LongInt;
    procedure FreeMenuItem(Id: LongWord);
    property MainForm: TForm read FMAINFORM;
    property ShowMainForm: Boolean read FSHOWMAINFORM write FSHOWMAINFORM;
    property Terminated: Boolean read FTERMINATED;
    property Font: TFont read FFONT write SetFont;
    property Hint: String read FHINT write SetHint;
    property HelpWindow: LongWord read FHELPWINDOW;
    property ShowHint: Boolean read FSHOWHINT write FSHOWHINT;
    property HintPause: LongInt read FHINTPAUSE write FHINTPAUSE;
    property SystemLook: LongInt read FSYSTEMLOOK;
    property DBCSSystem: Boolean read FDBCS;
    property OnHint: TNotifyEvent read FONHINT write FONHINT;
    property OnIdle: TIdleEvent read FONIDLE write FONIDLE;
    property OnMessage: TMessageEvent read FONMESSAGE write FONMESSAGE;
    property OnException: TExceptionEvent read FONEXCEPTION write FONEXCEPTION;
    property OnHelp: THelpEvent read FONHELP write FONHELP;
  end;

  { What the palette library's host hands over (packed, 49 bytes): its
    heap (segment table, size, current segment and that segment's table
    entry, mutex), its screen, application and clipboard objects and its
    shared empty string.  The words at 4 and 8 are not used. }
  TPaletteSetupRecord = record
    HeapSegmentTable: Pointer;
    HeapReserved1: LongWord;
    HeapReserved2: LongWord;
    HeapSize: LongWord;
    HeapCurrent: LongWord;
    HeapCurrentEntry: LongWord;
    HeapMutex: LongWord;
    Screen: TScreen;
    Application: TApplication;
    Clipboard: TClipboard;
    HookArgument: LongWord;
    HookCalled: Byte;
    EmptyString: PString;
  end;
  PPaletteSetupRecord = ^TPaletteSetupRecord;
  TSetupHook = procedure(Argument: LongWord);

var
  Screen: TScreen;
  Clipboard: TClipboard;
  Application: TApplication;
  TimerList: TList;
  TimerIdTable: PByteArray;
  TimerMutex: LongWord;
  ExternalDragDropObject: TExternalDragDropObject;
  DdeMgr: TDdeMgr;
  FormList: TList;
  DbcsLeadBytes: array[0..255] of Byte;
  DbcsStatusHeight: LongInt;
  { Set by SETUPTVPAL: running inside the development environment's
    designer, and the reader's second designer flag. }
  DesignerFallback: Boolean;
  SetupHook: TSetupHook;
  { The class of icons (the graphics part registers it); nil: forms keep
    no icon copies. }
  IconClass: TGraphicClass;

procedure RegisterAutomaticForm(FormClass: TComponentClass; var FormVariable);
function SendMsg(Window, Msg, Param1, Param2: LongWord): LongWord;
function PostMsg(Window, Msg, Param1, Param2: LongWord): LongWord;
function WindowToControl(Window: LongWord): TControl;
function Point(X, Y: LongInt): TPoint;
function Rect(Left, Bottom, Right, Top: LongInt): TRect;
procedure AddToList(var List: TList; Item: Pointer);
procedure RemoveFromList(var List: TList; Item: Pointer);
function IndexInList(List: TList; Item: Pointer): LongInt;
function ControlWndProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
function DefaultWndProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
procedure PopupMenuAt(Menu: TComponent; Control: TControl; X, Y: LongInt);
function ShortCutText(Key: TKeyCode): String;
function KeyRepeatCount(const Msg: TMessageRec): LongInt;
function GetLongHint(const Hint: String): String;
function GetShortHint(const Hint: String): String;
function MakeDdeStruct(Partner: LongWord; const ItemName: String; Status, Format: Word; Data: Pointer;
  DataLength: LongInt): Pointer;

function ColorToRGB(Color: TColor): TColor;
function MakeRGB(Red, Green, Blue: Byte): TColor;
procedure UnionRect(var Dest: TRect; const R1, R2: TRect);
procedure IntersectRect(var Dest: TRect; const R1, R2: TRect);
procedure CheckEmptyRect(var R: TRect);
function IsRectEmpty(const R: TRect): Boolean;
procedure InflateRect(var R: TRect; DX, DY: LongInt);
function PointInRect(const P: TPoint; const R: TRect): Boolean;

function AttributeSuffix(const Text: String; Attributes: TFontAttributes): String;
procedure ReleaseFont(Font: TFont);
procedure UseFont(Font: TFont);

function ReadFontResource(Data: Pointer; Size: LongInt): TFont;
function WriteFontResource(Writer: TStream; const ResourceName: String; Font: TFont): Boolean;

procedure SetupTVPal(var Setup: TPaletteSetupRecord);
procedure FillPaletteSetup(var Setup: TPaletteSetupRecord);
procedure ReadDbcsRanges(const Ranges; Count: LongInt);
function BuildFontResource(Font: TFont; var Block: Pointer; var Size: LongInt): Boolean;

implementation

{ The framework's own mouse pointers (crCross, crUpArrow, crHSplit,
  crVSplit, crSQLWait, crAppStart, crHelp), drawn by FormsPointers.py:
  every program that links the unit carries them. }
{$R FormsPointers}

{$I FormsControl.inc}
{$I FormsGeometry.inc}
{$I FormsInput.inc}
{$I FormsCanvas.inc}
{$I FormsScreen.inc}
{$I FormsTimer.inc}
{$I FormsFontRes.inc}
{$I FormsUfd.inc}
{$I FormsSetup.inc}
{$IFDEF OLDBUILD}
{$I FormsToolBar.inc}
{$ENDIF}
{$I FormsFrame.inc}
{$I FormsForm.inc}
{$I FormsShortCut.inc}
{$I FormsMenu.inc}
{$I FormsMdi.inc}
{$I FormsHint.inc}
{$I FormsDrag.inc}
{$I FormsDde.inc}
{$I FormsApp.inc}
{$IFDEF OLDBUILD}
{$I FormsOldBuild.inc}
{$ENDIF}

initialization
  InitForms;
  InitMenus;
finalization
  DoneForms;
end.
