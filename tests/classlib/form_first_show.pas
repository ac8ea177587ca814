{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: maximized before the first show: maximized
  output: minimized before the first show: minimized
  output: normal before the first show: normal
  output: created: size messages 0, moves 0, resizes 0
  output: first show: size messages 0, moved yes (window yes), resizes 1 (window yes), 300 x 200
  output: client window 292 x 172, client size 292 x 172
  output: shown again: size messages 0, moved again no, resizes 1
  output: resized: size messages 1, resizes 2, 400 x 250
}
{ A form's window is sized by PM while it is created, before the class
  library subclasses it, so the form never sees that size message; its
  first show tells it of its place and size once (MOVE and RESIZE with the
  window there), a later show does not, and a size change after it comes
  as a size message.  A window state set before the frame existed takes
  effect at the first show. }
program FormFirstShow;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TWatch = class(TForm)
    SizeMessages, Moves, Resizes: LongInt;
    MovedWithWindow, ResizedWithWindow: Boolean;
    procedure WMSize(var Msg: TMessageRec); virtual WM_SIZE;
    procedure Move; override;
    procedure Resize; override;
  end;

procedure TWatch.WMSize(var Msg: TMessageRec);
begin
  Inc(SizeMessages);
  inherited WMSize(Msg);
end;

procedure TWatch.Move;
begin
  Inc(Moves);
  MovedWithWindow := Handle <> 0;
  inherited Move;
end;

procedure TWatch.Resize;
begin
  Inc(Resizes);
  ResizedWithWindow := Handle <> 0;
  inherited Resize;
end;

function StateText(S: TWindowState): String;
begin
  case S of
    wsMinimized: Result := 'minimized';
    wsMaximized: Result := 'maximized';
  else
    Result := 'normal';
  end;
end;

{ Dispatches what the last step queued.  A message of its own first: a
  poll that finds the queue empty twice in a row counts as a program
  waiting for input. }
procedure Settle(Window: LongWord);
begin
  WinPostMsg(Window, 0, 0, 0);
  ProcessMessages;
end;

function ShownIn(S: TWindowState): TForm;
var
  G: TForm;
begin
  G := TForm.Create(nil);
  G.SetWindowPos(150, 150, 300, 200);
  G.WindowState := S;
  G.Show;
  Settle(G.Handle);
  ShownIn := G;
end;

var
  F: TWatch;
  States: array[TWindowState] of TForm;
  R: RECTL;
  S: TWindowState;
  Moves: LongInt;
begin
  for S := wsMaximized downto wsNormal do begin
    States[S] := ShownIn(S);
    Say(StateText(S) + ' before the first show: ' + StateText(States[S].WindowState));
    States[S].Hide;
  end;
  F := TWatch.Create(nil);
  F.SetWindowPos(100, 100, 300, 200);
  F.CreateWnd;
  Say('created: size messages ' + Num(F.SizeMessages) + ', moves ' + Num(F.Moves) + ', resizes ' + Num(F.Resizes));
  F.Show;
  Settle(F.Handle);
  Moves := F.Moves;
  Say('first show: size messages ' + Num(F.SizeMessages) + ', moved ' + Yes(F.Moves > 0) + ' (window ' +
    Yes(F.MovedWithWindow) + '), resizes ' + Num(F.Resizes) + ' (window ' + Yes(F.ResizedWithWindow) + '), ' +
    Num(F.Width) + ' x ' + Num(F.Height));
  WinQueryWindowRect(F.Handle, R);
  Say('client window ' + Num(R.xRight - R.xLeft) + ' x ' + Num(R.yTop - R.yBottom) + ', client size ' +
    Num(F.ClientWidth) + ' x ' + Num(F.ClientHeight));
  F.Hide;
  F.Show;
  Settle(F.Handle);
  Say('shown again: size messages ' + Num(F.SizeMessages) + ', moved again ' + Yes(F.Moves <> Moves) + ', resizes ' +
    Num(F.Resizes));
  F.SetWindowPos(100, 100, 400, 250);
  Settle(F.Handle);
  Say('resized: size messages ' + Num(F.SizeMessages) + ', resizes ' + Num(F.Resizes) + ', ' + Num(F.Width) + ' x ' +
    Num(F.Height));
  F.Free;
  for S := wsNormal to wsMaximized do States[S].Free;
end.
