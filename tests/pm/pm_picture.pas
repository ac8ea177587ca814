{ EXPECT
  options: -T1
  resources: pm_picture.rc
  pmpicture: 1/0x8008
  os2only: a Presentation Manager program draws under os2run's window system
  output: text box 0 -3 35 14
  output: painted 382 x 252
  output: end
  pel: 5 5 FFFFFF
  pel: 70 40 FF0000
  pel: 20 20 FF0000
  pel: 70 100 FF0000
  pel: 19 20 FFFFFF
  pel: 70 101 FFFFFF
  pel: 150 20 0000FF
  pel: 250 80 0000FF
  pel: 200 50 0000FF
  pel: 251 80 FFFFFF
  pel: 150 81 FFFFFF
  pel: 100 130 008000
  pel: 100 131 FFFFFF
  pel: 100 160 008000
  pel: 100 162 008000
  pel: 100 163 FFFFFF
  pel: 100 157 FFFFFF
  pel: 300 20 FFFF00
  pel: 315 20 FF00FF
  pel: 300 35 00FFFF
  pel: 315 35 000000
  pel: 330 20 FFFF00
  pel: 361 51 000000
  pel: 330 51 00FFFF
  pel: 330 52 FFFFFF
  pel: 21 205 000000
  pel: 28 205 000000
  pel: 25 207 FFFFFF
  pel: 21 199 FFFFFF
  pel: 305 196 0000AA
  pel: 316 195 FFFFFF
  pel: 302 196 000000
  pel: 200 200 800080
  pel: 200 224 800080
  pel: 200 212 FFFFFF
}
{ A Presentation Manager program that draws one picture in its window: a
  filled triangle (an area), a filled box, a thin and a wide line, a
  circle, text, a bitmap from its resources at its size and stretched,
  and the system's information icon; then it closes itself, and os2run
  keeps the picture of the window.  With an argument ("stay") it stays
  until it is closed and tells the characters typed and the clicks in
  its window (the live display's test, display_check.py, runs it so). }
PROGRAM PMPicture;

USES ApiUnit1, ApiUnit10;

{$R pm_picture}

CONST
  KC_CHAR = $0001;
  KC_KEYUP = $0040;
  WM_BUTTON1CLICK = $0413;

VAR
  Hab, Frame, Client, Flags: LongWord;
  Msg: QMSG;
  Painted, Stay: Boolean;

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

FUNCTION Pt(X, Y: LongInt): POINTL;
VAR
  P: POINTL;
BEGIN
  P.x := X;
  P.y := Y;
  Pt := P;
END;

PROCEDURE DrawShapes(Ps: LongWord);
VAR
  P: POINTL;
  Triangle: ARRAY [0..2] OF POINTL;
BEGIN
  { An area: the triangle (20, 20) (120, 20) (70, 100), boundary included. }
  GpiSetColor(Ps, $FF0000);
  GpiBeginArea(Ps, BA_BOUNDARY OR BA_INCL);
  P := Pt(20, 20);
  GpiMove(Ps, P);
  Triangle[0] := Pt(120, 20);
  Triangle[1] := Pt(70, 100);
  Triangle[2] := Pt(20, 20);
  GpiPolyLine(Ps, 3, @Triangle);
  GpiEndArea(Ps);
  { A filled box through both corners. }
  GpiSetColor(Ps, $0000FF);
  P := Pt(150, 20);
  GpiMove(Ps, P);
  P := Pt(250, 80);
  GpiBox(Ps, DRO_FILL, P, 0, 0);
  { A thin line, and a wide one stroked from a path (5 pels across). }
  GpiSetColor(Ps, $008000);
  P := Pt(20, 130);
  GpiMove(Ps, P);
  P := Pt(250, 130);
  GpiLine(Ps, P);
  GpiSetLineWidthGeom(Ps, 4);
  GpiBeginPath(Ps, 1);
  P := Pt(20, 160);
  GpiMove(Ps, P);
  P := Pt(250, 160);
  GpiLine(Ps, P);
  GpiEndPath(Ps);
  GpiStrokePath(Ps, 1, 0);
  { A circle of radius 12 about (200, 212). }
  GpiSetColor(Ps, $800080);
  P := Pt(200, 212);
  GpiMove(Ps, P);
  GpiFullArc(Ps, DRO_OUTLINE, $000C0000);
END;

PROCEDURE DrawText(Ps: LongWord);
VAR
  P: POINTL;
  Box: ARRAY [0..4] OF POINTL;
  S: String;
BEGIN
  GpiSetColor(Ps, $000000);
  P := Pt(20, 200);
  GpiCharStringAt(Ps, P, 5, 'Hello');
  GpiQueryTextBox(Ps, 5, 'Hello', TXTBOX_COUNT, @Box);
  S := 'text box ' + Num(Box[1].x) + ' ' + Num(Box[1].y) + ' ' + Num(Box[2].x) + ' ' + Num(Box[0].y);
  Say(S);
END;

PROCEDURE DrawPictures(Ps: LongWord);
VAR
  Bitmap: LongWord;
  P: POINTL;
  R: RECTL;
BEGIN
  Bitmap := GpiLoadBitmap(Ps, 0, 1, 0, 0);
  P := Pt(300, 20);
  WinDrawBitmap(Ps, Bitmap, NIL, @P, 0, 0, DBM_NORMAL);
  R.xLeft := 330;
  R.yBottom := 20;
  R.xRight := 362;
  R.yTop := 52;
  WinDrawBitmap(Ps, Bitmap, NIL, @R, 0, 0, DBM_STRETCH);
  GpiDeleteBitmap(Bitmap);
  WinDrawPointer(Ps, 300, 180, WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, 0), DP_NORMAL);
END;

PROCEDURE Paint(Wnd: LongWord);
VAR
  Ps: LongWord;
  R: RECTL;
BEGIN
  Ps := WinBeginPaint(Wnd, 0, NIL);
  GpiCreateLogColorTable(Ps, LCOL_RESET, LCOLF_RGB, 0, 0, NIL);
  WinQueryWindowRect(Wnd, R);
  WinFillRect(Ps, R, $FFFFFF);
  DrawShapes(Ps);
  DrawText(Ps);
  DrawPictures(Ps);
  WinEndPaint(Ps);
  IF NOT Painted THEN BEGIN
    Painted := True;
    Say('painted ' + Num(R.xRight) + ' x ' + Num(R.yTop));
    IF NOT Stay THEN WinPostMsg(Wnd, WM_CLOSE, 0, 0);
  END;
END;

FUNCTION ClientProc(Wnd, M, Mp1, Mp2: LongWord): LongWord; APIENTRY;
BEGIN
  ClientProc := 0;
  IF M = WM_PAINT THEN
    Paint(Wnd)
  ELSE IF (M = WM_CHAR) AND (Mp1 AND KC_CHAR <> 0) AND (Mp1 AND KC_KEYUP = 0) THEN
    Say('char ' + Chr(Mp2 AND $FF))
  ELSE IF M = WM_BUTTON1CLICK THEN BEGIN
    Say('click ' + Num(Mp1 AND $FFFF) + ' ' + Num(Mp1 SHR 16));
    ClientProc := 1;
  END ELSE
    ClientProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
END;

BEGIN
  Hab := PMInitialize(0);
  PMCreateMsgQueue(Hab, 0);
  Painted := False;
  Stay := ParamCount > 0;
  WinRegisterClass(Hab, 'PMPicture', @ClientProc, CS_SIZEREDRAW, 0);
  Flags := FCF_TITLEBAR OR FCF_SYSMENU;
  Frame := WinCreateStdWindow(HWND_DESKTOP, 0, Flags, 'PMPicture', 'Picture', 0, 0, 1, Client);
  WinSetWindowPos(Frame, HWND_TOP, 100, 100, 382, 272, SWP_SIZE OR SWP_MOVE OR SWP_SHOW OR SWP_ACTIVATE);
  WHILE WinGetMsg(Hab, Msg, 0, 0, 0) <> 0 DO WinDispatchMsg(Hab, Msg);
  WinDestroyWindow(Frame);
  Say('end');
END.
