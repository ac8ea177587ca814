{ EXPECT
  options: -T1 -M
  pmscript: focus_navigation.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: enter E1
  output: enter E2
  output: enter E3
  output: enter E1
  output: enter E3
  output: enter E1
  output: enter E2
  output: enter E4
  output: enter E3
  output: tab order of E3: 0
  output: enter E2
  output: enter E3
  output: active control of the form: E3
}
{ Focus moves: Tab follows the form's tab list and wraps from the last
  control to the first, passing a control without TabStop (E4); Shift+Tab
  goes back across the wrap; the cursor keys go to the nearest enabled,
  visible sibling in their direction whatever its TabStop; SETTABORDER
  moves a control in the tab list, and the wraps follow it. }
program FocusNavigation;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TEvents = class
    Entered: LongInt;
    procedure Enter(Sender: TObject);
  end;

var
  Form: TForm;
  E1, E2, E3, E4: TControl;
  Events: TEvents;

procedure TEvents.Enter(Sender: TObject);
begin
  Say('enter ' + TComponent(Sender).GetName);
  Inc(Entered);
  if Entered = 9 then begin
    E3.TabOrder := 0;
    Say('tab order of E3: ' + Num(E3.TabOrder));
  end;
  if Entered = 11 then begin
    Say('active control of the form: ' + Form.FACTIVECONTROL.GetName);
    Quit(Form.Handle);
  end;
end;

function Field(const Name: String; L, B: LongInt): TControl;
var
  C: TControl;
begin
  C := TControl.Create(nil);
  C.SetName(Name);
  C.SetWindowPos(L, B, 80, 24);
  C.OnEnter := Events.Enter;
  C.SetParent(Form);
  Field := C;
end;

begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 300, 200);
  E1 := Field('E1', 20, 150);
  E2 := Field('E2', 120, 150);
  E3 := Field('E3', 20, 100);
  E4 := Field('E4', 120, 100);
  E4.TabStop := False;
  Form.Show;
  E1.Focus;
  RunLoop;
  Form.Free;
  Events.Free;
end.
