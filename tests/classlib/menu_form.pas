{ EXPECT
  options: -T1 -M
  forms: MENUFORM.UFD menu_form.ufdtypes menu_form.form
  os2only: the class library runs on os2run's Presentation Manager
  output: read: caption "Loaded", colour 00FFFFFF, menu Bar, 2 on the action bar, 2 under File
  output: "~File": "~Open\tCtrl+O" "E~xit"; "~Help"
  output: shown: action bar in the frame yes, items 2, title "Loaded"
  output: short cuts: 006F 004F
}
{ A form whose form data holds its caption, colour and action bar: the
  items read join their parents in order, the form's Menu names the
  action bar, and showing the form puts the bar into the frame (titled
  with the caption) and the items' short cut into the form's accelerator
  table. }
program MenuForm;
{$R *.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TMenuForm = class(TForm)
  end;

var
  F: TMenuForm;
  Bar: TMainMenu;
  FileItem: TMenuItem;
  Buffer: array[0..63] of Word;
  I: LongInt;
  S: String;
  W: LongWord;
  Title: array[0..63] of Char;
  T: String;
  N: LongInt;
begin
  RegisterClasses([TMenuForm, TMainMenu, TMenuItem]);
  Application := TApplication.Create;
  F := TMenuForm.Create(nil);
  Bar := F.Menu;
  if Bar = nil then begin
    Say('read: no menu');
    Halt(1);
  end;
  FileItem := Bar.Items.Items[0];
  Say('read: caption "' + F.Caption + '", colour ' + Hex(F.Color) + ', menu ' + Bar.Name + ', ' + Num(Bar.Items.Count) + ' on the action bar, ' + Num(FileItem.Count) +
    ' under File');
  Say('"' + FileItem.Caption + '": "' + FileItem.Items[0].Caption + '" "' + FileItem.Items[1].Caption + '"; "' +
    Bar.Items.Items[1].Caption + '"');
  F.Show;
  W := WinWindowFromID(F.FrameControl.Handle, FID_MENU);
  N := WinQueryWindowText(F.FrameControl.Handle, SizeOf(Title), @Title[0]);
  T := '';
  for I := 0 to N - 1 do T := T + Title[I];
  Say('shown: action bar in the frame ' + Yes((W <> 0) and (W = Bar.Handle)) + ', items ' +
    Num(WinSendMsg(W, MM_QUERYITEMCOUNT, 0, 0)) + ', title "' + T + '"');
  FillChar(Buffer, SizeOf(Buffer), 0);
  WinCopyAccelTable(F.AccelTable, @Buffer, SizeOf(Buffer));
  S := 'short cuts:';
  for I := 0 to Buffer[0] - 1 do S := S + ' ' + Copy(Hex(Buffer[3 + I * 3]), 5, 4);
  Say(S);
  F.Free;
  Application.Free;
end.
