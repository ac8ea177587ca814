{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: creating A
  output: creating B
  output: creating C
  output: parent has window: yes
  output: text of C: " "
  output: caption of B: "Second"
  output: an unhandled message reached the old procedure: yes
  output: a broadcast reached the old procedure: no
  output: WM_COMMAND handled by the default: no
  output: registered once: yes
  output: creating A
  output: creating B
  output: creating C
  output: set-up shows 1 recreated 1
  output: caption of B: "Second"
  output: CM_RELEASE current message kept: yes
  output: freed C
  output: freed B
  output: freed A
  output: windows left: 0
}
{ The control core: children made in a parent without window get theirs
  when the parent's is made, in insertion order; a nil caption gives the
  window text " "; what no handler takes goes to the window procedure that
  subclassing replaced, but not a record broadcast from the parent, and
  WM_COMMAND stays unhandled; a second registration finds the class;
  OnSetupShow fires on creation and not on re-creation; CM_RELEASE leaves
  the current message as the handler set it; a parent frees its children
  last first. }
program ControlCore;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TProbe = class(TControl)
    Seen: LongInt;
    Title: String;
    procedure CreateWnd; override;
    destructor Destroy; override;
    procedure WMUser(var Msg: TMessageRec); virtual WM_USER + 5;
    procedure CMRelease(var Msg: TMessageRec); virtual CM_RELEASE;
  end;

  { A control over the PM static class, which keeps its window text. }
  TStaticProbe = class(TProbe)
    procedure GetClassData(var ClassData: TClassData); override;
  end;

  TEvents = class
    Shows: LongInt;
    procedure SetupShown(Sender: TObject);
  end;

var
  OldCalls, LastOldMsg: LongWord;
  RealOld: Pointer;

procedure TProbe.CreateWnd;
begin
  Title := GetName;
  Say('creating ' + Title);
  inherited CreateWnd;
end;

destructor TProbe.Destroy;
begin
  inherited Destroy;
  Say('freed ' + Title);
end;

procedure TProbe.WMUser(var Msg: TMessageRec);
begin
  Inc(Seen);
  Msg.Handled := 1;
end;

procedure TStaticProbe.GetClassData(var ClassData: TClassData);
begin
  inherited GetClassData(ClassData);
  ClassData.PMClass := WC_STATIC;
end;

{ Points the current message elsewhere, as a handler that freed the
  control would leave it. }
procedure TProbe.CMRelease(var Msg: TMessageRec);
begin
  FCurrentMsg := PMessageRec(1);
  Msg.Handled := 1;
end;

procedure TEvents.SetupShown(Sender: TObject);
begin
  if Sender <> nil then Inc(Shows);
end;

{ Stands between the control and the procedure its subclassing replaced. }
function CountingProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
begin
  Inc(OldCalls);
  LastOldMsg := Msg;
  CountingProc := WinDefWindowProc(Window, Msg, Param1, Param2);
end;

var
  A, B: TProbe;
  C: TStaticProbe;
  Events: TEvents;
  Text: array[0..15] of Char;
  Info: CLASSINFO;
  Rec: TMessageRec;
  Saved: PMessageRec;
  Windows: array[0..2] of LongWord;
  I, Gone: LongInt;
begin
  Events := TEvents.Create;
  A := TProbe.Create(nil);
  A.SetName('A');
  A.SetWindowPos(10, 10, 300, 200);
  A.OnSetupShow := Events.SetupShown;
  B := TProbe.Create(nil);
  B.SetName('B');
  B.SetCaption('Second');
  B.SetWindowPos(10, 10, 50, 20);
  C := TStaticProbe.Create(nil);
  C.SetName('C');
  C.SetWindowPos(70, 10, 50, 20);
  B.SetParent(A);
  C.SetParent(A);
  A.Show;
  Say('parent has window: ' + Yes(A.Handle <> 0));
  WinQueryWindowText(C.Handle, SizeOf(Text), @Text[0]);
  Say('text of C: "' + Text[0] + '"');
  Say('caption of B: "' + B.Caption + '"');

  { The counting procedure stands behind B's subclassing. }
  RealOld := B.FOldWndProc;
  B.FOldWndProc := @CountingProc;
  OldCalls := 0;
  B.Perform(WM_USER + 7, 0, 0);
  Say('an unhandled message reached the old procedure: ' + Yes((OldCalls = 1) and (LastOldMsg = WM_USER + 7)));
  OldCalls := 0;
  A.NotifyControls(WM_USER + 7);
  Say('a broadcast reached the old procedure: ' + Yes(OldCalls <> 0));
  Rec.Msg := WM_COMMAND;
  Rec.Receiver := B;
  Rec.Handle := B.Handle;
  Rec.Handled := 0;
  Rec.Param1 := 0;
  Rec.Param2 := 0;
  Rec.Result := 0;
  B.DefaultHandler(Rec);
  Say('WM_COMMAND handled by the default: ' + Yes(Rec.Handled <> 0));
  B.FOldWndProc := RealOld;

  A.RegisterClass;
  Say('registered once: ' + Yes(WinQueryClassInfo(GetThreadAnchorBlock, ControlClassName, Info) <> 0));

  A.RecreateWnd;
  Say('set-up shows 1 recreated ' + Num(Events.Shows));
  Say('caption of B: "' + B.Caption + '"');

  Saved := A.FCurrentMsg;
  A.Perform(CM_RELEASE, 0, 0);
  Say('CM_RELEASE current message kept: ' + Yes(A.FCurrentMsg = PMessageRec(1)));
  A.FCurrentMsg := Saved;

  Windows[0] := A.Handle;
  Windows[1] := B.Handle;
  Windows[2] := C.Handle;
  A.Free;
  Gone := 0;
  for I := 0 to 2 do
    if WinIsWindow(GetThreadAnchorBlock, Windows[I]) <> 0 then Inc(Gone);
  Say('windows left: ' + Num(Gone));
  Events.Free;
end.
