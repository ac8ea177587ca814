{ EXPECT
  options: -T1 -M
  forms: MAINFRM.UFD ../../install/MainFrm.ufdtypes ../../install/InstallForm.form
  pmscript: wizard.pms
  os2only: the installer is a Presentation Manager program
  output: refused "C:" yes
  output: refused "C" yes
  output: refused "C:X" yes
  output: root C:\ accepted: yes
  output: C:\A\B accepted, made C:\A yes C:\A\B yes
  output: C:\P\ accepted, made C:\P yes
  output: Q:\X accepted: yes
  output: inside "C:\DISK" "C:\DISK" yes
  output: inside "c:\disk\" "C:\DISK" yes
  output: inside "C:\DISK\ULMOR" "C:\DISK\" yes
  output: inside "C:\DISKS" "C:\DISK" no
  output: inside "C:\ULMOR" "C:\DISK" no
  output: inside "D:\DISK" "C:\DISK" no
  output: inside "A:\ULMOR" "A:\" no
  output: inside "A:\" "A:\" yes
  output: inside "C:\DISK" "" no
  output: loaded: 5 pages, page 0 Welcome, "Welcome to the Halvernik Ulmor Version 2.0", next "~Next", previous no
  output: next: page 1 Notes, "Halvernik Ulmor Version 2.0 Installation Notes", next "~Next", previous yes
  output: next: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: previous: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: ended: 00008032
  match: type 0 mask 0000006F source "C:[^"]*[^\\"]" target "C:\\ULMOR_G1" config yes
  output: previous: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: next: page 3 Customize, "Customize Installation", next "~Next", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: previous: page 3 Customize, "Customize Installation", next "~Next", previous yes
  output: previous: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: previous: page 1 Notes, "Halvernik Ulmor Version 2.0 Installation Notes", next "~Next", previous yes
  output: previous: page 0 Welcome, "Welcome to Halvernik Ulmor Version 2.0", next "~Next", previous no
  output: next: page 1 Notes, "Halvernik Ulmor Version 2.0 Installation Notes", next "~Next", previous yes
  output: next: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: next: page 3 Customize, "Customize Installation", next "~Next", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: ended: 00008032
  match: type 2 mask 00000004 source "C:[^"]*[^\\"]" target "C:\\DEV" config no
  output: previous: page 3 Customize, "Customize Installation", next "~Next", previous yes
  output: previous: page 2 Setup Type, "Setup type", next "~Next", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: next: page 4 Directories, "Setup Installation Directories", next "~Install", previous yes
  output: ended: 00008032
  match: type 1 mask 00000041 source "C:[^"]*[^\\"]" target "C:\\DEV" config no
  output: ended: 00008033
}
{ The installer's wizard, walked by an input script: Full goes from the
  setup type straight to the directories and back; Custom goes through
  the components, where only "Additional components" stays checked, and
  a changed target and an unchecked CONFIG.SYS box are taken; Minimum
  ignores the check boxes; Cancel ends the wizard with cmCancel.  Before
  that a table of target directories: the ones refused (each answered
  in the script) and the levels made for the accepted ones; and a table
  of targets inside the installer's folder or not (a drive's root holds
  only itself). }
program Wizard;
{$R MAINFRM.UFD}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, Buttons, TabCtrls, MainFrm;

type
  { Passes the navigation buttons' clicks on to the wizard and says where
    each one left it. }
  TWatcher = class
    procedure NextClick(Sender: TObject);
    procedure PreviousClick(Sender: TObject);
  end;

var
  Watcher: TWatcher;
procedure Say(const S: String);
var
  T: String;
  Written: LongWord;
begin
  T := S + #13#10;
  DosWrite(1, @T[1], Length(T), Written);
end;

function Num(N: LongInt): String;
var
  S: String;
begin
  Str(N, S);
  Result := S;
end;

function Hex(N: LongWord): String;
const
  Digits: array[0..15] of Char = '0123456789ABCDEF';
var
  I: LongInt;
begin
  Result := '';
  for I := 7 downto 0 do Result := Result + Digits[(N shr (I * 4)) and 15];
end;

function Yes(B: Boolean): String;
begin
  if B then Result := 'yes' else Result := 'no';
end;

function DirThere(const Path: String): Boolean;
var
  Info: array[0..23] of Byte; { FILESTATUS3: the attributes at 20 }
  Z: String;
begin
  Z := Path + #0;
  Result := (DosQueryPathInfo(@Z[1], 1, @Info, SizeOf(Info)) = 0) and (Info[20] and $10 <> 0);
end;

function WizardState: String;
var
  F: TInstallForm;
begin
  F := InstallForm;
  Result := 'page ' + Num(F.Notebook1.PageIndex) + ' ' + F.Notebook1.ActivePage + ', "' + F.Caption + '", next "' +
    F.NextBtn.Caption + '", previous ' + Yes(F.PreviousBtn.Enabled);
end;

procedure TWatcher.NextClick(Sender: TObject);
begin
  InstallForm.NextBtnOnClick(Sender);
  Say('next: ' + WizardState);
end;

procedure TWatcher.PreviousClick(Sender: TObject);
begin
  InstallForm.PreviousBtnOnClick(Sender);
  Say('previous: ' + WizardState);
end;

procedure CheckTargets;
const
  Refused: array[1..3] of String[8] = ('C:', 'C', 'C:X');
var
  I: LongInt;
begin
  for I := Low(Refused) to High(Refused) do
    Say('refused "' + Refused[I] + '" ' + Yes(not CheckTargetDir(Refused[I])));
  Say('root C:\ accepted: ' + Yes(CheckTargetDir('C:\')));
  Say('C:\A\B accepted, made C:\A ' + Yes(CheckTargetDir('C:\A\B') and DirThere('C:\A')) + ' C:\A\B ' +
    Yes(DirThere('C:\A\B')));
  Say('C:\P\ accepted, made C:\P ' + Yes(CheckTargetDir('C:\P\') and DirThere('C:\P')));
  Say('Q:\X accepted: ' + Yes(CheckTargetDir('Q:\X')));
end;

procedure CheckInside;
const
  Paths: array[1..9] of String[16] = ('C:\DISK', 'c:\disk\', 'C:\DISK\ULMOR', 'C:\DISKS', 'C:\ULMOR', 'D:\DISK', 'A:\ULMOR', 'A:\', 'C:\DISK');
  Folders: array[1..9] of String[16] = ('C:\DISK', 'C:\DISK', 'C:\DISK\', 'C:\DISK', 'C:\DISK', 'C:\DISK', 'A:\', 'A:\', '');
var
  I: LongInt;
begin
  for I := 1 to 9 do
    Say('inside "' + Paths[I] + '" "' + Folders[I] + '" ' + Yes(PathInside(Paths[I], Folders[I])));
end;

procedure ShowRun;
var
  R: TCommand;
begin
  R := InstallForm.ShowModal;
  Say('ended: ' + Hex(R));
  if R = cmOk then begin
    TakeWizardChoices(InstallForm);
    Say('type ' + Num(SetupType) + ' mask ' + Hex(ComponentMask) + ' source "' + SourcePath + '" target "' +
      TargetPath + '" config ' + Yes(ChangeConfigSys));
  end;
end;

begin
  Watcher := TWatcher.Create;
  CheckTargets;
  CheckInside;
  Application := TApplication.Create;
  Application.CreateForm(TInstallForm, InstallForm);
  Say('loaded: ' + Num(InstallForm.Notebook1.Pages.Count) + ' pages, ' + WizardState);
  InstallForm.NextBtn.OnClick := Watcher.NextClick;
  InstallForm.PreviousBtn.OnClick := Watcher.PreviousClick;
  { Each showing goes on where the one before left the wizard. }
  ShowRun;
  ShowRun;
  ShowRun;
  ShowRun;
end.
