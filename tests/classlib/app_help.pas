{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: without help: context 5 no, context 0 yes
  output: OnHelp: context 9 answered yes, context 4 answered no
  output: help instance made: yes, bound to the frame: yes
  output: with help, a missing panel: no
  output: the same font again reaches the form: yes
  output: no icon class, no icon: yes
}
{ Help of the application object: without a help instance a context
  finds nothing, while context 0 (the contents) counts as shown; an
  OnHelp handler replaces the help and its answer is returned; with a
  help library RUN makes the help instance and binds it to the main
  form's frame, and a panel the library lacks is not shown.  SetFont with
  the font already in use still gives it to the forms that follow their
  parent's font. }
program AppHelp;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TEvents = class
    procedure Help(Context: LongInt; var Handled: Boolean);
    procedure Idle(Sender: TObject; var Done: Boolean);
  end;
  TFontForm = class(TForm)
    Given: LongInt;
    procedure SetFont(Value: TFont); override;
  end;

var
  Events: TEvents;
  Form: TFontForm;

function WinQueryHelpInstance(Window: LongWord): LongWord; APIENTRY; external 'HELPMGR' index 53;

procedure TEvents.Help(Context: LongInt; var Handled: Boolean);
begin
  Handled := Context = 9;
end;

procedure TEvents.Idle(Sender: TObject; var Done: Boolean);
begin
  { The run ends without waiting for another message. }
  if Sender = Application then begin
    Done := False;
    Application.Terminate;
  end;
end;

procedure TFontForm.SetFont(Value: TFont);
begin
  Inc(Given);
  inherited SetFont(Value);
end;

var
  Frame: LongWord;
begin
  Events := TEvents.Create;
  Application := TApplication.Create;
  Say('without help: context 5 ' + Yes(Application.HelpContextEvent(5)) + ', context 0 ' +
    Yes(Application.HelpContextEvent(0)));
  Application.OnHelp := Events.Help;
  Say('OnHelp: context 9 answered ' + Yes(Application.HelpContextEvent(9)) + ', context 4 answered ' +
    Yes(Application.HelpContextEvent(4)));
  Application.OnHelp := nil;
  Application.SetHelpFile('DEMO.HLP');
  Application.SetHelpWindowTitle('Demo help');
  Application.CreateForm(TFontForm, Form);
  Application.OnIdle := Events.Idle;
  Application.Run;
  Frame := Form.FrameControl.Handle;
  Say('help instance made: ' + Yes(Application.HelpWindow <> 0) + ', bound to the frame: ' +
    Yes(WinQueryHelpInstance(Frame) = Application.HelpWindow));
  Say('with help, a missing panel: ' + Yes(Application.ShowHelpContext(7)));
  Form.ParentFont := True;
  Form.Given := 0;
  Application.SetFont(Application.Font);
  Say('the same font again reaches the form: ' + Yes(Form.Given = 1));
  Say('no icon class, no icon: ' + Yes(Application.GetIcon = nil));
  Application.Free;
  Events.Free;
end.
