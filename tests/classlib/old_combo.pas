{ EXPECT
  options: -T1 -M
  units: old
  pmscript: old_combo.pms
  os2only: the older build is an OS/2 build
  output: empty list: one row yes
  output: 20 items: eight rows yes
  output: click opens: dropped yes shown yes
  output: its release leaves it open: yes
  output: second click closes: dropped no shown no
  output: moving closes: yes; resizing closes: yes, height stays the edit's yes; hiding closes: yes
  output: style 2 types nothing: <> read-only yes
  output: style 1: button no, list is the combo's child yes, dropped yes, closing does nothing yes
  output: high combo opens downwards: yes
  output: low combo opens upwards: yes
  output: a press and release in the list take its item: closed yes; a release alone takes nothing: open yes
  output: focused item 0 <item 00> by ComboBox
  output: focused item 1 <item 01> by ComboBox
  output: chosen item 1 <item 01> by ComboBox, list closed yes
}
{ The older build's combo box: the drop-down list's height by its rows,
  the button that opens on the first click and closes on the second,
  the list closing when the combo moves, changes size or hides, the
  read-only text of style 2, the always-shown list of style 1, a list
  that opens upwards near the bottom of the form, and the keys: Alt+Down
  opens, the cursor keys move the choice into the edit, Enter takes it. }
program OldCombo;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

type
  TEvents = class
    procedure Focused(Sender: TObject; Index: LongInt);
    procedure Selected(Sender: TObject; Index: LongInt);
  end;

var
  Form: TForm;
  C0, C1, C2, C3: TComboBox;
  Events: TEvents;

procedure TEvents.Focused(Sender: TObject; Index: LongInt);
begin
  Say('focused item ' + Num(Index) + ' <' + C0.Caption + '> by ' + TComponent(Sender).GetName);
end;

procedure TEvents.Selected(Sender: TObject; Index: LongInt);
begin
  Say('chosen item ' + Num(Index) + ' <' + C0.Caption + '> by ' + TComponent(Sender).GetName + ', list closed ' +
    Yes(not C0.DroppedDown and not C0.ListBox.GetVisible));
  Quit(Form.Handle);
end;

function Combo(Style, Left, Bottom: LongInt): TComboBox;
begin
  Result := TComboBox.Create(nil);
  Result.SetWindowPos(Left, Bottom, 120, 120);
  Result.Style := Style;
  Result.SetParent(Form);
end;

function Button(C: TComboBox): TComboListShowButton;
begin
  Result := TComboListShowButton(C.FSHOWBUTTON);
end;

procedure Click(C: TComboBox);
begin
  Button(C).MouseDown(mbLeft, [], 2, 2);
  Button(C).MouseUp(mbLeft, [], 2, 2);
end;

function ScreenBottom(C: TControl): LongInt;
begin
  Result := C.ClientToScreen(Point(0, 0)).Y;
end;

var
  I: LongInt;
  K: Char;
  S: String;
  H: LongInt;
begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 500, 400);
  Form.Show;
  C0 := Combo(0, 10, 300);
  Say('empty list: one row ' + Yes(C0.ListBoxHeight = C0.ListBox.ItemHeight + 6));
  for I := 0 to 19 do C0.Items.Add('item ' + Chr(Ord('0') + I div 10) + Chr(Ord('0') + I mod 10));
  Say('20 items: eight rows ' + Yes(C0.ListBoxHeight = 8 * C0.ListBox.ItemHeight + 6));

  Button(C0).MouseDown(mbLeft, [], 2, 2);
  Say('click opens: dropped ' + Yes(C0.DroppedDown) + ' shown ' + Yes(C0.ListBox.GetVisible));
  Button(C0).MouseUp(mbLeft, [], 2, 2);
  Say('its release leaves it open: ' + Yes(C0.DroppedDown));
  Click(C0);
  Say('second click closes: dropped ' + Yes(C0.DroppedDown) + ' shown ' + Yes(C0.ListBox.GetVisible));

  Click(C0);
  C0.SetWindowPos(20, 300, 120, C0.Height);
  S := 'moving closes: ' + Yes(not C0.DroppedDown);
  Click(C0);
  H := C0.Height;
  C0.SetWindowPos(20, 300, 150, 80);
  S := S + '; resizing closes: ' + Yes(not C0.DroppedDown) + ', height stays the edit''s ' +
    Yes(C0.Height = C0.Edit.Height);
  Click(C0);
  C0.Hide;
  Say(S + '; hiding closes: ' + Yes(not C0.DroppedDown));
  C0.Show;

  C2 := Combo(2, 200, 300);
  K := 'x';
  C2.Edit.CharEvent(K, 1);
  Say('style 2 types nothing: <' + C2.Caption + '> read-only ' + Yes(C2.Edit.ReadOnly));

  C1 := Combo(1, 340, 200);
  C1.DroppedDown := False;
  Say('style 1: button ' + Yes(C1.FSHOWBUTTON <> nil) + ', list is the combo''s child ' +
    Yes(C1.ListBox.Parent = C1) + ', dropped ' + Yes(C1.DroppedDown) + ', closing does nothing ' +
    Yes(C1.DroppedDown));

  C3 := Combo(0, 200, 150);
  C3.Items.Add('one');
  C3.Items.Add('two');
  C3.DroppedDown := True;
  Say('high combo opens downwards: ' + Yes(ScreenBottom(C3.ListBox) + C3.ListBox.Height = ScreenBottom(C3)));
  C3.DroppedDown := False;
  C3.SetWindowPos(200, 2, 120, C3.Height);
  C3.DroppedDown := True;
  Say('low combo opens upwards: ' + Yes(ScreenBottom(C3.ListBox) = ScreenBottom(C3) + C3.Height));
  C3.DroppedDown := False;
  ProcessMessages;

  C3.DroppedDown := True;
  C3.ListBox.MouseDown(mbLeft, [], 5, 5);
  C3.ListBox.MouseUp(mbLeft, [], 5, 5);
  S := 'a press and release in the list take its item: closed ' + Yes(not C3.DroppedDown);
  C3.DroppedDown := True;
  C3.ListBox.MouseUp(mbLeft, [], 5, 5);
  Say(S + '; a release alone takes nothing: open ' + Yes(C3.DroppedDown));
  C3.DroppedDown := False;
  ProcessMessages;

  C0.OnItemFocused := Events.Focused;
  C0.OnItemSelected := Events.Selected;
  C0.Edit.Focus;
  RunLoop;
  Form.Free;
  Events.Free;
end.
