{ EXPECT
  options: -T1 -M
  pmscript: short_cuts.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: table: 5 entries, codepage 0
  output:   fs 0011 key 0061 cmd 9001
  output:   fs 0011 key 0041 cmd 9001
  output:   fs 0021 key 0078 cmd 9003
  output:   fs 0021 key 0058 cmd 9003
  output:   fs 0002 key 0021 cmd 9004
  output: rebuilt: 6 entries
  output: after deleting kbCtrlA: 4 entries
  output:   fs 0021 key 0078 cmd 9003
  output:   fs 0021 key 0058 cmd 9003
  output:   fs 0002 key 0021 cmd 9004
  output:   fs 0002 key 0022 cmd 9008
  output: deleted before the window: 4 entries
  output:   fs 0011 key 0065 cmd 9005
  output:   fs 0011 key 0064 cmd 9006
  output:   fs 0011 key 0045 cmd 9005
  output:   fs 0011 key 0044 cmd 9006
  output: a foreign default button refused: yes
  output: command 00009001 at Main
  output: command 00009009 at Second
  output: default button clicked
  output: cancel button clicked
  output: freed cancel button remembered: no
}
{ Short cuts: the form's list becomes a PM accelerator table (flags from
  the key bits, letters with their case twins, added once); a key added
  twice keeps its first entry, command 0 is not added; deleting a key
  removes its twin and the entries with its command before it, but not
  those after it; the accelerator reaches the form as WM_COMMAND, and
  OnTranslateShortCut can hand it to another form.  Enter clicks the
  default button unless it is disabled, Escape the cancel button; a freed
  cancel button is forgotten, and a button named by CM_DEFAULTCANCEL that
  is not in the form is refused. }
program ShortCuts;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TButtonProbe = class(TControl)
    procedure OwnerNotification(var Msg: TMessageRec); override;
  end;

  THandlers = class
    procedure Command(Sender: TObject; var Cmd: TCommand);
    procedure Redirect(Sender: TObject; Keycode: TKeyCode; var Receiver: TForm);
    procedure Key(Sender: TObject; var Ch: Char);
  end;

var
  Main, Second, G: TForm;
  Edit, Stranger: TControl;
  DefButton, CancelButton: TButtonProbe;
  H: THandlers;

procedure TButtonProbe.OwnerNotification(var Msg: TMessageRec);
begin
  if (Msg.Msg <> WM_CONTROL) or ((Msg.Param1 shr 16) <> BN_CLICKED) then Exit;
  Msg.Handled := 1;
  if Self = DefButton then begin
    Say('default button clicked');
    DefButton.Enabled := False;
  end else begin
    Say('cancel button clicked');
    CancelButton.Free;
    CancelButton := nil;
  end;
end;

procedure THandlers.Command(Sender: TObject; var Cmd: TCommand);
begin
  Say('command ' + Hex(Cmd) + ' at ' + TForm(Sender).Caption);
  if Sender = Main then Main.OnTranslateShortCut := H.Redirect
  else Main.OnTranslateShortCut := nil;
  Cmd := cmNull;
end;

procedure THandlers.Redirect(Sender: TObject; Keycode: TKeyCode; var Receiver: TForm);
begin
  if (Sender = Main) and (Keycode = kbCtrlA) then Receiver := Second;
end;

procedure THandlers.Key(Sender: TObject; var Ch: Char);
begin
  if (Sender = Edit) and (Ch = 'q') then begin
    Say('freed cancel button remembered: ' + Yes(Main.CANCELBUTTON <> nil));
    Quit(Main.Handle);
  end;
end;

procedure DumpTable(const Title: String; F: TForm);
var
  Buffer: array[0..255] of Word;
  I, N: LongInt;
begin
  FillChar(Buffer, SizeOf(Buffer), 0);
  WinCopyAccelTable(F.AccelTable, @Buffer, SizeOf(Buffer));
  N := Buffer[0];
  if Title = 'table' then Say(Title + ': ' + Num(N) + ' entries, codepage ' + Num(Buffer[1]))
  else Say(Title + ': ' + Num(N) + ' entries');
  if Title = 'rebuilt' then Exit;
  for I := 0 to N - 1 do
    Say('  fs ' + Copy(Hex(Buffer[2 + I * 3]), 5, 4) + ' key ' + Copy(Hex(Buffer[3 + I * 3]), 5, 4) + ' cmd ' +
      Copy(Hex(Buffer[4 + I * 3]), 5, 4));
end;

begin
  Application := TApplication.Create;
  H := THandlers.Create;
  Second := TForm.Create(nil);
  Second.Caption := 'Second';
  Second.SetWindowPos(500, 300, 200, 150);
  Second.OnCommand := H.Command;
  Second.Show;
  Second.AddShortCut(kbCtrlA, cmUser + 9);

  Main := TForm.Create(nil);
  Main.Caption := 'Main';
  Main.SetWindowPos(100, 300, 300, 200);
  Main.OnCommand := H.Command;
  Edit := TControl.Create(nil);
  Edit.SetWindowPos(10, 10, 100, 24);
  Edit.OnKeyPress := H.Key;
  Edit.SetParent(Main);
  DefButton := TButtonProbe.Create(nil);
  DefButton.SetWindowPos(120, 10, 60, 24);
  DefButton.SetParent(Main);
  CancelButton := TButtonProbe.Create(nil);
  CancelButton.SetWindowPos(190, 10, 60, 24);
  CancelButton.SetParent(Main);
  Main.Show;

  Main.AddShortCut(kbCtrlA, cmUser + 1);
  Main.AddShortCut(kbCtrlA, cmUser + 2);
  Main.AddShortCut(kbF2, cmNull);
  Main.AddShortCut(kbAltX, cmUser + 3);
  Main.AddShortCut(kbF2, cmUser + 4);
  DumpTable('table', Main);
  Main.AddShortCut(kbAltX, cmUser + 7);
  Main.AddShortCut(kbF3, cmUser + 8);
  DumpTable('rebuilt', Main);
  Main.DeleteShortCut(kbCtrlA);
  DumpTable('after deleting kbCtrlA', Main);
  Main.DeleteShortCut(kbAltX);
  Main.DeleteShortCut(kbF2);
  Main.DeleteShortCut(kbF3);
  Main.AddShortCut(kbCtrlA, cmUser + 1);

  { Without a window the list alone changes: deleting Ctrl+C takes Ctrl+B
    (the same command, before it) and leaves Ctrl+E (after it). }
  G := TForm.Create(nil);
  G.SetWindowPos(10, 10, 150, 100);
  G.AddShortCut(kbCtrlB, cmUser + 5);
  G.AddShortCut(kbCtrlC, cmUser + 5);
  G.AddShortCut(kbCtrlE, cmUser + 5);
  G.AddShortCut(kbCtrlD, cmUser + 6);
  G.DeleteShortCut(kbCtrlC);
  G.Show;
  DumpTable('deleted before the window', G);
  G.Free;

  Main.Perform(CM_DEFAULTCANCEL, 1, LongWord(DefButton));
  Main.Perform(CM_DEFAULTCANCEL, 2, LongWord(CancelButton));
  Stranger := TControl.Create(nil);
  Main.Perform(CM_DEFAULTCANCEL, 1, LongWord(Stranger));
  Main.Perform(CM_DEFAULTCANCEL, 2, LongWord(H));
  Say('a foreign default button refused: ' +
    Yes((Main.Perform(CM_DEFAULTCANCEL, 3, 0) = LongWord(DefButton)) and
    (Main.Perform(CM_DEFAULTCANCEL, 4, 0) = LongWord(CancelButton))));
  Stranger.Free;

  Edit.Focus;
  RunLoop;
  Main.Free;
  Second.Free;
  H.Free;
  Application.Free;
end.
