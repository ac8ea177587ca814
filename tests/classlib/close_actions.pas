{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: refused: alive yes visible yes window yes
  output: caNone: alive yes visible yes window yes
  output: caHide: alive yes visible no window yes
  output: caFree: alive no
  output: caMinimize: alive yes visible yes window yes minimized yes
  output: caDestroyWindow: alive yes visible no window no
  output: shown again: window yes visible yes
  output: auto-created, default action: alive yes window no
  output: WM_CLOSE: alive no
  output: modal with caFree: 00008033 alive yes
  output: a child form refuses: closed no
  output: main form: terminated yes alive yes
  output: main form released: alive no, loop ended
}
{ Closing: CLOSEQUERY can refuse; OnClose's action decides: caNone keeps
  the form, caHide hides it, caFree frees it after the pending CM_RELEASE,
  caMinimize minimizes it, caDestroyWindow destroys its windows and keeps
  the object (which can be shown again), which is also the default of a
  form the program creates automatically; WM_CLOSE closes; a modal form
  whose OnClose chooses caFree only ends its loop with cmCancel; a child
  form that refuses stops its parent's close; closing the main form marks
  the application terminated and releases it, and freeing it ends the
  message loop. }
program CloseActions;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  THandlers = class
    Action: TCloseAction;
    Allow: Boolean;
    procedure Closing(Sender: TObject; var AAction: TCloseAction);
    procedure Query(Sender: TObject; var CanClose: Boolean);
    procedure Gone(Sender: TObject);
    procedure CloseLater(Sender: TObject);
  end;

var
  H: THandlers;
  Marker: TControl;
  F, Main, Child: TForm;
  Alive: Boolean;
  T: TTimer;

procedure THandlers.Closing(Sender: TObject; var AAction: TCloseAction);
begin
  if Sender = nil then Exit;
  AAction := Action;
end;

procedure THandlers.Query(Sender: TObject; var CanClose: Boolean);
begin
  if Sender = nil then Exit;
  CanClose := Allow;
end;

procedure THandlers.Gone(Sender: TObject);
begin
  if Sender = nil then Exit;
  Alive := False;
end;

procedure THandlers.CloseLater(Sender: TObject);
begin
  if Sender = nil then Exit;
  T.Stop;
  F.Close;
end;

function NewForm: TForm;
var
  G: TForm;
begin
  G := TForm.Create(nil);
  G.SetWindowPos(100, 100, 200, 150);
  G.OnClose := H.Closing;
  G.OnDestroy := H.Gone;
  G.Show;
  Alive := True;
  NewForm := G;
end;

{ Dispatches what is queued up to a marker posted behind it (the queue is
  never found empty, which would count as waiting for input). }
procedure Flush;
var
  Msg: QMSG;
begin
  WinPostMsg(Marker.Handle, WM_USER + 99, 0, 0);
  while WinGetMsg(GetThreadAnchorBlock, Msg, 0, 0, 0) <> 0 do begin
    if (Msg.hwnd = Marker.Handle) and (Msg.msg = WM_USER + 99) then Exit;
    WinDispatchMsg(GetThreadAnchorBlock, Msg);
  end;
end;

procedure Report(const Name: String);
begin
  Flush;
  if not Alive then Say(Name + ': alive no')
  else Say(Name + ': alive yes visible ' + Yes(F.Visible) + ' window ' + Yes(F.Handle <> 0));
end;

begin
  Application := TApplication.Create;
  H := THandlers.Create;
  H.Allow := True;
  Marker := TControl.Create(nil);
  Marker.SetWindowPos(0, 0, 1, 1);
  Marker.Show;

  F := NewForm;
  F.OnCloseQuery := H.Query;
  H.Allow := False;
  H.Action := caFree;
  F.Close;
  Report('refused');
  F.OnCloseQuery := nil;

  H.Action := caNone;
  F.Close;
  Report('caNone');
  H.Action := caHide;
  F.Close;
  Report('caHide');
  H.Action := caFree;
  F.Close;
  Report('caFree');

  F := NewForm;
  H.Action := caMinimize;
  F.Close;
  Flush;
  Say('caMinimize: alive ' + Yes(Alive) + ' visible ' + Yes(F.Visible) + ' window ' + Yes(F.Handle <> 0) +
    ' minimized ' + Yes(F.WindowState = wsMinimized));
  F.Free;

  F := NewForm;
  H.Action := caDestroyWindow;
  F.Close;
  Report('caDestroyWindow');
  F.Show;
  Say('shown again: window ' + Yes(F.Handle <> 0) + ' visible ' + Yes(F.Visible));
  F.Free;

  F := NewForm;
  F.OnClose := nil;
  F.DesignerState := [dsAutoCreate];
  F.Close;
  Flush;
  Say('auto-created, default action: alive ' + Yes(Alive) + ' window ' + Yes(F.Handle <> 0));
  F.Free;

  F := NewForm;
  F.OnClose := nil;
  WinPostMsg(F.Handle, WM_CLOSE, 0, 0);
  Flush;
  Flush;
  Say('WM_CLOSE: alive ' + Yes(Alive));

  { A modal form closed from a timer inside its loop. }
  F := NewForm;
  H.Action := caFree;
  T := TTimer.Create(Marker);
  T.Interval := 10;
  T.OnTimer := H.CloseLater;
  T.Start;
  Say('modal with caFree: ' + Hex(F.ShowModal) + ' alive ' + Yes(Alive));
  T.Free;
  F.Free;

  F := NewForm;
  F.OnClose := nil;
  Child := TForm.Create(nil);
  Child.SetWindowPos(10, 10, 80, 60);
  Child.OnCloseQuery := H.Query;
  H.Allow := False;
  Child.SetParent(F);
  F.Close;
  Flush;
  Say('a child form refuses: closed ' + Yes(not Alive));
  F.Free;

  Main := NewForm;
  Main.OnClose := nil;
  Application.FMAINFORM := Main;
  F := Main;
  Main.Close;
  Say('main form: terminated ' + Yes(Application.FTERMINATED) + ' alive ' + Yes(Alive));
  RunLoop;
  Say('main form released: alive ' + Yes(Alive) + ', loop ended');
  H.Free;
  Marker.Free;
  Application.Free;
end.
