{ EXPECT
  options: -T1
  resources: pm_window.rc
  pmscript: pm_window.pms
  pmtree: pm_window.tree
  pmtrace: pm_window.trace
  os2only: a Presentation Manager program runs under os2run's window system
  output: created
  output: changed "H"
  output: changed "Hi there"
  output: command 10 from 1
  output: command 101 from 2
  output: command 101 from 3
  output: close
  output: text "Hi there"
  output: end
}
{ A Presentation Manager program: a frame window with a menu (from the
  program's resources), a push button and an entry field; what the input
  script does to it arrives as messages, and the program says on standard
  output what it got. }
PROGRAM PMWindow;

USES ApiUnit1, ApiUnit10;

{$R pm_window}

CONST
  IdButton = 10;
  IdEntry = 11;

VAR
  Hab, Frame, Client, Entry, Flags, Changes: LongWord;
  Msg: QMSG;
  Text: ARRAY [0..63] OF Char;

{ Standard output is handle 1 also in a PM program. }
PROCEDURE Say(S: String);
VAR
  Written: LongWord;
BEGIN
  S := S + #13#10;
  DosWrite(1, @S[1], Length(S), Written);
END;

FUNCTION Num(N: LongWord): String;
VAR
  S: String;
BEGIN
  Str(N, S);
  Num := S;
END;

FUNCTION FieldText: String;
VAR
  N: LongInt;
  S: String;
BEGIN
  N := WinQueryWindowText(Entry, SizeOf(Text), @Text[0]);
  S := '';
  WHILE Length(S) < N DO S := S + Text[Length(S)];
  FieldText := S;
END;

FUNCTION ClientProc(Wnd, M, Mp1, Mp2: LongWord): LongWord; APIENTRY;
BEGIN
  ClientProc := 0;
  CASE M OF
    WM_CREATE: Say('created');
    WM_COMMAND:
      Say('command ' + Num(Mp1 AND $FFFF) + ' from ' + Num(Mp2 AND $FFFF));
    WM_CONTROL:
      IF (Mp1 AND $FFFF = IdEntry) AND (Mp1 SHR 16 = EN_CHANGE) THEN BEGIN
        { The first change and the last are told. }
        Changes := Changes + 1;
        IF (Changes = 1) OR (Changes = 8) THEN Say('changed "' + FieldText + '"');
      END;
    WM_CLOSE: BEGIN
      Say('close');
      ClientProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
    END;
  ELSE
    ClientProc := WinDefWindowProc(Wnd, M, Mp1, Mp2);
  END;
END;

BEGIN
  Hab := PMInitialize(0);
  PMCreateMsgQueue(Hab, 0);
  Changes := 0;
  WinRegisterClass(Hab, 'PMWindow', @ClientProc, CS_SIZEREDRAW, 0);
  Flags := FCF_TITLEBAR OR FCF_SYSMENU OR FCF_SIZEBORDER OR FCF_MINMAX OR FCF_MENU OR FCF_ACCELTABLE;
  Frame := WinCreateStdWindow(HWND_DESKTOP, 0, Flags, 'PMWindow', 'PM window', 0, 0, 1, Client);
  WinSetWindowPos(Frame, HWND_TOP, 100, 100, 400, 300, SWP_SIZE OR SWP_MOVE OR SWP_SHOW OR SWP_ACTIVATE);
  WinCreateWindow(Client, PChar(WC_BUTTON), '~Press', WS_VISIBLE OR BS_PUSHBUTTON, 20, 20, 100, 30,
    Client, HWND_TOP, IdButton, NIL, NIL);
  Entry := WinCreateWindow(Client, PChar(WC_ENTRYFIELD), '', WS_VISIBLE OR ES_MARGIN, 20, 80, 200, 24,
    Client, HWND_TOP, IdEntry, NIL, NIL);
  WinSetFocus(HWND_DESKTOP, Entry);
  WHILE WinGetMsg(Hab, Msg, 0, 0, 0) <> 0 DO WinDispatchMsg(Hab, Msg);
  Say('text "' + FieldText + '"');
  WinDestroyWindow(Frame);
  Say('end');
END.
