{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: run 1: OnException from TApplication: EMine "first", current yes
  output: run 1: returned, current exception nil: yes, freed 1, loop resumed: no
  output: run 2: caller caught TOther "second", OnException called: no, freed 0
  output: run 2: freed 1
  output: run 3: caller caught EMine "third", freed 0
  output: run 3: freed 1
}
{ An exception that escapes the message loop ends RUN: with OnException
  the handler sees it (as the current exception) and RUN returns, without
  passing the rest of the queue; an object that is not an Exception
  passes OnException by and reaches the caller, as does every exception
  when there is no handler.  Each object is freed exactly once. }
program AppExceptions;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

const
  MsgRaise = $1005;
  MsgLater = $1006;

type
  EMine = class(Exception)
    destructor Destroy; override;
  end;
  TOther = class(SysException)
    destructor Destroy; override;
  end;
  TEvents = class
    Kind: LongInt;
    HandlerCalls: LongInt;
    procedure Message(var Msg: TMessageRec; var Handled: Boolean);
    procedure Failed(Sender: TObject; E: Exception);
  end;

var
  Freed: LongInt;
  Events: TEvents;
  Form: TForm;
  Q: QMSG;

destructor EMine.Destroy;
begin
  Inc(Freed);
  inherited Destroy;
end;

destructor TOther.Destroy;
begin
  Inc(Freed);
  inherited Destroy;
end;

procedure TEvents.Message(var Msg: TMessageRec; var Handled: Boolean);
begin
  if Msg.Msg = MsgLater then Say('a message after the exception was taken');
  if Msg.Msg <> MsgRaise then Exit;
  Handled := True;
  case Kind of
    1: raise EMine.Create('first');
    2: raise TOther.Create('second');
    3: raise EMine.Create('third');
  end;
end;

procedure TEvents.Failed(Sender: TObject; E: Exception);
begin
  Inc(HandlerCalls);
  Say('run ' + Num(Kind) + ': OnException from ' + Sender.ClassName + ': ' + E.ClassName + ' "' + E.GetMessage +
    '", current ' + Yes(Application.FCURRENTEXCEPTION = E));
end;

procedure StartApplication(Kind: LongInt; WithHandler: Boolean);
begin
  Freed := 0;
  Events.Kind := Kind;
  Events.HandlerCalls := 0;
  Application := TApplication.Create;
  Application.CreateForm(TForm, Form);
  Application.OnMessage := Events.Message;
  if WithHandler then Application.OnException := Events.Failed;
  WinPostMsg(HWND_DESKTOP, MsgRaise, 0, 0);
  WinPostMsg(HWND_DESKTOP, MsgLater, 0, 0);
end;

{ (Freeing a main form may queue a WM_QUIT: the next run must not see it.) }
procedure EndApplication;
begin
  Form.Free;
  Application.Free;
  while WinPeekMsg(GetThreadAnchorBlock, Q, 0, 0, 0, PM_REMOVE) <> 0 do ;
end;

function Queued: Boolean;
begin
  Queued := WinPeekMsg(GetThreadAnchorBlock, Q, 0, MsgLater, MsgLater, PM_NOREMOVE) <> 0;
end;

begin
  Events := TEvents.Create;
  StartApplication(1, True);
  Application.Run;
  Say('run 1: returned, current exception nil: ' + Yes(Application.FCURRENTEXCEPTION = nil) + ', freed ' +
    Num(Freed) + ', loop resumed: ' + Yes(not Queued));
  EndApplication;

  StartApplication(2, True);
  try
    Application.Run;
    Say('run 2: returned');
  except
    on E: SysException do
      Say('run 2: caller caught ' + E.ClassName + ' "' + E.GetMessage + '", OnException called: ' +
        Yes(Events.HandlerCalls > 0) + ', freed ' + Num(Freed));
  end;
  EndApplication;
  Say('run 2: freed ' + Num(Freed));

  StartApplication(3, False);
  try
    Application.Run;
    Say('run 3: returned');
  except
    on E: EMine do Say('run 3: caller caught ' + E.ClassName + ' "' + E.GetMessage + '", freed ' + Num(Freed));
  end;
  EndApplication;
  Say('run 3: freed ' + Num(Freed));
  Events.Free;
end.
