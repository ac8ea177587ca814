{ Unit ApiUnit10: the Presentation Manager (PMWIN and PMGPI) declarations
  that the run-time, the class library and PM programs use, and
  MakeLongSwapped for the window code's message parameters. }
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

  { Window messages. }
  WM_MOVE = $0006;
  WM_ENABLE = $0004;
  WM_SHOW = $0005;
  WM_ACTIVATE = $000D;
  WM_SETFOCUS = $000F;
  WM_HELP = $0022;
  WM_PRESPARAMCHANGED = $002F;
  WM_VSCROLL = $0031;
  WM_HSCROLL = $0032;
  WM_INITMENU = $0033;
  WM_MENUSELECT = $0034;
  WM_MENUEND = $0035;
  WM_DRAWITEM = $0036;
  WM_MEASUREITEM = $0037;
  WM_ERASEBACKGROUND = $004F;
  WM_MOUSEMOVE = $0070;
  WM_BUTTON1DOWN = $0071;
  WM_BUTTON1UP = $0072;
  WM_BUTTON1DBLCLK = $0073;
  WM_BUTTON2DOWN = $0074;
  WM_BUTTON2UP = $0075;
  WM_BUTTON2DBLCLK = $0076;
  WM_QUERYCONVERTPOS = $00B0;
  WM_BUTTON1CLICK = $0413;
  WM_BUTTON2CLICK = $0416;
  WM_BEGINDRAG = $0420;
  WM_ENDDRAG = $0421;
  DM_DRAGLEAVE = $032D;
  DM_DRAGOVER = $032E;
  DM_DROP = $032F;
  BN_CLICKED = 1;
  QCP_NOCONVERT = 0;
  QCP_CONVERT = 1;

  { WM_CHAR flags (low word of mp1). }
  KC_CHAR = $0001;
  KC_VIRTUALKEY = $0002;
  KC_SCANCODE = $0004;
  KC_SHIFT = $0008;
  KC_CTRL = $0010;
  KC_ALT = $0020;
  KC_KEYUP = $0040;
  KC_PREVDOWN = $0080;
  KC_LONEKEY = $0100;
  KC_DEADKEY = $0200;
  KC_COMPOSITE = $0400;
  KC_INVALIDCOMP = $0800;

  { Virtual keys. }
  VK_BUTTON1 = $01;
  VK_BUTTON2 = $02;
  VK_BUTTON3 = $03;
  VK_TAB = $06;
  VK_BACKTAB = $07;
  VK_NEWLINE = $08;
  VK_SHIFT = $09;
  VK_CTRL = $0A;
  VK_ALT = $0B;
  VK_ESC = $0F;
  VK_SPACE = $10;
  VK_LEFT = $15;
  VK_UP = $16;
  VK_RIGHT = $17;
  VK_DOWN = $18;
  VK_ENTER = $1E;
  VK_F1 = $20;

  { Window words, queries and styles. }
  QWL_USER = 0;
  QW_PARENT = 5;
  QW_OWNER = 4;
  WS_CLIPSIBLINGS = $10000000;
  WS_SAVEBITS = $04000000;
  WS_SYNCPAINT = $02000000;
  CS_MOVENOTIFY = $00000001;
  CS_CLIPCHILDREN = $20000000;
  CS_CLIPSIBLINGS = $10000000;
  CS_PARENTCLIP = $08000000;
  CS_SAVEBITS = $04000000;
  CS_SYNCPAINT = $02000000;
  CS_HITTEST = $00000008;
  CS_FRAME = $00000020;
  WC_TITLEBAR = $FFFF0009;
  WC_SCROLLBAR = $FFFF0008;
  FID_SYSMENU = $8002;
  FID_TITLEBAR = $8003;
  SWP_DEACTIVATE = $0100;
  PM_REMOVE = $0001;
  PM_NOREMOVE = $0000;

  { Presentation parameters. }
  PP_FOREGROUNDCOLOR = 1;
  PP_BACKGROUNDCOLOR = 3;
  PP_DISABLEDBACKGROUNDCOLOR = 11;
  PP_FONTNAMESIZE = 15;
  QPF_NOINHERIT = $0001;

  { System values, pointers and colours. }
  SV_CXPOINTER = 40;
  SPTR_TEXT = 2;
  SPTR_WAIT = 3;
  SPTR_SIZE = 4;
  SPTR_MOVE = 5;
  SPTR_SIZENWSE = 6;
  SPTR_SIZENESW = 7;
  SPTR_SIZEWE = 8;
  SPTR_SIZENS = 9;
  SPTR_ILLEGAL = 18;
  SPTR_FILE = 19;
  SPTR_MULTFILE = 21;
  SYSCLR_WINDOWSTATICTEXT = -26;
  SYSCLR_WINDOW = -20;
  SYSCLR_WINDOWTEXT = -17;

  { GPI. }
  GPI_ERROR = 0;
  FM_ZERO = 9;
  FM_ONE = 17;
  FM_LEAVEALONE = 5;
  FM_INVERT = 12;
  FM_OVERPAINT = 2;
  FM_NOTCOPYSRC = 14;
  FM_MERGESRCNOT = 13;
  FM_MASKSRCNOT = 8;
  FM_MERGENOTSRC = 15;
  FM_SUBTRACT = 7;
  FM_OR = 1;
  FM_NOTMERGESRC = 10;
  FM_AND = 6;
  FM_NOTMASKSRC = 16;
  FM_XOR = 4;
  FM_NOTXORSRC = 11;
  BM_LEAVEALONE = 5;
  BM_OVERPAINT = 2;
  LINETYPE_DOT = 1;
  LINETYPE_SHORTDASH = 2;
  LINETYPE_DASHDOT = 3;
  LINETYPE_DOUBLEDOT = 4;
  LINETYPE_LONGDASH = 5;
  LINETYPE_DASHDOUBLEDOT = 6;
  LINETYPE_SOLID = 7;
  LINETYPE_INVISIBLE = 8;
  LINETYPE_ALTERNATE = 9;
  PATSYM_DENSE5 = 5;
  PATSYM_DENSE7 = 7;
  PATSYM_VERT = 9;
  PATSYM_HORIZ = 10;
  PATSYM_DIAG1 = 11;
  PATSYM_DIAG3 = 13;
  PATSYM_SOLID = 16;
  PATSYM_BLANK = 64;
  POLYGON_BOUNDARY = $0001;
  POLYGON_ALTERNATE = 0;
  POLYGON_INCL = $0008;
  FPATH_ALTERNATE = 0;
  CRGN_OR = 1;
  CRGN_COPY = 2;
  CRGN_XOR = 4;
  CRGN_AND = 6;
  CRGN_DIFF = 7;
  CAPS_HORIZONTAL_RESOLUTION = 8;
  CAPS_VERTICAL_RESOLUTION = 9;
  CAPS_HORIZONTAL_FONT_RES = 37;
  CAPS_VERTICAL_FONT_RES = 38;
  CVTC_DEVICE = 5;
  CVTC_PAGE = 4;
  FONT_DEFAULT = 1;
  FONT_MATCH = 2;
  QF_PUBLIC = $0001;
  FATTR_SEL_ITALIC = $0001;
  FATTR_SEL_UNDERSCORE = $0002;
  FATTR_SEL_OUTLINE = $0008;
  FATTR_SEL_STRIKEOUT = $0010;
  FATTR_SEL_BOLD = $0020;
  FATTR_TYPE_KERNING = $0004;
  FATTR_TYPE_MBCS = $0008;
  FATTR_TYPE_DBCS = $0010;
  FATTR_FONTUSE_OUTLINE = $0004;
  FATTR_FONTUSE_TRANSFORMABLE = $0008;
  FM_SEL_ITALIC = $0001;
  FM_SEL_UNDERSCORE = $0002;
  FM_SEL_OUTLINE = $0008;
  FM_SEL_STRIKEOUT = $0010;
  FM_SEL_BOLD = $0020;
  FM_TYPE_KERNING = $0004;
  FM_TYPE_DBCS = $0010;
  FM_TYPE_MBCS = $0018;
  FM_DEFN_OUTLINE = $0001;
  TXTBOX_TOPLEFT = 0;
  TXTBOX_TOPRIGHT = 2;
  TXTBOX_BOTTOMRIGHT = 3;

  { Frames, scroll bars, menus, accelerators and activation. }
  WM_SETWINDOWPARAMS = $0004;
  WM_ADJUSTWINDOWPOS = $0008;
  WM_FORMATFRAME = $0041;
  WM_UPDATEFRAME = $0042;
  WM_MINMAXFRAME = $0046;
  WM_SETICON = $0047;
  WM_QUERYICON = $0048;
  WM_TRANSLATEACCEL = $004B;
  WM_QUERYTRACKINFO = $004C;
  WM_CALCFRAMERECT = $0053;
  WM_QUERYFRAMECTLCOUNT = $0059;
  FCF_BORDER = $0200;
  FCF_DLGBORDER = $0100;
  FCF_NOBYTEALIGN = $1000;
  FCF_DBE_APPSTAT = $80000000;
  SWP_MINIMIZE = $0400;
  SWP_MAXIMIZE = $0800;
  SWP_RESTORE = $1000;
  SWP_NOREDRAW = $0020;
  QWL_STYLE = -2;
  QWS_ID = -1;
  WS_MINIMIZED = $01000000;
  WS_MAXIMIZED = $00800000;
  SBS_HORZ = 0;
  SBS_VERT = 1;
  SBM_SETSCROLLBAR = $01A0;
  SBM_SETPOS = $01A1;
  SBM_QUERYPOS = $01A2;
  SBM_QUERYRANGE = $01A3;
  SBM_SETTHUMBSIZE = $01A6;
  SB_LINEUP = 1;
  SB_LINEDOWN = 2;
  SB_PAGEUP = 3;
  SB_PAGEDOWN = 4;
  SB_SLIDERTRACK = 5;
  SB_SLIDERPOSITION = 6;
  SB_ENDSCROLL = 7;
  SV_CXBORDER = 26;
  SV_CYBORDER = 27;
  SV_CXDLGFRAME = 28;
  SV_CYDLGFRAME = 29;
  SV_CYTITLEBAR = 30;
  SV_CYHSCROLL = 23;
  SV_CXVSCROLL = 22;
  SV_CXSIZEBORDER = 4;
  SV_CYSIZEBORDER = 5;
  SV_CYMENU = 35;
  TF_MOVE = $000F;
  TF_ALLINBOUNDARY = $0080;
  MIT_END = -1;
  MIT_NONE = -1;
  MIS_TEXT = $0001;
  MIS_SEPARATOR = $0004;
  MIS_SUBMENU = $0010;
  MS_ACTIONBAR = $0001;
  MM_INSERTITEM = $0180;
  MM_DELETEITEM = $0181;
  MM_QUERYITEM = $0182;
  MM_SETITEM = $0183;
  MM_QUERYITEMCOUNT = $0184;
  MM_QUERYITEMTEXT = $018B;
  MM_SETITEMTEXT = $018E;
  MM_ITEMIDFROMPOSITION = $0190;
  MM_SETITEMATTR = $0192;
  MM_QUERYITEMATTR = $0191;
  MM_QUERYSELITEMID = $018A;
  PU_POSITIONONITEM = $0001;
  PU_HCONSTRAIN = $0002;
  PU_VCONSTRAIN = $0004;
  PU_MOUSEBUTTON1 = $0040;
  PU_KEYBOARD = $0200;
  AF_CHAR = $0001;
  AF_VIRTUALKEY = $0002;
  AF_SHIFT = $0008;
  AF_CONTROL = $0010;
  AF_ALT = $0020;
  { Bitmaps, memory presentation spaces, palettes and pointers. }
  OD_MEMORY = 8;
  PU_PELS = $0008;
  GPIT_MICRO = $1000;
  GPIA_ASSOC = $4000;
  ROP_SRCCOPY = $00CC;
  BBO_IGNORE = 2;
  DM_ENDCONVERSATION = $032B;
  DMFL_TARGETSUCCESSFUL = 1;
  DMFL_TARGETFAIL = 2;
  DOR_NODROP = 0;
  DOR_DROP = 1;
  DOR_NEVERDROP = 3;
  DO_DEFAULT = $BFFE;
  DO_UNKNOWN = $BFFF;
  DO_COPY = $0010;
  DO_MOVE = $0020;
  DO_LINK = $0018;
  DRG_ICON = 1;
  VK_ENDDRAG = $38;
  { Dynamic data exchange. }
  DDE_FACK = $0001;
  DDE_FACKREQ = $0008;
  DDE_FRESPONSE = $0010;
  DDE_NOTPROCESSED = $0020;
  DDE_FAPPSTATUS = $FF00;
  DDEFMT_TEXT = 1;
  DDEPM_RETRY = 1;
  DDECTXT_CASESENSITIVE = 1;
  WM_DDE_INITIATE = $00A0;
  WM_DDE_REQUEST = $00A1;
  WM_DDE_ACK = $00A2;
  WM_DDE_DATA = $00A3;
  WM_DDE_ADVISE = $00A4;
  WM_DDE_UNADVISE = $00A5;
  WM_DDE_POKE = $00A6;
  WM_DDE_EXECUTE = $00A7;
  WM_DDE_TERMINATE = $00A8;
  WM_DDE_INITIATEACK = $00A9;
  CBM_INIT = $0004;
  HBM_ERROR = -1;
  PAL_ERROR = -1;
  LCOLF_CONSECRGB = 2;
  ROP_SRCPAINT = $EE;
  ROP_SRCAND = $88;
  ROP_NOTSRCCOPY = $33;
  ROP_ZERO = $00;
  ROP_ONE = $FF;
  RT_POINTER = 1;
  RT_BITMAP = 2;
  QPI_CONTENTS = 1;
  { Buttons. }
  BS_USERBUTTON = 7;
  BS_NOPOINTERFOCUS = $0800;
  BN_DBLCLICKED = 2;
  BN_PAINT = 3;
  BDS_HILITED = $0100;
  BDS_DISABLED = $0200;
  BDS_DEFAULT = $0400;
  BM_QUERYHILITE = $0122;
  BM_SETHILITE = $0123;
  BM_SETDEFAULT = $0126;

type
  POINTL = record
    x, y: LongInt;
  end;
  RECTL = record
    xLeft, yBottom, xRight, yTop: LongInt;
  end;
  SIZEF = record
    cx, cy: LongInt;
  end;
  SIZEL = record
    cx, cy: LongInt;
  end;
  { A window's position (WinQueryWindowPos, WM_ADJUSTWINDOWPOS). }
  SWP = record
    fl: LongWord;
    cy, cx, y, x: LongInt;
    hwndInsertBehind, hwnd, ulReserved1, ulReserved2: LongWord;
  end;
  CLASSINFO = record
    flClassStyle: LongWord;
    pfnWindowProc: Pointer;
    cbWindowData: LongWord;
  end;
  ARCPARAMS = record
    lP, lQ, lR, lS: LongInt;
  end;
  POLYGON = record
    ulPoints: LongWord;
    aPointl: Pointer;
  end;
  { A logical font's request (GpiCreateLogFont). }
  FATTRS = record
    usRecordLength, fsSelection: Word;
    lMatch: LongInt;
    szFacename: array[0..31] of Char;
    idRegistry, usCodePage: Word;
    lMaxBaselineExt, lAveCharWidth: LongInt;
    fsType, fsFontUse: Word;
  end;
  PANOSE = record
    bFamilyType, bSerifStyle, bWeight, bProportion, bContrast, bStrokeVariation, bArmStyle, bLetterform,
    bMidline, bXHeight, fbPassedISO, fbFailedISO: Byte;
  end;
  { A realised font's metrics (GpiQueryFontMetrics, GpiQueryFonts). }
  FONTMETRICS = record
    szFamilyname: array[0..31] of Char;
    szFacename: array[0..31] of Char;
    idRegistry, usCodePage: Word;
    lEmHeight, lXHeight, lMaxAscender, lMaxDescender, lLowerCaseAscent, lLowerCaseDescent, lInternalLeading,
    lExternalLeading, lAveCharWidth, lMaxCharInc, lEmInc, lMaxBaselineExt: LongInt;
    sCharSlope, sInlineDir, sCharRot: SmallInt;
    usWeightClass, usWidthClass: Word;
    sXDeviceRes, sYDeviceRes, sFirstChar, sLastChar, sDefaultChar, sBreakChar, sNominalPointSize,
    sMinimumPointSize, sMaximumPointSize: SmallInt;
    fsType, fsDefn, fsSelection, fsCapabilities: Word;
    lSubscriptXSize, lSubscriptYSize, lSubscriptXOffset, lSubscriptYOffset, lSuperscriptXSize,
    lSuperscriptYSize, lSuperscriptXOffset, lSuperscriptYOffset, lUnderscoreSize, lUnderscorePosition,
    lStrikeoutSize, lStrikeoutPosition: LongInt;
    sKerningPairs, sFamilyClass: SmallInt;
    lMatch, FamilyNameAtom, FaceNameAtom: LongInt;
    panose: PANOSE;
  end;
  PFONTMETRICS = ^FONTMETRICS;
  { A message as the queue holds it. }
  { A message as the queue holds it. }
  { A bitmap's 12-byte information header (the 1.x form). }
  BITMAPINFOHEADER = record
    cbFix: LongWord;
    cx, cy, cPlanes, cBitCount: Word;
  end;
  { What a BS_USERBUTTON hands its owner with BN_PAINT. }
  USERBUTTON = record
    hwnd, hps, fsState, fsStateOld: LongWord;
  end;
  PUSERBUTTON = ^USERBUTTON;
  POINTERINFO = record
    fPointer: LongWord;
    xHotspot, yHotspot: LongInt;
    hbmPointer, hbmColor, hbmMiniPointer, hbmMiniColor: LongWord;
  end;
  QMSG = record
    hwnd, msg, mp1, mp2, time: LongWord;
    ptl: POINTL;
    reserved: LongWord;
  end;

  { The creation data of a frame window. }
  FRAMECDATA = packed record
    cb: Word;
    flCreateFlags: LongWord;
    hmodResources: Word;
    idResources: Word;
  end;
  { What a frame answers to WM_QUERYTRACKINFO. }
  TRACKINFO = record
    cxBorder, cyBorder, cxGrid, cyGrid, cxKeyboard, cyKeyboard: LongInt;
    rclTrack, rclBoundary: RECTL;
    ptlMinTrackSize, ptlMaxTrackSize: POINTL;
    fs: LongWord;
  end;
  PTRACKINFO = ^TRACKINFO;
  { One item of a PM menu (MM_INSERTITEM, MM_QUERYITEM, MM_SETITEM). }
  MENUITEM = packed record
    iPosition: SmallInt;
    afStyle: Word;
    afAttribute: Word;
    id: Word;
    hwndSubMenu: LongWord;
    hItem: LongWord;
  end;
  { One accelerator, and the table header before the entries. }
  ACCEL = packed record
    fs, key, cmd: Word;
  end;
  ACCELTABLEHEAD = packed record
    cAccel, codepage: Word;
  end;

  { Direct manipulation: the drag's header, one item, its image. }
  DRAGINFO = packed record
    cbDraginfo: LongWord;
    cbDragitem, usOperation: Word;
    hwndSource: LongWord;
    xDrop, yDrop: SmallInt;
    cditem, usReserved: Word;
  end;
  PDRAGINFO = ^DRAGINFO;
  DRAGITEM = packed record
    hwndItem, ulItemID: LongWord;
    hstrType, hstrRMF, hstrContainerName, hstrSourceName, hstrTargetName: LongWord;
    cxOffset, cyOffset: SmallInt;
    fsControl, fsSupportedOps: Word;
  end;
  PDRAGITEM = ^DRAGITEM;
  DRAGIMAGE = packed record
    cb, cptl: Word;
    hImage: LongWord;
    cx, cy: LongInt;
    fl: LongWord;
    cxOffset, cyOffset: SmallInt;
  end;

function MakeLongSwapped(High, Low: Word): LongWord;

function WinInitialize(Options: LongWord): LongWord; APIENTRY;
function WinTerminate(AnchorBlock: LongWord): LongWord; APIENTRY;
function WinCreateMsgQueue(AnchorBlock, QueueSize: LongWord): LongWord; APIENTRY;
function WinDestroyMsgQueue(Queue: LongWord): LongWord; APIENTRY;
function WinQueryAnchorBlock(Window: LongWord): LongWord; APIENTRY;
{ Upper-cases Text in place by the code page and country given (0: the
  current ones). }
function WinUpper(AnchorBlock, CodePage, Country: LongWord; Text: PChar): LongWord; APIENTRY;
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

function WinQueryClassInfo(AnchorBlock: LongWord; ClassName: PChar; var Info: CLASSINFO): LongWord; APIENTRY;
function WinQueryWindow(Window: LongWord; Cmd: LongInt): LongWord; APIENTRY;
function WinIsWindow(AnchorBlock, Window: LongWord): LongWord; APIENTRY;
function WinQueryWindowPos(Window: LongWord; var Pos: SWP): LongWord; APIENTRY;
function WinQueryWindowProcess(Window: LongWord; var Pid, Tid: LongWord): LongWord; APIENTRY;
function WinIsWindowEnabled(Window: LongWord): LongWord; APIENTRY;
function WinIsWindowVisible(Window: LongWord): LongWord; APIENTRY;
function WinEnableWindow(Window, Enable: LongWord): LongWord; APIENTRY;
function WinSetOwner(Window, Owner: LongWord): LongWord; APIENTRY;
function WinSetCapture(Desktop, Window: LongWord): LongWord; APIENTRY;
function WinGetKeyState(Desktop: LongWord; Key: LongInt): LongInt; APIENTRY;
function WinQueryPointer(Desktop: LongWord): LongWord; APIENTRY;
function WinSetPointer(Desktop, Pointer: LongWord): LongWord; APIENTRY;
function WinLoadPointer(Desktop, Module, Id: LongWord): LongWord; APIENTRY;
function WinQueryPointerPos(Desktop: LongWord; var Point: POINTL): LongWord; APIENTRY;
function WinWindowFromPoint(Parent: LongWord; var Point: POINTL; Children: LongWord): LongWord; APIENTRY;
function WinSetPresParam(Window, Id, Size: LongWord; Value: Pointer): LongWord; APIENTRY;
function WinQueryPresParam(Window, Id1, Id2: LongWord; IdFound: Pointer; Size: LongWord; Value: Pointer;
  Options: LongWord): LongWord; APIENTRY;
function WinQuerySysColor(Desktop: LongWord; Index, Reserved: LongInt): LongInt; APIENTRY;
function WinInvalidateRect(Window: LongWord; Rect: Pointer; Children: LongWord): LongWord; APIENTRY;
function WinUpdateWindow(Window: LongWord): LongWord; APIENTRY;
function WinGetPS(Window: LongWord): LongWord; APIENTRY;
function WinGetScreenPS(Desktop: LongWord): LongWord; APIENTRY;
function WinReleasePS(Ps: LongWord): LongWord; APIENTRY;
function WinOpenWindowDC(Window: LongWord): LongWord; APIENTRY;
function GpiQueryColor(Ps: LongWord): LongInt; APIENTRY;
function GpiSetBackColor(Ps: LongWord; Color: LongInt): LongWord; APIENTRY;
function GpiSetMix(Ps: LongWord; Mix: LongInt): LongWord; APIENTRY;
function GpiSetBackMix(Ps: LongWord; Mix: LongInt): LongWord; APIENTRY;
function GpiSetLineType(Ps: LongWord; LineType: LongInt): LongWord; APIENTRY;
function GpiSetLineWidth(Ps: LongWord; Width: LongInt): LongWord; APIENTRY;
function GpiSetPattern(Ps: LongWord; Pattern: LongInt): LongWord; APIENTRY;
function GpiSetArcParams(Ps: LongWord; var Params: ARCPARAMS): LongWord; APIENTRY;
function GpiPolygons(Ps, Count: LongWord; var Polygons: POLYGON; Options, Model: LongWord): LongInt; APIENTRY;
function GpiPartialArc(Ps: LongWord; var Centre: POINTL; Multiplier, Start, Sweep: LongInt): LongInt; APIENTRY;
function GpiSetPel(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY;
function GpiQueryPel(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY;
function GpiFillPath(Ps: LongWord; Id, Options: LongInt): LongInt; APIENTRY;
function GpiPathToRegion(Ps: LongWord; Id, Options: LongInt): LongWord; APIENTRY;
function GpiCreateRegion(Ps: LongWord; Count: LongInt; Rects: Pointer): LongWord; APIENTRY;
function GpiDestroyRegion(Ps, Region: LongWord): LongWord; APIENTRY;
function GpiCombineRegion(Ps, Dest, Src1, Src2: LongWord; Mode: LongInt): LongInt; APIENTRY;
function GpiSetClipRegion(Ps, Region: LongWord; Previous: Pointer): LongInt; APIENTRY;
function GpiExcludeClipRectangle(Ps: LongWord; var Rect: RECTL): LongInt; APIENTRY;
function GpiQueryDevice(Ps: LongWord): LongWord; APIENTRY;
function GpiQueryPalette(Ps: LongWord): LongWord; APIENTRY;
function GpiConvert(Ps: LongWord; Source, Target, Count: LongInt; Points: Pointer): LongWord; APIENTRY;
function GpiSetCharSet(Ps: LongWord; Id: LongInt): LongWord; APIENTRY;
function GpiDeleteSetId(Ps: LongWord; Id: LongInt): LongWord; APIENTRY;
function GpiCreateLogFont(Ps: LongWord; Name: Pointer; Id: LongInt; var Attrs: FATTRS): LongInt; APIENTRY;
function GpiSetCharBox(Ps: LongWord; var Box: SIZEF): LongWord; APIENTRY;
function GpiQueryFontMetrics(Ps: LongWord; Length: LongInt; var Metrics: FONTMETRICS): LongWord; APIENTRY;
function GpiQueryFonts(Ps, Options: LongWord; Face: PChar; var Requested: LongInt; Length: LongInt;
  Metrics: Pointer): LongInt; APIENTRY;
function DevQueryCaps(Dc: LongWord; Start, Count: LongInt; Values: Pointer): LongWord; APIENTRY;
function DevCloseDC(Dc: LongWord): LongWord; APIENTRY;

function WinSetParent(Window, Parent, Redraw: LongWord): LongWord; APIENTRY;
function WinSetActiveWindow(Desktop, Window: LongWord): LongWord; APIENTRY;
function WinSetWindowUShort(Window: LongWord; Index: LongInt; Value: LongWord): LongWord; APIENTRY;
function WinCreateMenu(Owner: LongWord; Template: Pointer): LongWord; APIENTRY;
function WinLoadMenu(Owner, Module, Id: LongWord): LongWord; APIENTRY;
function WinPopupMenu(Parent, Owner, Menu: LongWord; X, Y: LongInt; Id, Options: LongWord): LongWord; APIENTRY;
function WinCreateAccelTable(AnchorBlock: LongWord; Table: Pointer): LongWord; APIENTRY;
function WinDestroyAccelTable(Accel: LongWord): LongWord; APIENTRY;
function WinSetAccelTable(AnchorBlock, Accel, Frame: LongWord): LongWord; APIENTRY;
function WinQueryAccelTable(AnchorBlock, Frame: LongWord): LongWord; APIENTRY;
function WinCopyAccelTable(Accel: LongWord; Table: Pointer; Size: LongWord): LongWord; APIENTRY;

function DevOpenDC(AnchorBlock: LongWord; DcType: LongInt; Token: PChar; Count: LongInt; Data: Pointer;
  Compatible: LongWord): LongWord; APIENTRY;
function GpiCreatePS(AnchorBlock, Dc: LongWord; Size: Pointer; Options: LongWord): LongWord; APIENTRY;
function GpiDestroyPS(Ps: LongWord): LongWord; APIENTRY;
function GpiCreateBitmap(Ps: LongWord; Header: Pointer; Options: LongWord; Data, Info: Pointer): LongWord; APIENTRY;
function GpiSetBitmap(Ps, Bitmap: LongWord): LongWord; APIENTRY;
function GpiBitBlt(Target, Source: LongWord; Count: LongInt; Points: Pointer; Rop: LongInt; Options: LongWord): LongInt;
  APIENTRY;
function GpiSelectPalette(Ps, Palette: LongWord): LongWord; APIENTRY;
function WinMapWindowPoints(FromWindow, ToWindow: LongWord; Points: Pointer; Count: LongInt): LongWord; APIENTRY;

function DrgAllocDraginfo(Count: LongWord): Pointer; APIENTRY;
function DrgFreeDraginfo(Info: Pointer): LongWord; APIENTRY;
function DrgAccessDraginfo(Info: Pointer): LongWord; APIENTRY;
function DrgQueryDragitemPtr(Info: Pointer; Index: LongWord): Pointer; APIENTRY;
function DrgAddStrHandle(Text: PChar): LongWord; APIENTRY;
function DrgSetDragitem(Info, Item: Pointer; Size, Index: LongWord): LongWord; APIENTRY;
function DrgDeleteDraginfoStrHandles(Info: Pointer): LongWord; APIENTRY;
function DrgDrag(Source: LongWord; Info, Images: Pointer; Count: LongWord; Terminate: LongInt;
  Reserved: Pointer): LongWord; APIENTRY;
function DrgVerifyTrueType(Item: Pointer; TypeText: PChar): LongWord; APIENTRY;
function DrgQueryNativeRMF(Item: Pointer; Size: LongWord; Buffer: PChar): LongWord; APIENTRY;
function DrgQueryTrueType(Item: Pointer; Size: LongWord; Buffer: PChar): LongWord; APIENTRY;
function DrgQueryStrName(Handle, Size: LongWord; Buffer: PChar): LongWord; APIENTRY;
function DrgSendTransferMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;

function WinDdeInitiate(Client: LongWord; App, Topic: PChar; Context: Pointer): LongWord; APIENTRY;
function WinDdeRespond(Client, Server: LongWord; App, Topic: PChar; Context: Pointer): LongWord; APIENTRY;
function WinDdePostMsg(ToWindow, FromWindow, Msg: LongWord; Block: Pointer; Options: LongWord): LongWord; APIENTRY;
function WinGetCurrentTime(AnchorBlock: LongWord): LongWord; APIENTRY;
function GpiSetBitmapBits(Ps: LongWord; Start, Count: LongInt; Bits: Pointer; Info: Pointer): LongInt; APIENTRY;
function GpiQueryBitmapBits(Ps: LongWord; Start, Count: LongInt; Bits: Pointer; Info: Pointer): LongInt; APIENTRY;
function GpiQueryBitmapInfoHeader(Bitmap: LongWord; Header: Pointer): LongWord; APIENTRY;
function GpiCreatePalette(AnchorBlock, Options, Format, Count: LongWord; Table: Pointer): LongWord; APIENTRY;
function GpiDeletePalette(Palette: LongWord): LongWord; APIENTRY;
function GpiQueryPaletteInfo(Palette, Ps, Options, Start, Count: LongWord; Table: Pointer): LongInt; APIENTRY;
function WinCreatePointerIndirect(Desktop: LongWord; var Info: POINTERINFO): LongWord; APIENTRY;
function WinDestroyPointer(Pointer: LongWord): LongWord; APIENTRY;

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
function WinUpper(AnchorBlock, CodePage, Country: LongWord; Text: PChar): LongWord; APIENTRY;
  external 'PMWIN' index 893;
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

function WinQueryClassInfo(AnchorBlock: LongWord; ClassName: PChar; var Info: CLASSINFO): LongWord; APIENTRY;
  external 'PMWIN' index 925;
function WinQueryWindow(Window: LongWord; Cmd: LongInt): LongWord; APIENTRY; external 'PMWIN' index 834;
function WinIsWindow(AnchorBlock, Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 772;
function WinQueryWindowPos(Window: LongWord; var Pos: SWP): LongWord; APIENTRY; external 'PMWIN' index 837;
function WinQueryWindowProcess(Window: LongWord; var Pid, Tid: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 838;
function WinIsWindowEnabled(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 773;
function WinIsWindowVisible(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 775;
function WinEnableWindow(Window, Enable: LongWord): LongWord; APIENTRY; external 'PMWIN' index 735;
function WinSetOwner(Window, Owner: LongWord): LongWord; APIENTRY; external 'PMWIN' index 864;
function WinSetCapture(Desktop, Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 852;
function WinGetKeyState(Desktop: LongWord; Key: LongInt): LongInt; APIENTRY; external 'PMWIN' index 752;
function WinQueryPointer(Desktop: LongWord): LongWord; APIENTRY; external 'PMWIN' index 821;
function WinSetPointer(Desktop, Pointer: LongWord): LongWord; APIENTRY; external 'PMWIN' index 866;
function WinLoadPointer(Desktop, Module, Id: LongWord): LongWord; APIENTRY; external 'PMWIN' index 780;
function WinQueryPointerPos(Desktop: LongWord; var Point: POINTL): LongWord; APIENTRY; external 'PMWIN' index 823;
function WinWindowFromPoint(Parent: LongWord; var Point: POINTL; Children: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 900;
function WinSetPresParam(Window, Id, Size: LongWord; Value: Pointer): LongWord; APIENTRY; external 'PMWIN' index 938;
function WinQueryPresParam(Window, Id1, Id2: LongWord; IdFound: Pointer; Size: LongWord; Value: Pointer;
  Options: LongWord): LongWord; APIENTRY; external 'PMWIN' index 939;
function WinQuerySysColor(Desktop: LongWord; Index, Reserved: LongInt): LongInt; APIENTRY; external 'PMWIN' index 826;
function WinInvalidateRect(Window: LongWord; Rect: Pointer; Children: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 765;
function WinUpdateWindow(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 892;
function WinGetPS(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 757;
function WinGetScreenPS(Desktop: LongWord): LongWord; APIENTRY; external 'PMWIN' index 759;
function WinReleasePS(Ps: LongWord): LongWord; APIENTRY; external 'PMWIN' index 848;
function WinOpenWindowDC(Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 794;
function GpiQueryColor(Ps: LongWord): LongInt; APIENTRY; external 'PMGPI' index 437;
function GpiSetBackColor(Ps: LongWord; Color: LongInt): LongWord; APIENTRY; external 'PMGPI' index 504;
function GpiSetMix(Ps: LongWord; Mix: LongInt): LongWord; APIENTRY; external 'PMGPI' index 537;
function GpiSetBackMix(Ps: LongWord; Mix: LongInt): LongWord; APIENTRY; external 'PMGPI' index 505;
function GpiSetLineType(Ps: LongWord; LineType: LongInt): LongWord; APIENTRY; external 'PMGPI' index 530;
function GpiSetLineWidth(Ps: LongWord; Width: LongInt): LongWord; APIENTRY; external 'PMGPI' index 531;
function GpiSetPattern(Ps: LongWord; Pattern: LongInt): LongWord; APIENTRY; external 'PMGPI' index 541;
function GpiSetArcParams(Ps: LongWord; var Params: ARCPARAMS): LongWord; APIENTRY; external 'PMGPI' index 502;
function GpiPolygons(Ps, Count: LongWord; var Polygons: POLYGON; Options, Model: LongWord): LongInt; APIENTRY;
  external 'PMGPI' index 650;
function GpiPartialArc(Ps: LongWord; var Centre: POINTL; Multiplier, Start, Sweep: LongInt): LongInt; APIENTRY;
  external 'PMGPI' index 612;
function GpiSetPel(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY; external 'PMGPI' index 544;
function GpiQueryPel(Ps: LongWord; var Point: POINTL): LongInt; APIENTRY; external 'PMGPI' index 476;
function GpiFillPath(Ps: LongWord; Id, Options: LongInt): LongInt; APIENTRY; external 'PMGPI' index 392;
function GpiPathToRegion(Ps: LongWord; Id, Options: LongInt): LongWord; APIENTRY; external 'PMGPI' index 559;
function GpiCreateRegion(Ps: LongWord; Count: LongInt; Rects: Pointer): LongWord; APIENTRY;
  external 'PMGPI' index 370;
function GpiDestroyRegion(Ps, Region: LongWord): LongWord; APIENTRY; external 'PMGPI' index 611;
function GpiCombineRegion(Ps, Dest, Src1, Src2: LongWord; Mode: LongInt): LongInt; APIENTRY;
  external 'PMGPI' index 362;
function GpiSetClipRegion(Ps, Region: LongWord; Previous: Pointer): LongInt; APIENTRY; external 'PMGPI' index 516;
function GpiExcludeClipRectangle(Ps: LongWord; var Rect: RECTL): LongInt; APIENTRY; external 'PMGPI' index 391;
function GpiQueryDevice(Ps: LongWord): LongWord; APIENTRY; external 'PMGPI' index 444;
function GpiQueryPalette(Ps: LongWord): LongWord; APIENTRY; external 'PMGPI' index 579;
function GpiConvert(Ps: LongWord; Source, Target, Count: LongInt; Points: Pointer): LongWord; APIENTRY;
  external 'PMGPI' index 364;
function GpiSetCharSet(Ps: LongWord; Id: LongInt): LongWord; APIENTRY; external 'PMGPI' index 513;
function GpiDeleteSetId(Ps: LongWord; Id: LongInt): LongWord; APIENTRY; external 'PMGPI' index 378;
function GpiCreateLogFont(Ps: LongWord; Name: Pointer; Id: LongInt; var Attrs: FATTRS): LongInt; APIENTRY;
  external 'PMGPI' index 368;
function GpiSetCharBox(Ps: LongWord; var Box: SIZEF): LongWord; APIENTRY; external 'PMGPI' index 510;
function GpiQueryFontMetrics(Ps: LongWord; Length: LongInt; var Metrics: FONTMETRICS): LongWord; APIENTRY;
  external 'PMGPI' index 453;
function GpiQueryFonts(Ps, Options: LongWord; Face: PChar; var Requested: LongInt; Length: LongInt;
  Metrics: Pointer): LongInt; APIENTRY; external 'PMGPI' index 586;
function DevQueryCaps(Dc: LongWord; Start, Count: LongInt; Values: Pointer): LongWord; APIENTRY;
  external 'PMGPI' index 606;
function DevCloseDC(Dc: LongWord): LongWord; APIENTRY; external 'PMGPI' index 604;
function GpiSetBitmapBits(Ps: LongWord; Start, Count: LongInt; Bits: Pointer; Info: Pointer): LongInt; APIENTRY;
  external 'PMGPI' index 602;
function GpiQueryBitmapBits(Ps: LongWord; Start, Count: LongInt; Bits: Pointer; Info: Pointer): LongInt; APIENTRY;
  external 'PMGPI' index 599;
function GpiQueryBitmapInfoHeader(Bitmap: LongWord; Header: Pointer): LongWord; APIENTRY; external 'PMGPI' index 601;
function GpiCreatePalette(AnchorBlock, Options, Format, Count: LongWord; Table: Pointer): LongWord; APIENTRY;
  external 'PMGPI' index 594;
function GpiDeletePalette(Palette: LongWord): LongWord; APIENTRY; external 'PMGPI' index 577;
function GpiQueryPaletteInfo(Palette, Ps, Options, Start, Count: LongWord; Table: Pointer): LongInt; APIENTRY;
  external 'PMGPI' index 597;
function WinCreatePointerIndirect(Desktop: LongWord; var Info: POINTERINFO): LongWord; APIENTRY;
  external 'PMWIN' index 942;
function WinDestroyPointer(Pointer: LongWord): LongWord; APIENTRY; external 'PMWIN' index 727;

function WinSetParent(Window, Parent, Redraw: LongWord): LongWord; APIENTRY; external 'PMWIN' index 865;
function WinSetActiveWindow(Desktop, Window: LongWord): LongWord; APIENTRY; external 'PMWIN' index 851;
function WinSetWindowUShort(Window: LongWord; Index: LongInt; Value: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 879;
function WinCreateMenu(Owner: LongWord; Template: Pointer): LongWord; APIENTRY; external 'PMWIN' index 907;
function WinLoadMenu(Owner, Module, Id: LongWord): LongWord; APIENTRY; external 'PMWIN' index 778;
function WinPopupMenu(Parent, Owner, Menu: LongWord; X, Y: LongInt; Id, Options: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 937;
function WinCreateAccelTable(AnchorBlock: LongWord; Table: Pointer): LongWord; APIENTRY; external 'PMWIN' index 713;
function WinDestroyAccelTable(Accel: LongWord): LongWord; APIENTRY; external 'PMWIN' index 723;
function WinSetAccelTable(AnchorBlock, Accel, Frame: LongWord): LongWord; APIENTRY; external 'PMWIN' index 850;
function WinQueryAccelTable(AnchorBlock, Frame: LongWord): LongWord; APIENTRY; external 'PMWIN' index 798;
function WinCopyAccelTable(Accel: LongWord; Table: Pointer; Size: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 709;

function DevOpenDC(AnchorBlock: LongWord; DcType: LongInt; Token: PChar; Count: LongInt; Data: Pointer;
  Compatible: LongWord): LongWord; APIENTRY; external 'PMGPI' index 610;
function GpiCreatePS(AnchorBlock, Dc: LongWord; Size: Pointer; Options: LongWord): LongWord; APIENTRY;
  external 'PMGPI' index 369;
function GpiDestroyPS(Ps: LongWord): LongWord; APIENTRY; external 'PMGPI' index 379;
function GpiCreateBitmap(Ps: LongWord; Header: Pointer; Options: LongWord; Data, Info: Pointer): LongWord; APIENTRY;
  external 'PMGPI' index 598;
function GpiSetBitmap(Ps, Bitmap: LongWord): LongWord; APIENTRY; external 'PMGPI' index 506;
function GpiBitBlt(Target, Source: LongWord; Count: LongInt; Points: Pointer; Rop: LongInt; Options: LongWord): LongInt;
  APIENTRY; external 'PMGPI' index 355;
function GpiSelectPalette(Ps, Palette: LongWord): LongWord; APIENTRY; external 'PMGPI' index 578;
function WinMapWindowPoints(FromWindow, ToWindow: LongWord; Points: Pointer; Count: LongInt): LongWord; APIENTRY;
  external 'PMWIN' index 788;

function DrgAllocDraginfo(Count: LongWord): Pointer; APIENTRY; external 'PMDRAG' index 34;
function DrgFreeDraginfo(Info: Pointer): LongWord; APIENTRY; external 'PMDRAG' index 39;
function DrgAccessDraginfo(Info: Pointer): LongWord; APIENTRY; external 'PMDRAG' index 32;
function DrgQueryDragitemPtr(Info: Pointer; Index: LongWord): Pointer; APIENTRY; external 'PMDRAG' index 46;
function DrgAddStrHandle(Text: PChar): LongWord; APIENTRY; external 'PMDRAG' index 33;
function DrgSetDragitem(Info, Item: Pointer; Size, Index: LongWord): LongWord; APIENTRY; external 'PMDRAG' index 57;
function DrgDeleteDraginfoStrHandles(Info: Pointer): LongWord; APIENTRY; external 'PMDRAG' index 36;
function DrgDrag(Source: LongWord; Info, Images: Pointer; Count: LongWord; Terminate: LongInt;
  Reserved: Pointer): LongWord; APIENTRY; external 'PMDRAG' index 38;
function DrgVerifyTrueType(Item: Pointer; TypeText: PChar): LongWord; APIENTRY; external 'PMDRAG' index 60;
function DrgQueryNativeRMF(Item: Pointer; Size: LongWord; Buffer: PChar): LongWord; APIENTRY; external 'PMDRAG' index 47;
function DrgQueryTrueType(Item: Pointer; Size: LongWord; Buffer: PChar): LongWord; APIENTRY; external 'PMDRAG' index 51;
function DrgQueryStrName(Handle, Size: LongWord; Buffer: PChar): LongWord; APIENTRY; external 'PMDRAG' index 49;
function DrgSendTransferMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY; external 'PMDRAG' index 54;

function WinDdeInitiate(Client: LongWord; App, Topic: PChar; Context: Pointer): LongWord; APIENTRY;
  external 'PMWIN' index 718;
function WinDdeRespond(Client, Server: LongWord; App, Topic: PChar; Context: Pointer): LongWord; APIENTRY;
  external 'PMWIN' index 720;
function WinDdePostMsg(ToWindow, FromWindow, Msg: LongWord; Block: Pointer; Options: LongWord): LongWord; APIENTRY;
  external 'PMWIN' index 719;
function WinGetCurrentTime(AnchorBlock: LongWord): LongWord; APIENTRY; external 'PMWIN' index 750;

initialization
end.
