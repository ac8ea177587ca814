{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: before run: own connected yes, foreign connected yes, server conversations 2
  output: run returned: own connected no, closed yes
  output: server conversations with a partner: 0
  output: foreign ended by the server: yes, terminations it received 1, queue empties: yes
  output: own window kept by its conversation: yes
  output: freed
}
{ The end of RUN ends the program's DDE conversations: a client
  conversation of its own is disconnected (OnClose fires) and keeps its
  window, as no form serves its queue any more; a server conversation
  whose client lies outside the manager's list (another program's, here a
  conversation taken off the list) is terminated by the server, which does
  not answer the client's answering WM_DDE_TERMINATE again, so the queue
  empties. }
program AppDdeEnd;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TEvents = class
    Closed: Boolean;
    procedure Close(Sender: TObject);
  end;

var
  Events: TEvents;
  ServerForm, ClientForm: TForm;
  Topic: TDdeServerConv;
  Own, Foreign: TDdeClientConv;
  OwnWindow: TDdeObjectWindow;

procedure TEvents.Close(Sender: TObject);
begin
  Closed := Sender = Own;
end;

function AppName: String;
var
  Name: String;
begin
  Name := UpperCase(ParamStr(0));
  while Pos('\', Name) > 0 do Name := Copy(Name, Pos('\', Name) + 1, 255);
  AppName := Copy(Name, 1, Pos('.', Name) - 1);
end;

function WithPartner: LongInt;
var
  I, N: LongInt;
  W: TDdeObjectWindow;
begin
  N := 0;
  if DdeMgr.FServerWindows <> nil then
    for I := 0 to DdeMgr.FServerWindows.Count - 1 do begin
      W := TDdeObjectWindow(DdeMgr.FServerWindows.List^[I]);
      if W.FDDECLIENT <> 0 then Inc(N);
    end;
  WithPartner := N;
end;

function ServerWindows: LongInt;
begin
  if DdeMgr.FServerWindows = nil then ServerWindows := 0 else ServerWindows := DdeMgr.FServerWindows.Count;
end;

{ Dispatches at most 100 messages; the number dispatched, and how many
  of them were WM_DDE_TERMINATE for Window. }
function Drain(Window: LongWord; var Terminations: LongInt): LongInt;
var
  Msg: QMSG;
  N: LongInt;
begin
  N := 0;
  Terminations := 0;
  while (N < 100) and (WinPeekMsg(GetThreadAnchorBlock, Msg, 0, 0, 0, PM_REMOVE) <> 0) do begin
    if (Msg.hwnd = Window) and (Msg.msg = WM_DDE_TERMINATE) then Inc(Terminations);
    WinDispatchMsg(GetThreadAnchorBlock, Msg);
    Inc(N);
  end;
  Drain := N;
end;

var
  N, Terminations: LongInt;
begin
  Events := TEvents.Create;
  Application := TApplication.Create;
  Application.CreateForm(TForm, ServerForm);
  ServerForm.Caption := 'Server';
  ServerForm.SetWindowPos(100, 400, 200, 100);
  Topic := TDdeServerConv.Create(ServerForm);
  Topic.TopicName := 'Topic1';
  ServerForm.Show;

  ClientForm := TForm.Create(nil);
  ClientForm.SetWindowPos(400, 400, 200, 100);
  Own := TDdeClientConv.Create(ClientForm);
  Own.ApplicationName := AppName;
  Own.Topic := 'Topic1';
  Own.OnClose := Events.Close;
  ClientForm.Show;

  Foreign := TDdeClientConv.Create(nil);
  Foreign.ApplicationName := AppName;
  Foreign.Topic := 'Topic1';
  Foreign.DdeClientOpen;
  DdeMgr.FClientConversations.Remove(Foreign);
  ProcessMessages;
  Say('before run: own connected ' + Yes(Own.Connected) + ', foreign connected ' + Yes(Foreign.Connected) +
    ', server conversations ' + Num(ServerWindows));

  OwnWindow := Own.FConvWindow;
  WinPostMsg(ServerForm.Handle, WM_QUIT, 0, 0);
  Application.Run;
  Say('run returned: own connected ' + Yes(Own.Connected) + ', closed ' + Yes(Events.Closed));
  Say('server conversations with a partner: ' + Num(WithPartner));
  N := Drain(Foreign.FConvWindow.Handle, Terminations);
  Say('foreign ended by the server: ' + Yes(not Foreign.Connected) + ', terminations it received ' +
    Num(Terminations) + ', queue empties: ' + Yes(N < 100));
  Say('own window kept by its conversation: ' + Yes((Own.FConvWindow = OwnWindow) and (OwnWindow <> nil)));

  Foreign.Free;
  Own.Free;
  ClientForm.Free;
  Application.Free;
  Events.Free;
  Say('freed');
end.
