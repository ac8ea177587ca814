{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: before run
  exit: 1
}
{ A main form that gets no window: RUN shows "MainWindow not initialized.
  Program aborted." and ends the program, which has failed and so exits
  with a non-zero code; nothing after RUN runs. }
program AppRunFailed;

uses SysUtils, Classes, Forms, TestOut;

type
  TNoWindowForm = class(TForm)
    procedure CreateWnd; override;
  end;

var
  Form: TNoWindowForm;

procedure TNoWindowForm.CreateWnd;
begin
end;

begin
  Application := TApplication.Create;
  Application.CreateForm(TNoWindowForm, Form);
  Say('before run');
  Application.Run;
  Say('after run');
end.
