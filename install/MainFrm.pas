{ The installer's forms and its worker: the full-screen backdrop that
  drives the installation, the wizard with its five notebook pages
  (welcome, notes, setup type, components, directories), the progress
  window and the installation thread.  The forms come from form data
  (InstallForm.form, MainForm.form, InstallProgress.form).

  Decisions of this unit:
  - A target directory equal to the installer's own folder or the source
    directory, or lying inside one of them, is refused like a malformed
    one and the wizard opens again: the copy of an archive into the
    target would otherwise truncate the archive being read.  A drive's
    root holds every folder of its drive, so there only the root itself
    is refused (an installer started from A:\ may install to A:\ULMOR).
  - Cancelling the progress window (its button, Escape or Close) tells
    the worker through ZipCancelRequested and waits for it: the worker
    stops between two files or two steps and never in the middle of the
    CONFIG.SYS update.  A cancelled run shows no box of its own.
  - The program ends with ExitInstalled (0) after a complete run,
    ExitAborted (1) when the wizard was left without Install, and
    ExitFailed (2) when the installation failed or was cancelled.
  - The worker's texts are written by one thread and read by the other
    without a lock: a status line may show a newer text than the message
    that asked for it, never a text longer than its string. }
unit MainFrm;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, StdCtrls, Buttons, ExtCtrls, TabCtrls, ComCtrls,
  Dialogs, ZipUnit;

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

  ExitInstalled = 0;
  ExitAborted = 1;
  ExitFailed = 2;

  { The bar counts extracted files up to this. }
  ProgressEnd = 200;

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

  { The full-screen backdrop; showing it runs the whole installation. }
  TMainForm = class(TForm)
  published
    Image1: TImage;
    procedure MainFormOnSetupShow(Sender: TObject);
    procedure MainFormOnCreate(Sender: TObject);
    procedure MainFormOnPaint(Sender: TObject; const Rect: TRect);
  public
    constructor Create(AOwner: TComponent); override;
  end;

  { Shows what the worker reports; its showing starts the worker. }
  TInstallProgress = class(TForm)
  published
    GroupBox1: TGroupBox;
    GroupBox2: TGroupBox;
    PercentBar1: TProgressBar;
    Image1: TImage;
    BitBtn1: TBitBtn;
    Panel1: TPanel;
    ProcessingText: TLabel;
    Panel2: TPanel;
    StatusText: TLabel;
    Panel3: TPanel;
    CurrentFileText: TLabel;
    procedure InstallProgressOnShow(Sender: TObject);
    procedure InstallProgressOnClose(Sender: TObject; var Action: TCloseAction);
  public
    constructor Create(AOwner: TComponent); override;
    procedure WMInstallStatus(var Msg: TMessageRec); virtual WM_INSTALLSTATUS;
    procedure WMInstallError(var Msg: TMessageRec); virtual WM_INSTALLERROR;
    procedure WMInstallDone(var Msg: TMessageRec); virtual WM_INSTALLDONE;
  end;

  { Copies, extracts and sets up every chosen component. }
  TInstallThread = class(TThread)
  public
    destructor Destroy; override;
    procedure Execute; override;
  end;

var
  InstallForm: TInstallForm;
  MainForm: TMainForm;
  InstallProgress: TInstallProgress;
  InstallThread: TInstallThread;
  SetupType: Byte;
  ComponentMask: LongWord;
  SourcePath: string[255];
  TargetPath: string[255];
  ChangeConfigSys: Boolean;
  DiskNumber: Byte;
  InstallOk: Boolean;
  ComponentName: string[255];
  FilesShown: LongInt;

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
{ True when Path names Folder or a directory inside it (letters compared
  without regard to case, a trailing backslash ignored); for a drive's
  root only the root itself. }
function PathInside(const Path, Folder: String): Boolean;
{ Refuses, with an error box, a target inside the installer's own folder
  or the source directory. }
function TargetOutsideSource(const Target: String): Boolean;
{ Copies the archive Name from the source to the target directory,
  extracts it there and erases the copy: 0, or 1 when it failed. }
function InstallArchive(const ArchiveName: String): LongInt;
{ The I/O error of the step that failed, 0 when the copy is complete. }
function CopyArchive(const SourceFile, TargetFile: String): LongInt;
{ Tells a running worker to stop and waits until it has. }
procedure StopInstallThread;

implementation

uses DosStyleUnit, ConfigSysUnit, DesktopUnit;

{$R InstallPictures}

const
  WizardPicture = 'WIZARD';
  LogoPicture = 'LOGO';
  ProgressPicture = 'PROGRESS';
  PreviousGlyph = 'PREVIOUS';
  NextGlyph = 'NEXT';

procedure LoadPicture(Image: TImage; const Name: String);
begin
  if Image <> nil then Image.Picture.LoadFromResourceName(Name);
end;

const
  PageWelcome = 0;
  PageSetupType = 2;
  PageDirectories = 4;

{ The pictures are named bitmaps of the program (InstallPictures). }
constructor TInstallForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  LoadPicture(Image1, WizardPicture);
  PreviousBtn.Glyph.LoadFromResourceName(PreviousGlyph);
  NextBtn.Glyph.LoadFromResourceName(NextGlyph);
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

function UpperPath(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do Result[I] := UpCase(Result[I]);
  while (Length(Result) > 3) and (Result[Length(Result)] = '\') do SetLength(Result, Length(Result) - 1);
end;

function PathInside(const Path, Folder: String): Boolean;
var
  P, F: String;
begin
  P := UpperPath(Path);
  F := UpperPath(Folder);
  Result := False;
  if (F = '') or (Length(P) < Length(F)) or (Copy(P, 1, Length(F)) <> F) then Exit;
  { C:\ULMOR_G1 lies outside C:\ULMOR, C:\ULMOR\BIN inside it. }
  Result := (Length(P) = Length(F)) or ((F[Length(F)] <> '\') and (P[Length(F) + 1] = '\'));
end;

function ProgramFolder: String;
var
  Name, Ext: String;
begin
  SplitFileName(ParamStr(0), Result, Name, Ext);
end;

function TargetOutsideSource(const Target: String): Boolean;
begin
  Result := not PathInside(Target, ProgramFolder) and not PathInside(Target, SourcePath);
  if not Result then
    ErrorBox('Destination directory invalid' + #13 + 'The target must lie outside the source directory !');
end;

{ ---- The backdrop ----------------------------------------------------------------------------------- }

const
  SV_CXSCREEN = 20;
  SV_CYSCREEN = 21;
  SV_CYTITLEBAR = 30;
  TopStrip = 20;
  NoticeLine = 'Copyright (c) Halvernik Software. Field test version, not for resale.';

constructor TMainForm.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  LoadPicture(Image1, LogoPicture);
end;

procedure TMainForm.MainFormOnCreate(Sender: TObject);
begin
  SetWindowPos(0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
    WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
end;

procedure TMainForm.MainFormOnPaint(Sender: TObject; const Rect: TRect);
var
  Band: TRect;
  H, Blue: LongInt;
begin
  Canvas.SetClipRect(Rect);
  Band.Left := 0;
  Band.Right := Width;
  Band.Top := Height;
  Band.Bottom := Height - TopStrip;
  Canvas.FillArea(Band, clBlack);
  H := Height div 255;
  if H < 1 then H := 1;
  Blue := 0;
  Band.Top := Height - TopStrip;
  while Band.Top > 0 do begin
    Band.Bottom := Band.Top - H;
    Canvas.FillArea(Band, Blue);
    if Blue < 255 then Inc(Blue);
    Band.Top := Band.Bottom;
  end;
  Canvas.DeleteClipRegion;
  Canvas.Pen.Color := clBlack;
  Canvas.Brush.Mode := bmTransparent;
  Canvas.DrawStringXY(10, 30, NoticeLine);
  Canvas.DrawStringXY(10, 10, 'All rights reserved.');
end;

{ Runs on the backdrop's first showing and ends the program. }
procedure TMainForm.MainFormOnSetupShow(Sender: TObject);
var
  Accepted: Boolean;
begin
  Show;
  repeat
    if InstallForm.ShowModal <> cmOk then begin
      ErrorBox('Installation aborted');
      Halt(ExitAborted);
    end;
    TakeWizardChoices(InstallForm);
    Accepted := TargetOutsideSource(TargetPath) and CheckTargetDir(TargetPath);
  until Accepted;
  InstallForm.Close;
  InstallProgress.ShowModal;
  StopInstallThread;
  if not InstallOk then begin
    ErrorBox('Installation aborted. The installed component(s) may not run !');
    Halt(ExitFailed);
  end;
  MessageDialog('Installation completed. You must restart your system.', 2, mbOk);
  Halt(ExitInstalled);
end;

{ ---- The progress window ---------------------------------------------------------------------------- }

constructor TInstallProgress.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  LoadPicture(Image1, ProgressPicture);
end;

procedure TInstallProgress.InstallProgressOnShow(Sender: TObject);
begin
  InstallWindow := Handle;
  FilesExtracted := 0;
  FilesShown := 0;
  InstallOk := False;
  ZipCancelRequested := False;
  InstallThread := TInstallThread.Create(False);
end;

procedure TInstallProgress.InstallProgressOnClose(Sender: TObject; var Action: TCloseAction);
begin
  StopInstallThread;
end;

procedure TInstallProgress.WMInstallStatus(var Msg: TMessageRec);
var
  N: LongInt;
begin
  ProcessingText.Caption := 'Processing: ' + ComponentName;
  CurrentFileText.Caption := 'Current file: ' + InstallFileName;
  if InstallPercent <> '' then StatusText.Caption := 'Status: ' + InstallStatus + ' (' + InstallPercent + ')'
  else StatusText.Caption := 'Status: ' + InstallStatus;
  N := FilesExtracted;
  if (N mod 4 = 0) and (N <> FilesShown) then begin
    FilesShown := N;
    if PercentBar1 <> nil then PercentBar1.Position := N;
  end;
end;

procedure TInstallProgress.WMInstallError(var Msg: TMessageRec);
begin
  ErrorBox(InstallErrorText);
  DismissDlg(cmCancel);
end;

procedure TInstallProgress.WMInstallDone(var Msg: TMessageRec);
begin
  FilesExtracted := ProgressEnd;
  if PercentBar1 <> nil then PercentBar1.Position := ProgressEnd;
  DismissDlg(cmOk);
end;

procedure StopInstallThread;
begin
  if InstallThread = nil then Exit;
  ZipCancelRequested := True;
  InstallThread.Free;
end;

{ ---- The worker ------------------------------------------------------------------------------------- }

type
  TComponentRow = record
    Bit: LongWord;
    Name: String[13];
    Archive: String[11];
  end;

const
  ComponentRows: array[0..3] of TComponentRow = (
    (Bit: CompBinaries; Name: 'Binaries'; Archive: 'BIN.DAT'),
    (Bit: CompExamples; Name: 'Examples'; Archive: 'SAMPLES.DAT'),
    (Bit: CompDocumentation; Name: 'Documentation'; Archive: 'DOC.DAT'),
    (Bit: CompLibraries; Name: 'Units'; Archive: 'TVU.DAT'));
  PathAdvice = #13'Please add the Ulmor path manually'#13'to your LIBPATH section in your CONFIG.SYS !'#13 +
    'Otherwise Ulmor may not run.';

procedure PostStatus;
begin
  PostInstallMessage(WM_INSTALLSTATUS, 0, 0);
end;

procedure ShowStatus(const Status: String);
begin
  InstallFileProgress := '';
  InstallFileName := '';
  InstallPercent := '';
  InstallStatus := Status;
  PostStatus;
end;

function CopyArchive(const SourceFile, TargetFile: String): LongInt;
var
  Source, Target: file;
  Dir, Name, Ext, Digits: String;
  Buffer: Pointer;
  Size: LongInt;
  Done: LongWord;
  SourceOpen, TargetOpen: Boolean;
begin
  Buffer := nil;
  Size := 0;
  SourceOpen := False;
  TargetOpen := False;
  {$I-}
  repeat
    SplitFileName(SourceFile, Dir, Name, Ext);
    InstallFileName := Name + Ext;
    InstallPercent := '';
    InstallFileProgress := InstallFileName;
    InstallStatus := 'Copying';
    PostStatus;
    Assign(Source, SourceFile);
    FileMode := $20;
    Reset(Source, 1);
    Result := IOResult;
    if Result = 0 then SourceOpen := True
    else begin
      Str(DiskNumber, Digits);
      if MessageDialog('Please insert Ulmor Disk No ' + Digits, 2, mbOk or mbCancel) <> 0 then Exit;
    end;
  until SourceOpen;
  try
    Assign(Target, TargetFile);
    FileMode := $42;
    Rewrite(Target, 1);
    Result := IOResult;
    if Result <> 0 then begin
      ErrorBox('Could not write: ' + TargetFile);
      Exit;
    end;
    TargetOpen := True;
    Size := FileSize(Source);
    Result := IOResult;
    if (Result = 0) and (Size > 0) then begin
      GetMem(Buffer, Size);
      BlockRead(Source, Buffer^, Size, Done);
      Result := IOResult;
      if (Result = 0) and (LongInt(Done) <> Size) then Result := 100;
    end;
    if Result <> 0 then begin
      ErrorBox('Could not read from source directory');
      Exit;
    end;
    if Size > 0 then begin
      BlockWrite(Target, Buffer^, Size, Done);
      Result := IOResult;
      if (Result = 0) and (LongInt(Done) <> Size) then Result := 101;
      if Result <> 0 then begin
        ErrorBox('Could not write to destination directory');
        Exit;
      end;
    end;
    FreeMem(Buffer, Size);
    Buffer := nil;
    TargetOpen := False;
    Close(Target);
    Result := IOResult;
  finally
    if Buffer <> nil then FreeMem(Buffer, Size);
    if TargetOpen then begin
      Close(Target);
      if IOResult <> 0 then ;
    end;
    Close(Source);
    if IOResult <> 0 then ;
  end;
  {$I+}
end;

function InstallArchive(const ArchiveName: String): LongInt;
var
  Source, Target: String;
  F: file;
  Attr: Word;
begin
  Source := SourcePath + '\' + ArchiveName;
  Target := TargetPath + '\' + ArchiveName;
  Result := 1;
  if CopyArchive(Source, Target) <> 0 then Exit;
  UnzipArchive(Target, TargetPath + '\');
  {$I-}
  Assign(F, Target);
  if GetFAttr(F, Attr) = 0 then SetFAttr(F, Attr and not $01);
  Erase(F);
  if IOResult <> 0 then ;
  {$I+}
  Result := 0;
end;

{ The steps of a run; False when one failed.  A cancellation raises
  EZipCancelled between two of them. }
function RunInstallation: Boolean;
var
  I: LongInt;
begin
  Result := False;
  DiskNumber := 1;
  ComponentName := '';
  for I := Low(ComponentRows) to High(ComponentRows) do begin
    if ZipCancelRequested then raise EZipCancelled.Create('');
    if ComponentMask and ComponentRows[I].Bit <> 0 then begin
      ComponentName := ComponentRows[I].Name;
      if InstallArchive(ComponentRows[I].Archive) <> 0 then Exit;
    end;
    if I = 2 then DiskNumber := 2;
  end;
  ComponentName := 'Updating System';
  InstallFileName := '';
  InstallStatus := '';
  if InstallProgress.PercentBar1 <> nil then InstallProgress.PercentBar1.Position := ProgressEnd;
  if ZipCancelRequested then raise EZipCancelled.Create('');
  if ChangeConfigSys then begin
    if not UpdateConfigSys(BootConfigPath, TargetPath, True) then begin
      ErrorBox('The installation program could not update CONFIG.SYS !' + PathAdvice);
      Exit;
    end;
  end else
    ErrorBox('You have not selected to update CONFIG.SYS.' + PathAdvice);
  if ZipCancelRequested then raise EZipCancelled.Create('');
  ShowStatus('Creating Folders');
  CreateDesktopObjects(TargetPath);
  Result := True;
end;

destructor TInstallThread.Destroy;
begin
  inherited Destroy;
  InstallThread := nil;
end;

procedure TInstallThread.Execute;
var
  I: LongInt;
begin
  WinCreateMsgQueue(GetThreadAnchorBlock, 0);
  try
    if RunInstallation then begin
      InstallOk := True;
      ShowStatus('Updating Projects');
      for I := 0 to ProjectList.Count - 1 do RewriteProjectFile(ProjectList.Get(I), TargetPath);
      ShowStatus('Success');
    end else begin
      ShowStatus('Error');
      ErrorBox('Installation not completed.');
    end;
    PostInstallMessage(WM_INSTALLDONE, 0, 0);
  except
    { A fatal extraction error has been reported to the window already; a
      cancelled run has nobody left to tell. }
    on EZipFatal do ;
  end;
end;

initialization
  RegisterClasses([TInstallForm, TBevel, TImage, TLabel, TNoteBook, TBitBtn, TMemo, TMainForm, TRadioButton,
    TGroupBox, TCheckBox, TEdit, TInstallProgress, TProgressBar, TPanel]);
end.
