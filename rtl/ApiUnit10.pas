{ Unit ApiUnit10: the Presentation Manager (PMWIN, and of PMGPI the
  drawing calls) declarations that the run-time, the class library and PM
  programs use, and MakeLongSwapped for the window code's message
  parameters. }
unit ApiUnit10;

interface

const
  HWND_DESKTOP = 1;
  HWND_OBJECT = 2;
  HWND_TOP = 3;
  HWND_BOTTOM = 4;
  MB_OK = $0000;
  MB_OKCANCEL = $0001;
  MB_YESNO = $0004;
  MB_ERROR = $0040;
  MB_QUERY = $0010;
  MB_MOVEABLE = $4000;
  MBID_OK = 1;
  MBID_CANCEL = 2;
  MBID_YES = 6;
  MBID_NO = 7;
  SV_CXSCREEN = 20;
  SV_CYSCREEN = 21;
  WM_NULL = $0000;
  WM_CREATE = $0001;
  WM_DESTROY = $0002;
  WM_SIZE = $0007;
  WM_COMMAND = $0020;
  WM_PAINT = $0023;
  WM_TIMER = $0024;
  WM_CLOSE = $0029;
  WM_QUIT = $002A;
  WM_CONTROL = $0030;
  WM_CHAR = $007A;
  WM_USER = $1000;

  WS_VISIBLE = $80000000;
  WS_DISABLED = $40000000;
  WS_CLIPCHILDREN = $20000000;
  WS_GROUP = $00010000;
  WS_TABSTOP = $00020000;
  CS_SIZEREDRAW = $0004;

  WC_FRAME = $FFFF0001;
  WC_BUTTON = $FFFF0003;
  WC_MENU = $FFFF0004;
  WC_STATIC = $FFFF0005;
  WC_ENTRYFIELD = $FFFF0006;
  WC_LISTBOX = $FFFF0007;

  FCF_TITLEBAR = $0001;
  FCF_SYSMENU = $0002;
  FCF_MENU = $0004;
  FCF_SIZEBORDER = $0008;
  FCF_MINBUTTON = $0010;
  FCF_MAXBUTTON = $0020;
  FCF_MINMAX = $0030;
  FCF_SHELLPOSITION = $0400;
  FCF_TASKLIST = $0800;
  FCF_ACCELTABLE = $8000;
  FID_MENU = $8005;
  FID_CLIENT = $8008;

  SWP_SIZE = $0001;
  SWP_MOVE = $0002;
  SWP_ZORDER = $0004;
  SWP_SHOW = $0008;
  SWP_HIDE = $0010;
  SWP_ACTIVATE = $0080;

  BS_PUSHBUTTON = $0000;
  BS_DEFAULT = $0400;
  ES_AUTOSCROLL = $0004;
  ES_MARGIN = $0008;
  EN_SETFOCUS = $0001;
  EN_KILLFOCUS = $0002;
  EN_CHANGE = $0004;
  CMDSRC_PUSHBUTTON = 1;
  CMDSRC_MENU = 2;
  CMDSRC_ACCELERATOR = 3;

  SPTR_ARROW = 1;
  SPTR_ICONINFORMATION = 11;
  SPTR_ICONERROR = 13;
  DP_NORMAL = 0;
  DBM_NORMAL = 0;
  DBM_STRETCH = 4;

  LCOL_RESET = 1;
  LCOLF_RGB = 3;
  DRO_FILL = 1;
  DRO_OUTLINE = 2;
  DRO_OUTLINEFILL = 3;
  BA_BOUNDARY = 1;
  BA_INCL = 8;
  TXTBOX_BOTTOMLEFT = 1;
  TXTBOX_COUNT = 5;

type
  POINTL = record
    x, y: LongInt;
  end;
  RECTL = record
    xLeft, yBottom, xRight, yTop: LongInt;
  end;
  { A message as the queue holds it. }
  QMSG = record
    hwnd, msg, mp1, mp2, time: LongWord;
    ptl: POINTL;
    reserved: LongWord;
  end;

function MakeLongSwapped(High, Low: Word): LongWord;

function WinInitialize(Options: LongWord): LongWord; APIENTRY;
function WinTerminate(AnchorBlock: LongWord): LongWord; APIENTRY;
function WinCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord; APIENTRY;
function WinDestroyMsgQueue(Queue: LongWord): LongWord; APIENTRY;
function WinQueryAnchorBlock(Window: LongWord): LongWord; APIENTRY;
function WinQueryActiveWindow(Desktop: LongWord): LongWord; APIENTRY;
function WinMessageBox(Parent, Owner: LongWord; Text, Caption: PChar; Id, Style: LongWord): LongWord; APIENTRY;
function WinQuerySysValue(Desktop, Index: LongWord): LongInt; APIENTRY;
function WinPostMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
function WinAlarm(Desktop, Style: LongWord): LongWord; APIENTRY;
function WinRegisterClass(AnchorBlock: LongWord; ClassName: PChar; WndProc: Pointer; Style, WindowWords: LongWord):
  LongWord; APIENTRY;
function WinCreateStdWindow(Parent, Style: LongWord; var CreateFlags: LongWord; ClientClass, Title: PChar;
  ClientStyle, Module, Id: LongWord; var Client: LongWord): LongWord; APIENTRY;
function WinCreateWindow(Parent: LongWord; ClassName, Text: PChar; Style: LongWord; X, Y, Cx, Cy: LongInt;
  Owner, InsertBehind, Id: LongWord; CtlData, PresParams: Pointer): LongWord; APIENTRY;
function WinDestroyWindow(Window: LongWord): LongWord; APIENTRY;
function WinDefWindowProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
function WinGetMsg(AnchorBlock: LongWord; var Msg: QMSG; Filter, First, Last: LongWord): LongWord; APIENTRY;
function WinPeekMsg(AnchorBlock: LongWord; var Msg: QMSG; Filter, First, Last, Options: LongWord): LongWord;
  APIENTRY;
function WinDispatchMsg(AnchorBlock: LongWord; var Msg: QMSG): LongWord; APIENTRY;
function WinSendMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
function WinSetWindowPos(Window, InsertBehind: LongWord; X, Y, Cx, Cy: LongInt; Flags: LongWord): LongWord;
  APIENTRY;
function WinShowWindow(Window, Show: LongWord): LongWord; APIENTRY;
function WinSetFocus(Desktop, Window: LongWord): LongWord; APIENTRY;
function WinQueryFocus(Desktop: LongWord): LongWord; APIENTRY;
function WinWindowFromID(Parent, Id: LongWord): LongWord; APIENTRY;
function WinQueryWindowText(Window: LongWord; Size: LongInt; Buffer: PChar): LongInt; APIENTRY;
function WinSetWindowText(Window: LongWord; Text: PChar): LongWord; APIENTRY;
function WinQueryWindowULong(Window: LongWord; Index: LongInt): LongWord; APIENTRY;
function WinSetWindowULong(Window: LongWord; Index: LongInt; Value: LongWord): LongWord; APIENTRY;
function WinSubclassWindow(Window: LongWord; WndProc: Pointer): Pointer; APIENTRY;
function WinStartTimer(AnchorBlock, Window, Id, Timeout: LongWord): LongWord; APIENTRY;
function WinStopTimer(AnchorBlock, Window, Id: LongWord): LongWord; APIENTRY;
function WinBeginPaint(Window, Ps: LongWord; Rect: Pointer): LongWord; APIENTRY;
function WinEndPaint(Ps: LongWord): LongWord; APIENTRY;
function WinQueryWindowRect(Window: LongWord; var Rect: RECTL): LongWord; APIENTRY;
function WinFillRect(Ps: LongWord; var Rect: RECTL; Color: LongInt): LongWord; APIENTRY;
function WinQuerySysPointer(Desktop: LongWord; Id: LongInt; Copy: LongWord): LongWord; APIENTRY;
function WinDrawPointer(Ps: LongWord; X, Y: LongInt; Pointer, Flags: LongWord): LongWord; APIENTRY;
function WinDrawBitmap(Ps, Bitmap: LongWord; Source, Dest: Pointer; Fore, Back: LongInt; Flags: LongWord): LongWord;
  APIENTRY;

function GpiCreateLogColorTable(Ps, Options: LongWord; Format, Start, Count: LongInt; Table: Pointer): LongWord;
  APIENTRY;
function GpiSetColor(Ps: LongWord; Color: LongInt): LongWord; APIENTRY;
function GpiMove(Ps: LongWord; var Point: POINTL): LongWord; APIENTRY;
function GpiLine(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY;
function GpiPolyLine(Ps: LongWord; Count: LongInt; Points: Pointer): LongInt; APIENTRY;
function GpiBox(Ps: LongWord; Control: LongInt; var Corner: POINTL; HRound, VRound: LongInt): LongInt; APIENTRY;
function GpiFullArc(Ps: LongWord; Control, Multiplier: LongInt): LongInt; APIENTRY;
function GpiBeginArea(Ps, Options: LongWord): LongWord; APIENTRY;
function GpiEndArea(Ps: LongWord): LongInt; APIENTRY;
function GpiSetLineWidthGeom(Ps: LongWord; Width: LongInt): LongWord; APIENTRY;
function GpiBeginPath(Ps: LongWord; Id: LongInt): LongWord; APIENTRY;
function GpiEndPath(Ps: LongWord): LongWord; APIENTRY;
function GpiStrokePath(Ps: LongWord; Id: LongInt; Options: LongWord): LongInt; APIENTRY;
function GpiCharStringAt(Ps: LongWord; var Point: POINTL; Count: LongInt; Text: PChar): LongInt; APIENTRY;
function GpiQueryTextBox(Ps: LongWord; Count: LongInt; Text: PChar; Points: LongInt; Box: Pointer): LongWord;
  APIENTRY;
function GpiLoadBitmap(Ps, Module, Id: LongWord; Width, Height: LongInt): LongWord; APIENTRY;
function GpiDeleteBitmap(Bitmap: LongWord): LongWord; APIENTRY;

implementation

uses ApiUnit1;

function MakeLongSwapped(High, Low: Word): LongWord;
begin
  Result := MakeLong(Low, High);
end;

function WinInitialize(Options: LongWord): LongWord; APIENTRY; external 'PMWIN' index 763;
function WinTerminate(AnchorBlock: LongWord): LongWord; APIENTRY; external 'PMWIN' index 888;
function WinCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord; APIENTRY; external 'PMWIN' index 716;
function WinDestroyMsgQueue(Queue: LongWord): LongWord; APIENTRY; external 'PMWIN' index 726;
function WinQueryAnchorBlock(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 800;
function WinQueryActiveWindow(Desktop: LongWord): LongWord; APIENTRY; external 'PMWIN' index 799;
function WinMessageBox(Parent, Owner: LongWord; Text, Caption: PChar; Id, Style: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 789;
function WinQuerySysValue(Desktop, Index: LongWord): LongInt; APIENTRY; external 'PMWIN' index 829;
function WinPostMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY; external 'PMWIN' index 919;
function WinAlarm(Desktop, Style: LongWord): LongWord; APIENTRY; external 'PMWIN' index 701;
function WinRegisterClass(AnchorBlock: LongWord; ClassName: PChar; WndProc: Pointer; Style, WindowWords: LongWord):
  LongWord; APIENTRY; external 'PMWIN' index 926;
function WinCreateStdWindow(Parent, Style: LongWord; var CreateFlags: LongWord; ClientClass, Title: PChar;
  ClientStyle, Module, Id: LongWord; var Client: LongWord): LongWord; APIENTRY; external 'PMWIN' index 908;
function WinCreateWindow(Parent: LongWord; ClassName, Text: PChar; Style: LongWord; X, Y, Cx, Cy: LongInt;
  Owner, InsertBehind, Id: LongWord; CtlData, PresParams: Pointer): LongWord; APIENTRY; external 'PMWIN' index 909;
function WinDestroyWindow(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 728;
function WinDefWindowProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY; external 'PMWIN' index 911;
function WinGetMsg(AnchorBlock: LongWord; var Msg: QMSG; Filter, First, Last: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 915;
function WinPeekMsg(AnchorBlock: LongWord; var Msg: QMSG; Filter, First, Last, Options: LongWord): LongWord;
  APIENTRY; external 'PMWIN' index 918;
function WinDispatchMsg(AnchorBlock: LongWord; var Msg: QMSG): LongWord; APIENTRY; external 'PMWIN' index 912;
function WinSendMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY; external 'PMWIN' index 920;
function WinSetWindowPos(Window, InsertBehind: LongWord; X, Y, Cx, Cy: LongInt; Flags: LongWord): LongWord;
  APIENTRY; external 'PMWIN' index 875;
function WinShowWindow(Window, Show: LongWord): LongWord; APIENTRY; external 'PMWIN' index 883;
function WinSetFocus(Desktop, Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 860;
function WinQueryFocus(Desktop: LongWord): LongWord; APIENTRY; external 'PMWIN' index 817;
function WinWindowFromID(Parent, Id: LongWord): LongWord; APIENTRY; external 'PMWIN' index 899;
function WinQueryWindowText(Window: LongWord; Size: LongInt; Buffer: PChar): LongInt; APIENTRY;
  external 'PMWIN' index 841;
function WinSetWindowText(Window: LongWord; Text: PChar): LongWord; APIENTRY; external 'PMWIN' index 877;
function WinQueryWindowULong(Window: LongWord; Index: LongInt): LongWord; APIENTRY; external 'PMWIN' index 843;
function WinSetWindowULong(Window: LongWord; Index: LongInt; Value: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 878;
function WinSubclassWindow(Window: LongWord; WndProc: Pointer): Pointer; APIENTRY; external 'PMWIN' index 929;
function WinStartTimer(AnchorBlock, Window, Id, Timeout: LongWord): LongWord; APIENTRY; external 'PMWIN' index 884;
function WinStopTimer(AnchorBlock, Window, Id: LongWord): LongWord; APIENTRY; external 'PMWIN' index 885;
function WinBeginPaint(Window, Ps: LongWord; Rect: Pointer): LongWord; APIENTRY; external 'PMWIN' index 703;
function WinEndPaint(Ps: LongWord): LongWord; APIENTRY; external 'PMWIN' index 738;
function WinQueryWindowRect(Window: LongWord; var Rect: RECTL): LongWord; APIENTRY; external 'PMWIN' index 840;
function WinFillRect(Ps: LongWord; var Rect: RECTL; Color: LongInt): LongWord; APIENTRY; external 'PMWIN' index 743;
function WinQuerySysPointer(Desktop: LongWord; Id: LongInt; Copy: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 828;
function WinDrawPointer(Ps: LongWord; X, Y: LongInt; Pointer, Flags: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 732;
function WinDrawBitmap(Ps, Bitmap: LongWord; Source, Dest: Pointer; Fore, Back: LongInt; Flags: LongWord): LongWord;
  APIENTRY; external 'PMWIN' index 730;

function GpiCreateLogColorTable(Ps, Options: LongWord; Format, Start, Count: LongInt; Table: Pointer): LongWord;
  APIENTRY; external 'PMGPI' index 592;
function GpiSetColor(Ps: LongWord; Color: LongInt): LongWord; APIENTRY; external 'PMGPI' index 517;
function GpiMove(Ps: LongWord; var Point: POINTL): LongWord; APIENTRY; external 'PMGPI' index 404;
function GpiLine(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY; external 'PMGPI' index 398;
function GpiPolyLine(Ps: LongWord; Count: LongInt; Points: Pointer): LongInt; APIENTRY; external 'PMGPI' index 415;
function GpiBox(Ps: LongWord; Control: LongInt; var Corner: POINTL; HRound, VRound: LongInt): LongInt; APIENTRY;
  external 'PMGPI' index 356;
function GpiFullArc(Ps: LongWord; Control, Multiplier: LongInt): LongInt; APIENTRY; external 'PMGPI' index 393;
function GpiBeginArea(Ps, Options: LongWord): LongWord; APIENTRY; external 'PMGPI' index 352;
function GpiEndArea(Ps: LongWord): LongInt; APIENTRY; external 'PMGPI' index 385;
function GpiSetLineWidthGeom(Ps: LongWord; Width: LongInt): LongWord; APIENTRY; external 'PMGPI' index 532;
function GpiBeginPath(Ps: LongWord; Id: LongInt): LongWord; APIENTRY; external 'PMGPI' index 354;
function GpiEndPath(Ps: LongWord): LongWord; APIENTRY; external 'PMGPI' index 387;
function GpiStrokePath(Ps: LongWord; Id: LongInt; Options: LongWord): LongInt; APIENTRY; external 'PMGPI' index 554;
function GpiCharStringAt(Ps: LongWord; var Point: POINTL; Count: LongInt; Text: PChar): LongInt; APIENTRY;
  external 'PMGPI' index 359;
function GpiQueryTextBox(Ps: LongWord; Count: LongInt; Text: PChar; Points: LongInt; Box: Pointer): LongWord;
  APIENTRY; external 'PMGPI' index 489;
function GpiLoadBitmap(Ps, Module, Id: LongWord; Width, Height: LongInt): LongWord; APIENTRY;
  external 'PMGPI' index 399;
function GpiDeleteBitmap(Bitmap: LongWord): LongWord; APIENTRY; external 'PMGPI' index 371;

initialization
end.
