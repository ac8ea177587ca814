{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  pmscript: old_filedialog.pms
  output: types: All files|DLL files; all files there: yes
  output: box <Could not access drive:A (Code=15)>
  output: after drive A: dir C:\FD
  output: shown: dir C:\FD mask *.* files A.TXT|AB.DLL|B.TXT|C.DLL dirs ..|SUB field  type All files path C:\FD\
  output: open *.TXT: stays, dir C:\FD mask *.TXT files A.TXT|B.TXT dirs ..|SUB field *.TXT type *.TXT path C:\FD\*.TXT
  output: open SUB: stays, dir C:\FD\SUB mask *.TXT files D.TXT dirs .. field *.TXT type *.TXT path C:\FD\SUB\*.TXT
  output: open ..: stays, dir C:\FD mask *.TXT files A.TXT|B.TXT dirs ..|SUB field *.TXT type *.TXT path C:\FD\*.TXT
  output: open A?.DLL: stays, dir C:\FD mask A?.DLL files AB.DLL dirs ..|SUB field A?.DLL type A?.DLL path C:\FD\A?.DLL
  output: open SUB/NEW.TXT: closed
  output: first: yes C:\FD\SUB\NEW.TXT
  output: shown: dir C:\FD mask A?.DLL files AB.DLL dirs ..|SUB field C:\FD\SUB\NEW.TXT type A?.DLL path C:\FD\A?.DLL
  output: open NEW.TXT: closed
  output: second: yes C:\FD\NEW.TXT
  output: shown: dir C:\FD mask *.DLL files AB.DLL|C.DLL dirs ..|SUB field *.DLL type *.DLL path C:\FD\
  output: open AB.DLL: closed
  output: third: yes C:\FD\AB.DLL
  output: shown: dir C:\FD mask *.DLL files AB.DLL|C.DLL dirs ..|SUB field AB.DLL type *.DLL path C:\FD\AB.DLL
  output: other: closed
  output: cancelled: no
  output: set SUB\X.TXT: dir C:\FD\SUB field X.TXT name C:\FD\SUB\X.TXT; the process stays in C:\FD
  output: set NOPE\Y.TXT: dir C:\FD\SUB field Y.TXT
  output: set nothing: field *.DLL
}
{ The older build's file-open dialog driven by typing and Open: a mask
  keeps the dialog open and lists only its files, a subdirectory's name
  enters it, ".." goes up, a name with a wildcard in its middle is a
  mask too, and a relative name with a folder closes the dialog with the
  name taken in the dialog's folder; a name with an extension closes it
  even when the file does not exist; a double click on a file takes it;
  Cancel ends with False.  Setting FILENAME enters its folder when
  that exists (the process's own folder is kept) and shows the name, or
  the mask for an empty name.  Before it is shown: a file type added twice is
  there once beside "All files", and an unreadable drive gives its box
  and changes nothing. }
program OldFileDialog;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, StdDlgs, TestOut;

type
  TWatchedDialog = class(TFileOpenDialog)
  public
    procedure DismissDlg(ModalResult: LongInt); override;
    procedure SetupShow; override;
  end;

function ListText(L: TListBox): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to L.Items.Count - 1 do begin
    if I > 0 then Result := Result + '|';
    Result := Result + L.Items.Get(I);
  end;
end;

function State(D: TFileOpenDialog): String;
begin
  Result := 'dir ' + D.FCURDIR + ' mask ' + D.FWILDCARDS + ' files ' + ListText(D.FFILESLISTBOX) + ' dirs ' +
    ListText(D.FDIRECTORYLISTBOX) + ' field ' + D.FFILENAMEENTRY.Text + ' type ' + D.FFILETYPECOMBO.Text +
    ' path ' + D.FCURRENTNAMEPANEL.Caption;
end;

procedure TWatchedDialog.DismissDlg(ModalResult: LongInt);
var
  Typed: String;
begin
  if ModalResult = cmOk then Typed := 'open ' + FFILENAMEENTRY.Text else Typed := 'other';
  inherited DismissDlg(ModalResult);
  if FMODALSHOWING then Say(Typed + ': stays, ' + State(Self))
  else Say(Typed + ': closed');
end;

procedure TWatchedDialog.SetupShow;
begin
  inherited SetupShow;
  Say('shown: ' + State(Self));
end;

procedure PrintBox(const Text: String);
begin
  Say('box <' + Text + '>');
end;

procedure PutFile(const Name: String);
var
  F: File;
begin
  Assign(F, Name);
  Rewrite(F, 1);
  Close(F);
end;

var
  D: TWatchedDialog;
  Ok: Boolean;
  Here: String;
begin
  MkDir('C:\FD');
  MkDir('C:\FD\SUB');
  PutFile('C:\FD\A.TXT');
  PutFile('C:\FD\B.TXT');
  PutFile('C:\FD\C.DLL');
  PutFile('C:\FD\AB.DLL');
  PutFile('C:\FD\SUB\D.TXT');
  ChDir('C:\FD');
  DialogErrorBox := PrintBox;
  Application := TApplication.Create;

  D := TWatchedDialog.Create(nil);
  D.AddFileType('*.DLL', 'DLL files');
  D.AddFileType('*.DLL', 'DLL files again');
  Say('types: ' + ListText(D.FFILETYPECOMBO.ListBox) + '; all files there: ' + Yes(D.FFILETYPES.Count = 2));
  D.FDRIVECOMBO.FEDIT.SetCaption('A:');
  D.DriveSelected(nil, 0);
  Say('after drive A: dir ' + D.FCURDIR);
  Ok := D.Execute;
  Say('first: ' + Yes(Ok) + ' ' + D.FileName);

  Ok := D.Execute;
  Say('second: ' + Yes(Ok) + ' ' + D.FileName);
  D.Free;

  D := TWatchedDialog.Create(nil);
  D.Wildcards := '*.DLL';
  Ok := D.Execute;
  Say('third: ' + Yes(Ok) + ' ' + D.FileName);
  Ok := D.Execute;
  Say('cancelled: ' + Yes(Ok));
  D.FileName := 'SUB\X.TXT';
  GetDir(0, Here);
  Say('set SUB\X.TXT: dir ' + D.FCURDIR + ' field ' + D.FFILENAMEENTRY.Text + ' name ' + D.FileName +
    '; the process stays in ' + Here);
  D.FileName := 'NOPE\Y.TXT';
  Say('set NOPE\Y.TXT: dir ' + D.FCURDIR + ' field ' + D.FFILENAMEENTRY.Text);
  D.FileName := '';
  Say('set nothing: field ' + D.FFILENAMEENTRY.Text);
  D.Free;
  Application.Free;
end.
