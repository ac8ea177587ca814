{ EXPECT
  options: -T1 -M
  forms: APP_DEMO.UFD app_demo.ufdtypes app_demo.form
  pmscript: app_demo.pms
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  pel: 400 200 808080
  pel: 520 200 CCCCCC
  pel: 160 435 FFFFCC
  pel: 150 355 FFFFCC
  pel: 430 334 000000
  pel: 432 364 FFFFCC
  output: page: First
  output: page: Second
  output: page: Third
  output: page: First
  output: created: Your ~name, 2 lines, 3 tabs, small yes, progress 40
  output: name: A
  output: name: An
  output: name: Ann
  output: size: small no, large yes (Large)
  output: agree: yes
  output: page: Second
  output: page: Third
  output: dialog answered 2
  output: the end: XLine one, progress 70, page Third
}
{ A whole program: the main form comes from form data kept as text, with
  an edit, a label, a memo, a panel holding a bevel, a group box with two
  radio buttons, a check box, a tab set driving a notebook, a progress
  bar and a button that opens a message dialog; the application object
  runs it; the input script types, clicks, switches tabs and pages,
  answers the dialog and closes the form.  The program prints what its
  events saw; freeing the application object frees the form.  The
  picture is the form as it was left: the name typed, the memo's first
  line changed, Large and Agree checked, the third tab selected, the bar
  at 70 % (its filled part in the pen colour, gray here). }
program App_Demo;
{$R *.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, StdCtrls, Buttons, TabCtrls, ComCtrls, Dialogs,
  TestOut;

type
  TMainForm = class(TForm)
  published
    NameEdit: TEdit;
    NameLabel: TLabel;
    Notes: TMemo;
    Box: TPanel;
    Line: TBevel;
    Choice: TGroupBox;
    Small: TRadioButton;
    Large: TRadioButton;
    Agree: TCheckBox;
    Tabs: TTabSet;
    Pages: TNoteBook;
    Progress: TProgressBar;
    AskButton: TButton;
    procedure NameEditChange(Sender: TObject);
    procedure SizeClick(Sender: TObject);
    procedure AgreeClick(Sender: TObject);
    procedure TabsClick(Sender: TObject);
    procedure PagesChanged(Sender: TObject);
    procedure AskClick(Sender: TObject);
  public
    constructor Create(AOwner: TComponent); override;
  end;

var
  MainForm: TMainForm;
  Q: QMSG;

constructor TMainForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  { (A notebook read from form data starts without pages.) }
  Pages.Pages.Add('First');
  Pages.Pages.Add('Second');
  Pages.Pages.Add('Third');
  Pages.PageIndex := 0;
  Say('created: ' + NameLabel.Caption + ', ' + Num(Notes.Lines.Count) + ' lines, ' + Num(Tabs.Tabs.Count) +
    ' tabs, small ' + Yes(Small.Checked) + ', progress ' + Num(Progress.Position));
end;

procedure TMainForm.NameEditChange(Sender: TObject);
begin
  if Sender = NameEdit then Say('name: ' + NameEdit.Text);
end;

procedure TMainForm.SizeClick(Sender: TObject);
begin
  Say('size: small ' + Yes(Small.Checked) + ', large ' + Yes(Large.Checked) + ' (' + TComponent(Sender).GetName + ')');
end;

procedure TMainForm.AgreeClick(Sender: TObject);
begin
  if Sender = Agree then Say('agree: ' + Yes(Agree.Checked));
  Progress.Position := Progress.Position + 30;
end;

procedure TMainForm.TabsClick(Sender: TObject);
begin
  if Sender = Tabs then Pages.PageIndex := Tabs.TabIndex;
end;

procedure TMainForm.PagesChanged(Sender: TObject);
begin
  if Sender = Pages then Say('page: ' + Pages.ActivePage);
end;

procedure TMainForm.AskClick(Sender: TObject);
begin
  if Sender = AskButton then
    Say('dialog answered ' + Num(MessageDialog('Hello ' + NameEdit.Text + '!', 2, mbYes or mbNo)));
end;

begin
  RegisterClasses([TEdit, TLabel, TMemo, TPanel, TBevel, TGroupBox, TRadioButton, TCheckBox, TTabSet, TNoteBook,
    TProgressBar, TButton]);
  Application := TApplication.Create;
  Application.CreateForm(TMainForm, MainForm);
  Application.Run;
  Say('the end: ' + MainForm.Notes.Lines.Strings[0] + ', progress ' + Num(MainForm.Progress.Position) + ', page ' +
    MainForm.Pages.ActivePage);
  { The picture shows the form as the person left it. }
  WinPostMsg(MainForm.Handle, WM_QUIT, 0, 0);
  WinPeekMsg(GetThreadAnchorBlock, Q, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
  Application.Free;
end.
