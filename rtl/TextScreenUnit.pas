{ Unit TextScreenUnit: cursor placement and position, clearing of the
  window and single-key input on the text screen, through the console
  screen object of unit System and its KVTIO32 entries.  Presentation
  Manager programs have no text screen: the routines that need one show
  the "Wrong linker target" box and end the program (exit code 217, as
  every failure that ends a program exits non-zero).  On Win32 the
  console is a stream: System answers the cursor queries from the place
  its output has reached, and a key is the next byte of standard input. }
unit TextScreenUnit;

interface

var
  { The attribute of blank cells, also kept in System's TextAttr. }
  TextAttr: Word;

procedure WrongLinkerTarget;
procedure GotoXY(X, Y: LongInt);
function WhereX: Byte;
function WhereY: Word;
procedure InitTextAttr;
procedure ClrScr;
function ReadKey: Char;

implementation

const
  HwndDesktop = 1;
  MbBoxStyle = $4010;                   { one OK button, query icon, movable }
  MbOkQuery = $20;                      { the same box on Win32 }
  ExitNoTextScreen = 217;

{$I textscrbox.inc}

procedure WrongLinkerTarget;
begin
  WinMessageBox(HwndDesktop, HwndDesktop,
    'PM Linker mode does not support text screen IO.'#13'Use the unit WinCrt if you wish to use text'#13 +
    'screen IO inside PM applications.', 'Wrong linker target', 0, MbBoxStyle);
  Halt(ExitNoTextScreen);
end;

procedure RequireTextScreen;
begin
  if ApplicationType = 1 then WrongLinkerTarget;
end;

procedure GotoXY(X, Y: LongInt);
begin
  ScreenInOut.GotoXY(X, Y);
end;

function WhereX: Byte;
begin
  RequireTextScreen;
  Result := Byte(KvtQuery(KvtWhereXSlot) - Lo(WindowMin));
end;

function WhereY: Word;
begin
  RequireTextScreen;
  Result := Word(KvtQuery(KvtWhereYSlot) - Hi(WindowMin));
end;

procedure InitTextAttr;
begin
  TextAttr := CellAttribute(WhereY - 1, WhereX - 1) and $7F;
  System.TextAttr := Byte(TextAttr);
end;

{ The whole window scrolled up by its height, blank cells in the text
  attribute. }
procedure ClrScr;
begin
  RequireTextScreen;
  ScrollWindowUp(Hi(WindowMax) - Hi(WindowMin) + 1);
  GotoXY(1, 1);
end;

function ReadKey: Char;
begin
  RequireTextScreen;
  Result := Chr(KvtQuery(KvtReadKeySlot) and $FF);
end;

initialization
  if ApplicationType <> 1 then InitTextAttr;
end.
