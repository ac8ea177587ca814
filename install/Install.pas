{ INSTALL: installs the system from its distribution disks.  The
  backdrop (TMainForm) is the main form; its first showing runs the
  wizard, the progress window and the worker, and ends the program with
  the exit code of the outcome (MainFrm). }
program Install;
{$R MAINFRM.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, StdCtrls, ExtCtrls, Dialogs, TabCtrls,
  ComCtrls, ZipUnit, MainFrm;

begin
  Application := TApplication.Create;
  Application.CreateForm(TMainForm, MainForm);
  Application.Run;
  Application.Free;
end.
