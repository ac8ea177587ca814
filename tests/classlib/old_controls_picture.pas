{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  pmpicture: desktop
  output: drawn
  pel: 24 204 808080
  pel: 25 204 000000
  pel: 223 204 FFFFFF
  pel: 27 200 808080
  pel: 104 200 FFFFCC
  pel: 10 10 CCCCCC
}
{ The older build's self-drawn controls on the desktop: an edit whose
  middle characters are selected (selection colours), a hidden-text edit
  (asterisks), a drop-down combo with its button and a list box with
  items, in a form whose frame puts its client 4 pels in from the
  desktop's corner.  The picture is kept for a person to look at; the
  pels check
  the edit's sunken border (grey and black at the left, white at the
  right), the selection's background behind "Hello" (SELSTART 3 makes an
  empty block, so SELLENGTH 5 starts at the cursor, position 1) and the
  entry-field colour behind the rest. }
program OldControlsPicture;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

var
  Form: TForm;
  E, P: TEdit;
  C: TComboBox;
  L: TListBox;
begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 320, 280);
  Form.Show;
  E := TEdit.Create(nil);
  E.SetWindowPos(20, 190, 200, 24);
  E.SetParent(Form);
  E.Caption := 'Hello world';
  E.SetSelStart(3);
  E.SetSelLength(5);
  P := TEdit.Create(nil);
  P.SetWindowPos(20, 150, 200, 24);
  P.SetParent(Form);
  P.Caption := 'secret';
  P.Unreadable := True;
  C := TComboBox.Create(nil);
  C.SetWindowPos(20, 100, 200, 24);
  C.Style := 0;
  C.SetParent(Form);
  C.Items.Add('first');
  C.Items.Add('second');
  C.Caption := 'first';
  L := TListBox.Create(nil);
  L.SetWindowPos(20, 10, 200, 80);
  L.SetParent(Form);
  L.Items.Add('one');
  L.Items.Add('two');
  L.Items.Add('three');
  ProcessMessages;
  Say('drawn');
  Quit(Form.Handle);
  RunLoop;
end.
