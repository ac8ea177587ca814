{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  pmpicture: "Open a file"
  pmscript: old_filedialog_picture.pms
  exit: 248
  pel: 16 240 000000
  pel: 16 206 FFFFCC
  pel: 150 150 FFFFCC
  pel: 64 64 000080
}
{ The older build's file-open dialog as a person sees it: in C:\PIC with
  a subdirectory and three files, the type "DLL files" added, a mask
  typed and Open pressed, so that the dialog lists the two .DLL files
  and waits (the picture is taken when the input script has run out).
  The pels: the first file's "M", no third line where README.TXT stood
  before the mask (a list refilled while its updates were off is drawn
  again), and the "*" of the new mask in the path panel (a caption
  changed at run time is drawn). }
program OldFileDialogPicture;

uses SysUtils, Classes, Forms, StdCtrls, StdDlgs, TestOut;

procedure PutFile(const Name: String);
var
  F: File;
begin
  Assign(F, Name);
  Rewrite(F, 1);
  Close(F);
end;

var
  D: TFileOpenDialog;
begin
  MkDir('C:\PIC');
  MkDir('C:\PIC\DRIVERS');
  PutFile('C:\PIC\README.TXT');
  PutFile('C:\PIC\MYDRV.DLL');
  PutFile('C:\PIC\ODBC.DLL');
  ChDir('C:\PIC');
  Application := TApplication.Create;
  D := TFileOpenDialog.Create(nil);
  D.AddFileType('*.DLL', 'DLL files');
  D.Execute;
  D.Free;
  Application.Free;
end.
