{ EXPECT
  options: -T1
  pmscript: pm_drag.pms
  os2only: a Presentation Manager program drags between its windows under os2run's window system
  output: over DRT_TEXT
  output: drop DRT_TEXT <DRM_OS2FILE,DRF_TEXT> NOTES.TXT 16 at 375 115
  output: end conversation 42 1
  output: target frees 0
  output: dropped on the target
  output: end
}
{ A drag between two windows of one program, driven by the input script:
  button 2 pressed on the source and moved begins it (WM_BEGINDRAG), the
  source starts DrgDrag with one text item, the target accepts it in
  DM_DRAGOVER, reads the item in DM_DROP and ends the conversation with
  the source; the source's DrgDrag returns the target. }
PROGRAM PMDrag;

USES ApiUnit1, ApiUnit10;

CONST
  WM_BEGINDRAG = $0420;
  DM_ENDCONVERSATION = $032B;
  DM_DRAGOVER = $032E;
  DM_DROP = $032F;
  DOR_DROP = 1;
  DO_COPY = $10;
  VK_ENDDRAG = $38;
  DRG_ICON = 1;
  SPTR_FILE = 19;

TYPE
  DRAGINFO = RECORD
    cbDraginfo: LongWord;
    cbDragitem, usOperation: Word;
    hwndSource: LongWord;
    xDrop, yDrop: SmallInt;
    cditem, usReserved: Word;
  END;
  PDRAGINFO = ^DRAGINFO;
  DRAGITEM = RECORD
    hwndItem, ulItemID, hstrType, hstrRMF, hstrContainerName, hstrSourceName, hstrTargetName: LongWord;
    cxOffset, cyOffset: SmallInt;
    fsControl, fsSupportedOps: Word;
  END;
  PDRAGITEM = ^DRAGITEM;
  DRAGIMAGE = RECORD
    cb, cptl: Word;
    hImage: LongWord;
    cx, cy: LongInt;
    fl: LongWord;
    cxOffset, cyOffset: SmallInt;
  END;

FUNCTION DrgAllocDraginfo(Items: LongWord): PDRAGINFO; APIENTRY; EXTERNAL 'PMDRAG' INDEX 34;
FUNCTION DrgFreeDraginfo(Info: PDRAGINFO): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 39;
FUNCTION DrgAccessDraginfo(Info: PDRAGINFO): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 32;
FUNCTION DrgQueryDragitemPtr(Info: PDRAGINFO; Index: LongWord): PDRAGITEM; APIENTRY; EXTERNAL 'PMDRAG' INDEX 46;
FUNCTION DrgSetDragitem(Info: PDRAGINFO; VAR Item: DRAGITEM; Size, Index: LongWord): LongWord; APIENTRY;
  EXTERNAL 'PMDRAG' INDEX 57;
FUNCTION DrgAddStrHandle(Text: PChar): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 33;
FUNCTION DrgQueryStrName(Handle, Size: LongWord; Buffer: PChar): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 49;
FUNCTION DrgQueryNativeRMF(Item: PDRAGITEM; Size: LongWord; Buffer: PChar): LongWord; APIENTRY;
  EXTERNAL 'PMDRAG' INDEX 47;
FUNCTION DrgDeleteDraginfoStrHandles(Info: PDRAGINFO): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 36;
FUNCTION DrgDrag(Source: LongWord; Info: PDRAGINFO; VAR Image: DRAGIMAGE; Images: LongWord; Terminate: LongInt;
  Reserved: Pointer): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 38;
FUNCTION DrgSendTransferMsg(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY; EXTERNAL 'PMDRAG' INDEX 54;

VAR
  Hab, Frame, Client, Source, Target, Flags: LongWord;
  Msg: QMSG;
  Told: Boolean;

PROCEDURE Say(S: String);
VAR
  Written: LongWord;
BEGIN
  S := S + #13#10;
  DosWrite(1, @S[1], Length(S), Written);
END;

FUNCTION Num(N: LongInt): String;
VAR
  S: String;
BEGIN
  Str(N, S);
  Num := S;
END;

FUNCTION Text(Buffer: PChar): String;
VAR
  S: String;
BEGIN
  S := '';
  WHILE Buffer[Length(S)] <> #0 DO S := S + Buffer[Length(S)];
  Text := S;
END;

FUNCTION NameOf(Handle: LongWord): String;
VAR
  Buffer: ARRAY [0..63] OF Char;
BEGIN
  DrgQueryStrName(Handle, SizeOf(Buffer), @Buffer[0]);
  NameOf := Text(@Buffer[0]);
END;

{ The source drags one text item with the file icon. }
PROCEDURE StartDrag(Wnd: LongWord);
VAR
  Info: PDRAGINFO;
  Item: DRAGITEM;
  Image: DRAGIMAGE;
  Dropped: LongWord;
BEGIN
  Info := DrgAllocDraginfo(1);
  FillChar(Item, SizeOf(Item), 0);
  Item.hwndItem := Wnd;
  Item.ulItemID := 42;
  Item.hstrType := DrgAddStrHandle('DRT_TEXT');
  Item.hstrRMF := DrgAddStrHandle('<DRM_OS2FILE,DRF_TEXT>');
  Item.hstrSourceName := DrgAddStrHandle('NOTES.TXT');
  Item.fsSupportedOps := 3;
  DrgSetDragitem(Info, Item, SizeOf(Item), 0);
  FillChar(Image, SizeOf(Image), 0);
  Image.cb := SizeOf(Image);
  Image.hImage := WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, 0);
  Image.fl := DRG_ICON;
  Dropped := DrgDrag(Wnd, Info, Image, 1, VK_ENDDRAG, NIL);
  IF Dropped = Target THEN Say('dropped on the target') ELSE Say('dropped on ' + Num(Dropped));
  DrgDeleteDraginfoStrHandles(Info);
  DrgFreeDraginfo(Info);
END;

FUNCTION SourceProc(Wnd, M, Mp1, Mp2: LongWord): LongWord; APIENTRY;
BEGIN
  SourceProc := 0;
  IF M = WM_BEGINDRAG THEN BEGIN
    StartDrag(Wnd);
    SourceProc := 1;
  END ELSE IF M = DM_ENDCONVERSATION THEN
    Say('end conversation ' + Num(Mp1) + ' ' + Num(Mp2))
  ELSE
    SourceProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
END;

PROCEDURE Drop(Info: PDRAGINFO);
VAR
  Item: PDRAGITEM;
  Rmf: ARRAY [0..63] OF Char;
BEGIN
  DrgAccessDraginfo(Info);
  Item := DrgQueryDragitemPtr(Info, 0);
  DrgQueryNativeRMF(Item, SizeOf(Rmf), @Rmf[0]);
  Say('drop ' + NameOf(Item^.hstrType) + ' ' + Text(@Rmf[0]) + ' ' + NameOf(Item^.hstrSourceName) + ' ' +
    Num(Info^.usOperation) + ' at ' + Num(Info^.xDrop) + ' ' + Num(Info^.yDrop));
  DrgSendTransferMsg(Item^.hwndItem, DM_ENDCONVERSATION, Item^.ulItemID, 1);
  Say('target frees ' + Num(DrgFreeDraginfo(Info)));
END;

FUNCTION TargetProc(Wnd, M, Mp1, Mp2: LongWord): LongWord; APIENTRY;
VAR
  Item: PDRAGITEM;
BEGIN
  TargetProc := 0;
  IF M = DM_DRAGOVER THEN BEGIN
    DrgAccessDraginfo(PDRAGINFO(Mp1));
    Item := DrgQueryDragitemPtr(PDRAGINFO(Mp1), 0);
    IF NOT Told THEN Say('over ' + NameOf(Item^.hstrType));
    Told := True;
    TargetProc := DOR_DROP OR (DO_COPY SHL 16);
  END ELSE IF M = DM_DROP THEN
    Drop(PDRAGINFO(Mp1))
  ELSE
    TargetProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
END;

FUNCTION ClientProc(Wnd, M, Mp1, Mp2: LongWord): LongWord; APIENTRY;
VAR
  Ps: LongWord;
  R: RECTL;
BEGIN
  ClientProc := 0;
  IF M = WM_PAINT THEN BEGIN
    Ps := WinBeginPaint(Wnd, 0, NIL);
    WinQueryWindowRect(Wnd, R);
    WinFillRect(Ps, R, 15);
    WinEndPaint(Ps);
  END ELSE
    ClientProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
END;

BEGIN
  Hab := PMInitialize(0);
  PMCreateMsgQueue(Hab, 0);
  Told := False;
  WinRegisterClass(Hab, 'DragClient', @ClientProc, 0, 0);
  WinRegisterClass(Hab, 'DragSource', @SourceProc, 0, 0);
  WinRegisterClass(Hab, 'DragTarget', @TargetProc, 0, 0);
  Flags := FCF_TITLEBAR OR FCF_SYSMENU;
  Frame := WinCreateStdWindow(HWND_DESKTOP, 0, Flags, 'DragClient', 'Drag', 0, 0, 1, Client);
  WinSetWindowPos(Frame, HWND_TOP, 100, 20, 400, 220, SWP_SIZE OR SWP_MOVE OR SWP_SHOW OR SWP_ACTIVATE);
  Source := WinCreateWindow(Client, 'DragSource', '', WS_VISIBLE, 20, 20, 150, 150, Client, HWND_TOP, 1, NIL, NIL);
  Target := WinCreateWindow(Client, 'DragTarget', '', WS_VISIBLE, 200, 20, 150, 150, Client, HWND_TOP, 2, NIL, NIL);
  WHILE WinGetMsg(Hab, Msg, 0, 0, 0) <> 0 DO WinDispatchMsg(Hab, Msg);
  WinDestroyWindow(Frame);
  Say('end');
END.
