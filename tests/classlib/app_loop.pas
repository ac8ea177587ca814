{ EXPECT
  options: -T1 -M
  pmscript: app_loop.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: create TMainForm
  output: create TOtherForm
  output: idle 1 leaves Done False
  output: idle 2 after a poll
  output: message 1 seen, kept from its window
  output: message 2 seen
  output: handler of message 2
  output: main form is MainForm: yes
  output: other form made: yes
  output: run returned, terminated: yes
  output: left in the queue: 3
  output: quit reached OnMessage: no
  output: hooks set: yes
  output: hooks after the end: cleared
}
{ The application object's run: the main form is created once although it
  is also registered for automatic creation, the other registered form
  is created by RUN; an OnIdle handler that leaves Done False makes the
  loop poll instead of blocking; OnMessage sees every message taken from
  the queue and one it marks handled is not dispatched; WM_QUIT ends RUN
  after its pass although a message follows it, which stays queued and
  never reaches OnMessage, nor does WM_QUIT itself. }
program AppLoop;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

const
  MsgKept = $1005;
  MsgPassed = $1006;

type
  TMainForm = class(TForm)
    constructor Create(AOwner: TComponent); override;
    procedure WMPassed(var Msg: TMessageRec); virtual MsgPassed;
    procedure WMKept(var Msg: TMessageRec); virtual MsgKept;
  end;
  TOtherForm = class(TForm)
    constructor Create(AOwner: TComponent); override;
  end;
  TEvents = class
    IdleCount: LongInt;
    QuitSeen: Boolean;
    procedure Idle(Sender: TObject; var Done: Boolean);
    procedure Message(var Msg: TMessageRec; var Handled: Boolean);
  end;

var
  MainForm: TMainForm;
  OtherForm: TOtherForm;
  Events: TEvents;
  Q: QMSG;

constructor TMainForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Say('create ' + ClassName);
  SetWindowPos(10, 10, 200, 100);
end;

procedure TMainForm.WMPassed(var Msg: TMessageRec);
begin
  Say('handler of message ' + Num(Msg.Param1));
end;

procedure TMainForm.WMKept(var Msg: TMessageRec);
begin
  Say('handler of the kept message ' + Num(Msg.Param1) + ' ran');
end;

constructor TOtherForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Say('create ' + ClassName);
end;

procedure TEvents.Idle(Sender: TObject; var Done: Boolean);
begin
  if Sender <> Application then Say('idle: wrong sender');
  Inc(IdleCount);
  if IdleCount = 1 then begin
    Say('idle 1 leaves Done False');
    Done := False;
  end else if IdleCount = 2 then begin
    Say('idle 2 after a poll');
    WinPostMsg(MainForm.Handle, MsgKept, 1, 0);
    WinPostMsg(MainForm.Handle, MsgPassed, 2, 0);
    WinPostMsg(MainForm.Handle, WM_QUIT, 0, 0);
    WinPostMsg(MainForm.Handle, MsgPassed, 3, 0);
  end;
end;

procedure TEvents.Message(var Msg: TMessageRec; var Handled: Boolean);
begin
  if Msg.Msg = WM_QUIT then QuitSeen := True;
  if (Msg.Msg = MsgKept) or (Msg.Msg = MsgPassed) then begin
    if Msg.Receiver <> MainForm then Say('wrong receiver');
    if Msg.Msg = MsgKept then begin
      Say('message ' + Num(Msg.Param1) + ' seen, kept from its window');
      Handled := True;
    end else Say('message ' + Num(Msg.Param1) + ' seen');
  end;
end;

begin
  RegisterAutomaticForm(TMainForm, MainForm);
  RegisterAutomaticForm(TOtherForm, OtherForm);
  Events := TEvents.Create;
  Application := TApplication.Create;
  Application.CreateForm(TMainForm, MainForm);
  Application.OnIdle := Events.Idle;
  Application.OnMessage := Events.Message;
  Application.Run;
  Say('main form is MainForm: ' + Yes(Application.MainForm = MainForm));
  Say('other form made: ' + Yes(OtherForm <> nil));
  Say('run returned, terminated: ' + Yes(Application.Terminated));
  if WinPeekMsg(GetThreadAnchorBlock, Q, 0, MsgPassed, MsgPassed, PM_REMOVE) <> 0 then
    Say('left in the queue: ' + Num(Q.mp1));
  Say('quit reached OnMessage: ' + Yes(Events.QuitSeen));
  Say('hooks set: ' + Yes(Assigned(ThreadProcessMessagesHook) and Assigned(ThreadIdleHook)));
  OtherForm.Free;
  MainForm.Free;
  Application.Free;
  if Assigned(ThreadProcessMessagesHook) or Assigned(ThreadIdleHook) then Say('hooks after the end: kept')
  else Say('hooks after the end: cleared');
  Events.Free;
end.
