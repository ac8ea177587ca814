{ EXPECT
  options: -T1 -M
  forms: AUTO_FORMS.UFD auto_forms.ufdtypes auto_forms.form
  os2only: the class library runs on os2run's Presentation Manager
  output: create TMainForm tag 1
  output: create TSecondForm tag 2
  output: main form: MainForm, second form made: yes, width 150
}
{ Automatically created forms: the start-up registers every form of the
  program's form data whose variable the program declares (MainForm and
  SecondForm; LostForm has no variable and is left out); the body creates
  the main form, and RUN creates the others that are still unmade, so the
  main form is made once. }
program Auto_Forms;
{$R *.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TMainForm = class(TForm)
    constructor Create(AOwner: TComponent); override;
  end;
  TSecondForm = class(TForm)
    constructor Create(AOwner: TComponent); override;
  end;

var
  MainForm: TMainForm;
  SecondForm: TSecondForm;

constructor TMainForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Say('create ' + ClassName + ' tag ' + Num(Tag));
end;

{ The last form made: the run can end. }
constructor TSecondForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Say('create ' + ClassName + ' tag ' + Num(Tag));
  WinPostMsg(HWND_DESKTOP, WM_QUIT, 0, 0);
end;

begin
  Application := TApplication.Create;
  Application.CreateForm(TMainForm, MainForm);
  Application.Run;
  Say('main form: ' + Application.MainForm.GetName + ', second form made: ' + Yes(SecondForm <> nil) + ', width ' +
    Num(SecondForm.Width));
  Application.Free;
end.
