{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: group of A1: box, of F1: form, of T1: form, of P1: panel
  output: click A1: A1 yes A2 no F1 yes F2 no
  output: click A2: A1 no A2 yes F1 yes F2 no
  output: click F2: A1 no A2 yes F1 no F2 yes
  output: click P1: A1 no A2 yes F1 no F2 yes P1 yes
  output: click A2 again: A1 no A2 yes, clicks 6
  output: Checked False: A1 no A2 no
  output: without a window: written yes read yes
  output: cycle: 1 0 1 0
  output: cycle with grayed: 2 1 0 2
  output: grayed reads Checked no; Checked True gives 1
  output: box without a window: written 2 read 2
  output: first created stays checked: C1 yes C2 no
}
{ Radio buttons group by geometry: two in a group box and two on the form
  are separate groups; a button whose edge touches the box is not inside
  it (strict inclusion) and groups with the form's buttons; a button in a
  panel inside the box belongs to the panel.  Clicking a checked button
  changes nothing in its group; Checked False checks no other button.  A
  check box cycles unchecked, checked without AllowGrayed and unchecked,
  grayed, checked with it; a grayed box reads as not checked.  Values
  written before the window exists are read back and reach the window;
  among buttons of one group stored as checked, the first created stays
  checked. }
program RadioCheck;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, StdCtrls, Buttons, TestOut;

type
  TEvents = class
    Clicks: LongInt;
    procedure Clicked(Sender: TObject);
  end;

var
  Form, Form2: TForm;
  Box: TGroupBox;
  Inner: TPanel;
  A1, A2, F1, F2, T1, P1, C1, C2: TRadioButton;
  Lone: TRadioButton;
  CB, CB2: TCheckBox;
  Events: TEvents;
  S: String;

const
  BM_CLICK = $0120;

procedure TEvents.Clicked(Sender: TObject);
begin
  if Sender is TRadioButton then Inc(Clicks);
end;

function Radio(Parent: TControl; const Name: String; L, B: LongInt): TRadioButton;
var
  R: TRadioButton;
begin
  R := TRadioButton.Create(Form);
  R.SetName(Name);
  R.SetWindowPos(L, B, 60, 20);
  R.OnClick := Events.Clicked;
  R.Parent := Parent;
  Radio := R;
end;

function Name(C: TControl): String;
begin
  if C = Form then Name := 'form'
  else if C = Box then Name := 'box'
  else if C = Inner then Name := 'panel'
  else if C = nil then Name := 'nil'
  else Name := C.GetName;
end;

procedure Click(R: TRadioButton);
begin
  WinSendMsg(R.Handle, BM_CLICK, 0, 0);
end;

function States: String;
begin
  States := 'A1 ' + Yes(A1.Checked) + ' A2 ' + Yes(A2.Checked) + ' F1 ' + Yes(F1.Checked) + ' F2 ' +
    Yes(F2.Checked);
end;

procedure Cycle(Box: TCheckBox; const Title: String);
var
  S: String;
  I: LongInt;
begin
  S := Title + ':';
  for I := 1 to 4 do begin
    WinSendMsg(Box.Handle, BM_CLICK, 0, 0);
    S := S + ' ' + Num(Box.State);
  end;
  Say(S);
end;

begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(20, 20, 400, 300);
  Box := TGroupBox.Create(Form);
  Box.SetWindowPos(10, 100, 200, 180);
  Box.Parent := Form;
  A1 := Radio(Form, 'A1', 20, 240);
  A2 := Radio(Form, 'A2', 20, 210);
  Inner := TPanel.Create(Form);
  Inner.SetWindowPos(100, 110, 100, 60);
  Inner.Parent := Form;
  P1 := Radio(Form, 'P1', 110, 120);
  T1 := Radio(Form, 'T1', 10, 150);
  F1 := Radio(Form, 'F1', 250, 240);
  F2 := Radio(Form, 'F2', 250, 210);
  Form.Show;
  ProcessMessages;
  Say('group of A1: ' + Name(GetGroupOwner(A1)) + ', of F1: ' + Name(GetGroupOwner(F1)) + ', of T1: ' +
    Name(GetGroupOwner(T1)) + ', of P1: ' + Name(GetGroupOwner(P1)));
  Click(A1);
  Click(F1);
  Say('click A1: ' + States);
  Click(A2);
  Say('click A2: ' + States);
  Click(F2);
  Say('click F2: ' + States);
  Click(P1);
  Say('click P1: ' + States + ' P1 ' + Yes(P1.Checked));
  Click(A2);
  Say('click A2 again: A1 ' + Yes(A1.Checked) + ' A2 ' + Yes(A2.Checked) + ', clicks ' + Num(Events.Clicks));
  A2.Checked := False;
  Say('Checked False: A1 ' + Yes(A1.Checked) + ' A2 ' + Yes(A2.Checked));

  Lone := TRadioButton.Create(nil);
  Lone.Checked := True;
  Say('without a window: written yes read ' + Yes(Lone.Checked));
  Lone.Free;

  CB := TCheckBox.Create(Form);
  CB.SetWindowPos(250, 100, 100, 20);
  CB.Parent := Form;
  CB.CreateWnd;
  Cycle(CB, 'cycle');
  CB2 := TCheckBox.Create(Form);
  CB2.SetWindowPos(250, 70, 100, 20);
  CB2.AllowGrayed := True;
  CB2.Parent := Form;
  CB2.CreateWnd;
  Cycle(CB2, 'cycle with grayed');
  CB2.State := 2;
  S := 'grayed reads Checked ' + Yes(CB2.Checked);
  CB2.Checked := True;
  Say(S + '; Checked True gives ' + Num(CB2.State));

  CB := TCheckBox.Create(nil);
  CB.State := 2;
  Say('box without a window: written 2 read ' + Num(CB.State));
  CB.Free;

  Form2 := TForm.Create(nil);
  Form2.SetWindowPos(450, 20, 200, 100);
  C1 := TRadioButton.Create(Form2);
  C1.SetWindowPos(10, 20, 60, 20);
  C1.Checked := True;
  C1.Parent := Form2;
  C2 := TRadioButton.Create(Form2);
  C2.SetWindowPos(80, 20, 60, 20);
  C2.Checked := True;
  C2.Parent := Form2;
  Form2.Show;
  Say('first created stays checked: C1 ' + Yes(C1.Checked) + ' C2 ' + Yes(C2.Checked));
  Form2.Free;
  Form.Free;
  Events.Free;
end.
