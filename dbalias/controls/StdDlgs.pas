{ Unit StdDlgs of the older build: the dialog base and the file-open
  dialog.

  TDialog is a modal form that tells whether it was accepted.
  TFileOpenDialog walks the file system with a file list, a directory
  list, a drive combo and a combo of file types (a mask with its
  description), and returns the chosen name.  CombinePath makes a typed
  name absolute against the dialog's current folder ("/" counts as "\");
  ChooseFileName decides what the dialog's Open does with the typed name:
  nothing (an empty name), accept a file name, change into a folder, or
  take the name as a new mask.

  What this unit decides itself:
  - A name with a wildcard ("*" or "?") anywhere in its last part
    ("FOO.*", "A?.DLL", "*.TXT") is always a new mask, never a file name
    to accept; a folder in front of it that exists becomes the current
    folder.
  - The accepted name is the combined one, so a relative name with a
    folder ("SUB\A.TXT") is taken relative to the dialog's current
    folder, not to the process's; FILENAME gives that name.
  - ".." strips the last part of the folder and never the drive.
  - A name with an extension is accepted (the file need not exist); one
    without is a folder to change into when it names one.
  - SETFILENAME keeps the folder it changed into as the process names it
    (absolute), not as given.
  - The dialog's error box goes through DialogErrorBox, which a program
    may replace. }
unit StdDlgs;

{ Event handlers take parameters they need not use. }
{$W6-}

interface

uses SysUtils, Classes, DosStyleUnit, Forms, Graphics, Buttons, ExtCtrls, StdCtrls;

type
  TFileChoiceKind = (fcStay, fcAccept, fcChangeDir, fcNewMask);
  TFileChoice = record
    Kind: TFileChoiceKind;
    FileName: String;
    Directory: String;
    Mask: String;
  end;

  { A modal dialog form; EXECUTE shows it and says whether it ended with
    OK (or Yes). }
  TDialog = class(TForm)
  public
    procedure SetupComponent; override;
    function Execute: Boolean; virtual;
  end;

  { A known file type: a block of 512 bytes. }
  PFileType = ^TFileType;
  TFileType = record
    Mask: String;
    Description: String;
  end;

  TFileOpenDialog = class(TDialog)
  public
    FWILDCARDS: String;
    FFILETYPES: TList;
    FCURDIR: String;
    FFILENAMEENTRY: TEdit;
    FCHANGEDIRBOX: TCheckBox;
    FFILETYPECOMBO: TComboBox;
    FDRIVECOMBO: TDriveCombo;
    FFILESLISTBOX: TFileListBox;
    FDIRECTORYLISTBOX: TDirectoryListBox;
    FCURRENTNAMEPANEL: TPanel;
    FOKBUTTON, FCANCELBUTTON, FHELPBUTTON: TBitBtn;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure SetupShow; override;
    procedure DismissDlg(ModalResult: LongInt); override;
    function GetFileName: String;
    procedure SetFileName(const Name: String);
    procedure SetWildcards(const Mask: String);
    function GetOkName: String;
    procedure SetOkName(const Value: String);
    function GetChangeDir: Boolean;
    procedure SetChangeDir(Value: Boolean);
    procedure AddFileType(const Mask, Description: String);
    procedure SetCurDir(const Dir: String);
    procedure FillListBoxes;
    procedure ShowCurrentName;
    procedure FileFocused(Sender: TObject; Index: LongInt);
    procedure FileSelected(Sender: TObject; Index: LongInt);
    procedure DirectorySelected(Sender: TObject; Index: LongInt);
    procedure DriveSelected(Sender: TObject; Index: LongInt);
    procedure FileTypeSelected(Sender: TObject; Index: LongInt);
    property FileName: String read GetFileName write SetFileName;
    property Wildcards: String read FWILDCARDS write SetWildcards;
    property OkName: String read GetOkName write SetOkName;
    property ChangeDir: Boolean read GetChangeDir write SetChangeDir;
  end;

var
  { The dialog's error box (an unreadable drive). }
  DialogErrorBox: TFailureBoxHook;

function CombinePath(const Name, Base: String): String;
function HasWildcard(const Name: String): Boolean;
function IsFolder(const Path: String): Boolean;
procedure ChooseFileName(const Typed, CurDir: String; var Choice: TFileChoice);

implementation

function IsSeparator(C: Char): Boolean;
begin
  Result := (C = '\') or (C = '/');
end;

{ "\.." or "\." at the start of Name, followed by its end or a separator. }
function StartsWithDots(const Name: String; Dots: LongInt): Boolean;
var
  I: LongInt;
begin
  Result := False;
  if (Length(Name) < Dots + 1) or not IsSeparator(Name[1]) then Exit;
  for I := 2 to Dots + 1 do
    if Name[I] <> '.' then Exit;
  Result := (Length(Name) = Dots + 1) or IsSeparator(Name[Dots + 2]);
end;

{ The last part of Base goes with the separator before it; the drive
  stays. }
procedure StripLastPart(var Base: String);
begin
  while (Length(Base) > 0) and not IsSeparator(Base[Length(Base)]) and (Base[Length(Base)] <> ':') do
    Base := Copy(Base, 1, Length(Base) - 1);
  if (Length(Base) > 0) and IsSeparator(Base[Length(Base)]) then Base := Copy(Base, 1, Length(Base) - 1);
end;

function CombinePath(const Name, Base: String): String;
var
  N, B: String;
  I: LongInt;
begin
  N := Name;
  B := Base;
  if (Length(B) = 3) and (B[2] = ':') and IsSeparator(B[3]) then B := Copy(B, 1, 2);
  if (Length(N) > 0) and IsSeparator(N[1]) then N := Copy(B, 1, 2) + N;
  if (Length(N) >= 2) and (N[2] = ':') then begin
    B := Copy(N, 1, 2);
    N := Copy(N, 3, 255);
  end;
  if (Length(N) = 0) or not IsSeparator(N[1]) then N := '\' + N;
  while N <> '' do begin
    if StartsWithDots(N, 2) then begin
      N := Copy(N, 4, 255);
      StripLastPart(B);
    end else if StartsWithDots(N, 1) then
      N := Copy(N, 3, 255)
    else if IsSeparator(N[1]) then begin
      N := Copy(N, 2, 255);
      B := B + '\';
    end else begin
      I := 1;
      while (I <= Length(N)) and not IsSeparator(N[I]) do Inc(I);
      B := B + Copy(N, 1, I - 1);
      N := Copy(N, I, 255);
    end;
  end;
  if Length(B) = 2 then B := B + '\';
  Result := B;
end;

function HasWildcard(const Name: String): Boolean;
begin
  Result := (Pos('*', Name) > 0) or (Pos('?', Name) > 0);
end;

{ A folder as the dialog keeps it: without one closing separator (the
  root C:\ is C:). }
function WithoutSeparator(const Path: String): String;
begin
  Result := Path;
  if (Length(Result) > 0) and IsSeparator(Result[Length(Result)]) then Result := Copy(Result, 1, Length(Result) - 1);
end;

{ An existing folder or a drive's root. }
function IsFolder(const Path: String): Boolean;
var
  F: TSearchRec;
  P: String;
begin
  P := WithoutSeparator(Path);
  Result := (Length(P) = 2) and (P[2] = ':');
  if Result or (P = '') then Exit;
  if FindFirst(P, $10, F) = 0 then begin
    Result := (F.Attr and $10) <> 0;
    FindClose(F);
  end;
end;

{ Splits at the last separator: the folder with it, and the last part. }
procedure SplitLast(const Path: String; var Dir, Last: String);
var
  I: LongInt;
begin
  I := Length(Path);
  while (I > 0) and not IsSeparator(Path[I]) and (Path[I] <> ':') do Dec(I);
  Dir := Copy(Path, 1, I);
  Last := Copy(Path, I + 1, 255);
end;

procedure ChooseFileName(const Typed, CurDir: String; var Choice: TFileChoice);
var
  Name, Full, Dir, Last: String;
begin
  Choice.Kind := fcStay;
  Choice.FileName := '';
  Choice.Directory := CurDir;
  Choice.Mask := '';
  Name := Typed;
  while (Length(Name) > 0) and (Name[Length(Name)] = ' ') do Name := Copy(Name, 1, Length(Name) - 1);
  if Name = '' then Exit;
  Full := CombinePath(Name, CurDir);
  SplitLast(Full, Dir, Last);
  if HasWildcard(Last) then begin
    Choice.Kind := fcNewMask;
    Choice.Mask := Last;
    if IsFolder(Dir) then Choice.Directory := WithoutSeparator(Dir);
    Exit;
  end;
  if Pos('.', Last) > 0 then begin
    Choice.Kind := fcAccept;
    Choice.FileName := Full;
    Exit;
  end;
  if IsFolder(Full) then begin
    Choice.Kind := fcChangeDir;
    Choice.Directory := WithoutSeparator(Full);
    Exit;
  end;
  Choice.Kind := fcAccept;
  Choice.FileName := Full;
end;

{ ---- TDialog ------------------------------------------------------------------- }

{$I DialogsBase.inc}

{ ---- TFileOpenDialog ---------------------------------------------------------- }

procedure ShowErrorBox(const Text: String);
begin
  ErrorBox(Text);
end;

function WithoutTrailingBlanks(const S: String): String;
begin
  Result := S;
  while (Length(Result) > 0) and (Result[Length(Result)] = ' ') do Result := Copy(Result, 1, Length(Result) - 1);
end;

{ The directory of a drive (0: the current one) with I/O errors kept in
  the I/O result instead of raised; the result is IOResult. }
function QuietGetDir(Drive: Byte; var Dir: String): Word;
var
  Saved: Byte;
begin
  Saved := RaiseIOError;
  RaiseIOError := 0;
  try
    if IOResult <> 0 then ;
    GetDir(Drive, Dir);
    Result := IOResult;
  finally
    RaiseIOError := Saved;
  end;
end;

function QuietChDir(const Dir: String): Word;
var
  Saved: Byte;
begin
  Saved := RaiseIOError;
  RaiseIOError := 0;
  try
    if IOResult <> 0 then ;
    ChDir(Dir);
    Result := IOResult;
  finally
    RaiseIOError := Saved;
  end;
end;

function MakeBitBtn(Owner: TForm; ALeft: LongInt; Kind: TBitBtnKind; const ACaption, AHint: String): TBitBtn;
begin
  Result := TBitBtn.Create(Owner);
  Result.SetWindowPos(ALeft, 10, 90, 30);
  Result.TabStop := True;
  Result.SetHint(AHint);
  Result.Kind := Kind;
  Result.Caption := ACaption;
  Owner.InsertComponent(Result);
end;

procedure TFileOpenDialog.SetupComponent;
begin
  inherited SetupComponent;
  Width := 500;
  Height := 385;
  SetName('FileOpenDialog');
  Caption := 'Open a file';
  FFILETYPES := TList.Create;
  FWILDCARDS := '*.*';
  FCURDIR := '';
  InsertLabel(Self, 10, 337, 100, 20, 'Filename:');
  FFILENAMEENTRY := InsertEdit(Self, 10, 315, 280, 20, '', '');
  FCHANGEDIRBOX := InsertCheckBox(Self, 300, 315, 180, 20, 'Change directory', 'Change to selected directory');
  InsertLabel(Self, 10, 292, 100, 20, 'File type:');
  FFILETYPECOMBO := InsertComboBox(Self, 10, 170, 280, 120, 2);
  FFILETYPECOMBO.Sorted := True;
  FFILETYPECOMBO.OnItemSelected := FileTypeSelected;
  AddFileType('*.*', 'All files');
  InsertLabel(Self, 300, 292, 100, 20, 'Drive:');
  FDRIVECOMBO := InsertDriveCombo(Self, 300, 170, 180, 120, 2);
  FDRIVECOMBO.OnItemSelected := DriveSelected;
  InsertLabel(Self, 10, 247, 100, 20, 'Files:');
  FFILESLISTBOX := InsertFileListBox(Self, 10, 75, 280, 170, FCURDIR, FWILDCARDS, '');
  FFILESLISTBOX.HorzScroll := True;
  FFILESLISTBOX.OnItemFocused := FileFocused;
  FFILESLISTBOX.OnItemSelected := FileSelected;
  InsertLabel(Self, 300, 247, 100, 20, 'Directories:');
  FDIRECTORYLISTBOX := InsertDirectoryListBox(Self, 300, 75, 180, 170, FCURDIR, '');
  FDIRECTORYLISTBOX.HorzScroll := True;
  FDIRECTORYLISTBOX.OnItemSelected := DirectorySelected;
  FCURRENTNAMEPANEL := InsertPanel(Self, 10, 50, 470, 20, bvNone, bvLowered, 1, '');
  FCURRENTNAMEPANEL.SetAlignment(taLeftJustify);
  FOKBUTTON := MakeBitBtn(Self, 10, bkOk, '~Open', 'Click here to accept');
  FOKBUTTON.Default := True;
  FCANCELBUTTON := MakeBitBtn(Self, 110, bkCancel, '~Cancel', 'Click here to cancel');
  FCANCELBUTTON.Cancel := True;
  FHELPBUTTON := MakeBitBtn(Self, 210, bkHelp, '~Help', 'Click here to get help');
  SetCurDir('');
end;

destructor TFileOpenDialog.Destroy;
var
  I: LongInt;
begin
  if FFILETYPES <> nil then begin
    for I := 0 to FFILETYPES.Count - 1 do FreeMem(FFILETYPES.Get(I), SizeOf(TFileType));
    FFILETYPES.Free;
    FFILETYPES := nil;
  end;
  inherited Destroy;
end;

function TypeAt(List: TList; I: LongInt): PFileType;
begin
  Result := PFileType(List.Get(I));
end;

procedure TFileOpenDialog.AddFileType(const Mask, Description: String);
var
  I: LongInt;
  T: PFileType;
begin
  for I := 0 to FFILETYPES.Count - 1 do
    if TypeAt(FFILETYPES, I)^.Mask = Mask then Exit;
  GetMem(T, SizeOf(TFileType));
  T^.Mask := Mask;
  T^.Description := Description;
  FFILETYPES.Add(T);
  FFILETYPECOMBO.Items.Add(Description);
end;

procedure TFileOpenDialog.ShowCurrentName;
begin
  FCURRENTNAMEPANEL.Caption := FCURDIR + '\' + FFILENAMEENTRY.Text;
end;

procedure TFileOpenDialog.SetCurDir(const Dir: String);
var
  D: String;
begin
  D := Dir;
  if D = '' then QuietGetDir(0, D);
  if (Length(D) > 0) and IsSeparator(D[Length(D)]) then D := Copy(D, 1, Length(D) - 1);
  FCURDIR := D;
  ShowCurrentName;
end;

procedure TFileOpenDialog.FillListBoxes;
var
  I: LongInt;
  Shown: String;
begin
  Shown := FWILDCARDS;
  for I := FFILETYPES.Count - 1 downto 0 do
    if UpperCase(TypeAt(FFILETYPES, I)^.Mask) = UpperCase(FWILDCARDS) then Shown := TypeAt(FFILETYPES, I)^.Description;
  FFILETYPECOMBO.Text := Shown;
  if FCURDIR <> '' then FDRIVECOMBO.SetDrive(UpCase(FCURDIR[1]));
  FFILESLISTBOX.BeginUpdate;
  try
    FFILESLISTBOX.Directory := FCURDIR;
    FFILESLISTBOX.Wildcards := FWILDCARDS;
  finally
    FFILESLISTBOX.EndUpdate;
  end;
  FDIRECTORYLISTBOX.Directory := FCURDIR;
end;

procedure TFileOpenDialog.SetupShow;
var
  I: LongInt;
  Shown: String;
begin
  inherited SetupShow;
  Shown := '';
  for I := 0 to FFILETYPES.Count - 1 do
    if TypeAt(FFILETYPES, I)^.Mask = FWILDCARDS then Shown := TypeAt(FFILETYPES, I)^.Description;
  FFILETYPECOMBO.Text := Shown;
  FFILENAMEENTRY.Focus;
  FFILENAMEENTRY.SelectAll;
  FillListBoxes;
end;

{ The typed name as the dialog takes it: a bare name lies in the current
  folder; a name with a folder or drive is combined with it. }
function TFileOpenDialog.GetFileName: String;
var
  Text: String;
begin
  Text := FFILENAMEENTRY.Text;
  if (Pos('\', Text) = 0) and (Pos('/', Text) = 0) and (Pos(':', Text) = 0) then
    Result := FCURDIR + '\' + Text
  else
    Result := CombinePath(WithoutTrailingBlanks(Text), FCURDIR);
end;

procedure TFileOpenDialog.SetFileName(const Name: String);
var
  Dir, Base, Ext, Saved, Now: String;
begin
  SplitFileName(Name, Dir, Base, Ext);
  if (Base = '') and (Ext = '') then FFILENAMEENTRY.Text := FWILDCARDS else FFILENAMEENTRY.Text := Base + Ext;
  if Dir = '' then begin
    ShowCurrentName;
    Exit;
  end;
  QuietGetDir(0, Saved);
  if QuietChDir(Dir) = 0 then begin
    if QuietGetDir(0, Now) = 0 then SetCurDir(Now) else SetCurDir(Dir);
    FillListBoxes;
  end else ShowCurrentName;
  QuietChDir(Saved);
end;

procedure TFileOpenDialog.SetWildcards(const Mask: String);
begin
  FWILDCARDS := Mask;
  FFILENAMEENTRY.Text := Mask;
end;

function TFileOpenDialog.GetOkName: String;
begin
  Result := FOKBUTTON.Caption;
end;

procedure TFileOpenDialog.SetOkName(const Value: String);
begin
  FOKBUTTON.Caption := Value;
end;

function TFileOpenDialog.GetChangeDir: Boolean;
begin
  Result := FCHANGEDIRBOX.GetChecked;
end;

procedure TFileOpenDialog.SetChangeDir(Value: Boolean);
begin
  FCHANGEDIRBOX.SetChecked(Value);
end;

procedure TFileOpenDialog.FileFocused(Sender: TObject; Index: LongInt);
begin
  if (Index < 0) or (Index >= FFILESLISTBOX.Items.Count) then Exit;
  FFILENAMEENTRY.Text := FFILESLISTBOX.Items.Get(Index);
  ShowCurrentName;
end;

procedure TFileOpenDialog.FileSelected(Sender: TObject; Index: LongInt);
begin
  FileFocused(Sender, Index);
  DismissDlg(cmOk);
end;

procedure TFileOpenDialog.DirectorySelected(Sender: TObject; Index: LongInt);
begin
  SetCurDir(FDIRECTORYLISTBOX.Directory);
  FillListBoxes;
end;

procedure TFileOpenDialog.FileTypeSelected(Sender: TObject; Index: LongInt);
var
  I: LongInt;
  T: PFileType;
begin
  for I := 0 to FFILETYPES.Count - 1 do begin
    T := TypeAt(FFILETYPES, I);
    if T^.Description = FFILETYPECOMBO.Text then begin
      if T^.Mask = FWILDCARDS then Exit;
      FWILDCARDS := T^.Mask;
      FillListBoxes;
      FFILENAMEENTRY.Text := FWILDCARDS;
      Exit;
    end;
  end;
end;

procedure TFileOpenDialog.DriveSelected(Sender: TObject; Index: LongInt);
var
  Text, Dir, Number: String;
  Letter: Char;
  Code: Word;
begin
  Text := FDRIVECOMBO.Text;
  if Text = '' then Exit;
  Letter := UpCase(Text[1]);
  if not (Letter in ['A'..'Z']) then Exit;
  Code := QuietGetDir(Ord(Letter) - Ord('A') + 1, Dir);
  if Code <> 0 then begin
    Str(Code, Number);
    DialogErrorBox('Could not access drive:' + Letter + ' (Code=' + Number + ')');
    Exit;
  end;
  if (Length(Dir) > 0) and IsSeparator(Dir[Length(Dir)]) then Dir := Copy(Dir, 1, Length(Dir) - 1);
  if Dir <> FCURDIR then begin
    SetCurDir(Dir);
    FillListBoxes;
  end;
end;

{ Open: the typed name is accepted, entered as a folder or taken as a new
  mask (ChooseFileName); every other result closes the dialog.  While the
  dialog stays open the modal result the Open button left is taken back,
  or the modal loop would end on it. }
procedure TFileOpenDialog.DismissDlg(ModalResult: LongInt);
var
  Choice: TFileChoice;
begin
  if ModalResult <> cmOk then begin
    inherited DismissDlg(ModalResult);
    Exit;
  end;
  ChooseFileName(FFILENAMEENTRY.Text, FCURDIR, Choice);
  if Choice.Kind <> fcAccept then FMODALRESULT := cmNull;
  case Choice.Kind of
    fcStay: Exit;
    fcAccept:
      begin
        FFILENAMEENTRY.Text := Choice.FileName;
        inherited DismissDlg(cmOk);
      end;
    fcChangeDir:
      begin
        SetCurDir(Choice.Directory);
        FillListBoxes;
        FFILENAMEENTRY.Text := FWILDCARDS;
        FFILENAMEENTRY.SelectAll;
        ShowCurrentName;
      end;
    fcNewMask:
      begin
        if Choice.Directory <> FCURDIR then SetCurDir(Choice.Directory);
        FWILDCARDS := Choice.Mask;
        FillListBoxes;
        FFILENAMEENTRY.Text := FWILDCARDS;
        FFILENAMEENTRY.SelectAll;
        ShowCurrentName;
      end;
  end;
end;

initialization
  DialogErrorBox := ShowErrorBox;
end.
