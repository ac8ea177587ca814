{ Unit ApiUnit10: the Presentation Manager (PMWIN) declarations that the
  run-time and the class library use, and MakeLongSwapped for the window
  code's message parameters. }
unit ApiUnit10;

interface

const
  HWND_DESKTOP = 1;
  HWND_OBJECT = 2;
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
  WM_QUIT = $002A;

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

initialization
end.
