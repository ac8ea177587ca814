{ The installer's wizard: five notebook pages (welcome, notes, setup type,
  components, directories), the setup type and check boxes turned into
  the component mask, and the check and creation of the target
  directory.  The form itself comes from form data (InstallForm.form). }
unit MainFrm;

interface

uses SysUtils, Classes, Forms, StdCtrls, Buttons, ExtCtrls, TabCtrls;

const
  CompBinaries = $01;
  CompDocumentation = $02;
  CompExamples = $04;
  CompHelp = $08;
  CompSource = $10;
  CompLibraries = $40;
  FullMask = $6F;
  MinimumMask = $41;

  SetupFull = 0;
  SetupMinimum = 1;
  SetupCustom = 2;

type
  TInstallForm = class(TForm)
  published
    Bevel1: TBevel;
    Bevel2: TBevel;
    Image1: TImage;
    Bevel3: TBevel;
    Label1: TLabel;
    Label2: TLabel;
    Notebook1: TNoteBook;
    Label3: TLabel;
    Label4: TLabel;
    Label5: TLabel;
    Label6: TLabel;
    Label7: TLabel;
    PreviousBtn: TBitBtn;
    NextBtn: TBitBtn;
    CancelBtn: TBitBtn;
    FullRadio: TRadioButton;
    MinimumRadio: TRadioButton;
    CustomRadio: TRadioButton;
    Label8: TLabel;
    Label9: TLabel;
    Label10: TLabel;
    GroupBox1: TGroupBox;
    InstallBin: TCheckBox;
    InstallTVU: TCheckBox;
    InstallSource: TCheckBox;
    InstallExamples: TCheckBox;
    InstallComponents: TCheckBox;
    InstallHelp: TCheckBox;
    InstallDoc: TCheckBox;
    Label11: TLabel;
    SourceDir: TEdit;
    Label12: TLabel;
    TargetDir: TEdit;
    UpdateConfig: TCheckBox;
    Memo1: TMemo;
    procedure InstallFormOnSetupShow(Sender: TObject);
    procedure CancelBtnOnClick(Sender: TObject);
    procedure PreviousBtnOnClick(Sender: TObject);
    procedure NextBtnOnClick(Sender: TObject);
    procedure SetupPage;
  public
    constructor Create(AOwner: TComponent); override;
  end;

var
  InstallForm: TInstallForm;
  SetupType: Byte;
  ComponentMask: LongWord;
  SourcePath: string[255];
  TargetPath: string[255];
  ChangeConfigSys: Boolean;

{ The setup type chosen on the wizard's third page. }
function ChosenSetupType(F: TInstallForm): Byte;
{ The components that setup type installs; a custom setup takes the
  check boxes of the fourth page. }
function ComponentMaskOf(F: TInstallForm; SetupKind: Byte): LongWord;
{ Copies the wizard's choices into the unit's variables. }
procedure TakeWizardChoices(F: TInstallForm);
{ A full path (drive, colon, backslash) is accepted and each of its
  levels created; anything else is refused with an error box. }
function CheckTargetDir(Path: string): Boolean;

implementation

uses DosStyleUnit;

const
  PageWelcome = 0;
  PageSetupType = 2;
  PageDirectories = 4;

constructor TInstallForm.Create(AOwner: TComponent);
const
  PageNames: array[0..4] of String[11] = ('Welcome', 'Notes', 'Setup Type', 'Customize', 'Directories');
var
  I: LongInt;
begin
  inherited Create(AOwner);
  { What the form data cannot hold: these properties are not published. }
  OnSetupShow := InstallFormOnSetupShow;
  for I := 0 to High(PageNames) do
    if I < Notebook1.Pages.Count then Notebook1.Pages.Strings[I] := PageNames[I];
  Notebook1.Color := clDlgWindow;
  Memo1.Color := $CCCCCC;
  PreviousBtn.Enabled := False;
  InstallHelp.Enabled := False;
  InstallDoc.Enabled := False;
  InstallSource.Enabled := False;
end;

procedure TInstallForm.InstallFormOnSetupShow(Sender: TObject);
var
  Dir, Name, Ext: String;
begin
  SplitFileName(ParamStr(0), Dir, Name, Ext);
  if (Length(Dir) > 0) and (Dir[Length(Dir)] = '\') then SetLength(Dir, Length(Dir) - 1);
  SourceDir.Text := Dir;
end;

procedure TInstallForm.SetupPage;
var
  P: LongInt;
begin
  P := Notebook1.PageIndex;
  PreviousBtn.Enabled := P > 0;
  if P = PageDirectories then NextBtn.Caption := '~Install' else NextBtn.Caption := '~Next';
  case P of
    0: Caption := 'Welcome to Halvernik Ulmor Version 2.0';
    1: Caption := 'Halvernik Ulmor Version 2.0 Installation Notes';
    2: Caption := 'Setup type';
    3: Caption := 'Customize Installation';
    4: Caption := 'Setup Installation Directories';
  end;
end;

procedure TInstallForm.NextBtnOnClick(Sender: TObject);
var
  P: LongInt;
begin
  P := Notebook1.PageIndex;
  if P = PageDirectories then begin
    DismissDlg(cmOk);
    Exit;
  end;
  if (P = PageSetupType) and not CustomRadio.Checked then Notebook1.PageIndex := PageDirectories
  else Notebook1.PageIndex := P + 1;
  SetupPage;
end;

procedure TInstallForm.PreviousBtnOnClick(Sender: TObject);
var
  P: LongInt;
begin
  P := Notebook1.PageIndex;
  if (P = PageDirectories) and not CustomRadio.Checked then Notebook1.PageIndex := PageSetupType
  else Notebook1.PageIndex := P - 1;
  SetupPage;
end;

procedure TInstallForm.CancelBtnOnClick(Sender: TObject);
begin
  DismissDlg(cmCancel);
end;

function ChosenSetupType(F: TInstallForm): Byte;
begin
  if F.CustomRadio.Checked then Result := SetupCustom
  else if F.MinimumRadio.Checked then Result := SetupMinimum
  else Result := SetupFull;
end;

function ComponentMaskOf(F: TInstallForm; SetupKind: Byte): LongWord;
begin
  case SetupKind of
    SetupFull: Result := FullMask;
    SetupMinimum: Result := MinimumMask;
  else
    Result := 0;
    if F.InstallBin.Checked then Result := Result or CompBinaries;
    if F.InstallTVU.Checked then Result := Result or CompLibraries;
    if F.InstallHelp.Checked then Result := Result or CompHelp;
    if F.InstallDoc.Checked then Result := Result or CompDocumentation;
    if F.InstallSource.Checked then Result := Result or CompSource;
    if F.InstallExamples.Checked then Result := Result or CompExamples;
    if F.InstallComponents.Checked then Result := Result or CompExamples;
  end;
end;

procedure TakeWizardChoices(F: TInstallForm);
begin
  SetupType := ChosenSetupType(F);
  ComponentMask := ComponentMaskOf(F, SetupType);
  SourcePath := F.SourceDir.Text;
  TargetPath := F.TargetDir.Text;
  ChangeConfigSys := F.UpdateConfig.Checked;
end;

procedure MakeLevel(const Dir: String);
begin
  {$I-}
  MkDir(Dir);
  {$I+}
  if IOResult <> 0 then ;
end;

function CheckTargetDir(Path: string): Boolean;
var
  Built, Rest, Part: String;
  Slash: LongInt;
begin
  if (Length(Path) < 3) or (Path[2] <> ':') or (Path[3] <> '\') then begin
    ErrorBox('Destination directory invalid' + #13 + 'Specify full pathname !');
    Result := False;
    Exit;
  end;
  Built := Path[1] + ':';
  Rest := Copy(Path, 4, Length(Path) - 3);
  while Rest <> '' do begin
    Slash := Pos('\', Rest);
    if Slash = 0 then begin
      MakeLevel(Built + '\' + Rest);
      Break;
    end;
    Part := Copy(Rest, 1, Slash - 1);
    Delete(Rest, 1, Slash);
    Built := Built + '\' + Part;
    MakeLevel(Built);
  end;
  Result := True;
end;

initialization
  RegisterClasses([TInstallForm, TBevel, TImage, TLabel, TNoteBook, TBitBtn, TMemo, TRadioButton, TGroupBox,
    TCheckBox, TEdit]);
end.
