{ Unit DesktopUnit: the desktop objects of the installation and the
  project files written for the place where the examples were installed.

  CreateDesktopObjects asks the Workplace Shell for a folder on the
  desktop and, inside it, program objects for the development
  environment and the database driver setup and shadows of the SAMPLES
  and DOC directories; an object that exists already with the same
  identifier is replaced.  Setup strings are cut at 255 characters; the
  target's trailing "\" is dropped, so the root C:\ gives C:\BIN.

  RewriteProjectFile replaces an extracted placeholder project file (its
  first line "VISUAL" for a visual project, its second the file to open
  first) with a project file naming the installed directory; every I/O
  error is ignored. }
unit DesktopUnit;

{$I-}

interface

const
  CO_REPLACEIFEXISTS = 1;

function WinCreateObject(ClassName, Title, SetupString, Location: PChar; Flags: LongWord): LongWord; APIENTRY;
procedure CreateDesktopObjects(const TargetDirectory: String);
procedure RewriteProjectFile(const ProjectPath, TargetDirectory: String);

implementation

uses DosStyleUnit;

const
  FolderId = '<HALVERNIK ULMOR GAMMA Folder>';

type
  TCText = array[0..255] of Char;

function WinCreateObject(ClassName, Title, SetupString, Location: PChar; Flags: LongWord): LongWord; APIENTRY;
  external 'PMWP' index 281;

function UpperText(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do
    if (Result[I] >= 'a') and (Result[I] <= 'z') then Result[I] := Chr(Ord(Result[I]) - 32);
end;

procedure ToCText(const S: String; var C: TCText);
begin
  Move(S[1], C, Length(S));
  C[Length(S)] := #0;
end;

{ One object; the result is not looked at: a refused object is skipped. }
procedure CreateObject(const ClassName, Title, SetupString, Location: String);
var
  C, T, S, L: TCText;
begin
  ToCText(ClassName, C);
  ToCText(Title, T);
  ToCText(SetupString, S);
  ToCText(Location, L);
  WinCreateObject(@C, @T, @S, @L, CO_REPLACEIFEXISTS);
end;

procedure CreateDesktopObjects(const TargetDirectory: String);
var
  T: String;
begin
  T := TargetDirectory;
  if (Length(T) > 0) and (T[Length(T)] = '\') then Delete(T, Length(T), 1);
  CreateObject('WPFolder', 'Halvernik Ulmor Field Test',
    'OBJECTID=' + FolderId + ';' + 'ICONFILE=' + T + '\BIN\ULMOR.ICO', '<WP_DESKTOP>');
  CreateObject('WPProgram', 'Halvernik Ulmor',
    'ICONFILE=' + T + '\BIN\ULMOR.ICO;' + 'EXENAME=' + T + '\BIN\ULMOR.EXE;' + 'ASSOCFILTER=*.TVR,*.PAS', FolderId);
  CreateObject('WPProgram', 'Database driver setup',
    'ICONFILE=' + T + '\BIN\ULMOR.ICO;' + 'EXENAME=' + T + '\BIN\DBALIAS.EXE;', FolderId);
  CreateObject('WPShadow', 'Halvernik Ulmor Samples',
    'ICONFILE=' + T + '\BIN\SAMPLES.ICO;' + 'SHADOWID=' + T + '\SAMPLES', FolderId);
  CreateObject('WPShadow', 'Halvernik Ulmor Documentation',
    'ICONFILE=' + T + '\BIN\DOCU.ICO;' + 'SHADOWID=' + T + '\DOC', FolderId);
end;

procedure RewriteProjectFile(const ProjectPath, TargetDirectory: String);
var
  F: Text;
  Dir, Name, Ext, Line1, Line2: String;
begin
  SplitFileName(ProjectPath, Dir, Name, Ext);
  Dir := UpperText(Dir);
  Name := UpperText(Name);
  Line1 := '';
  Line2 := '';
  Assign(F, ProjectPath);
  Reset(F);
  if IOResult = 0 then begin
    ReadLn(F, Line1);
    if IOResult <> 0 then Line1 := '';
    ReadLn(F, Line2);
    if IOResult <> 0 then Line2 := '';
    Close(F);
  end;
  IOResult;
  Rewrite(F);
  if IOResult <> 0 then Exit;
  WriteLn(F, '[Directories]');
  WriteLn(F);
  WriteLn(F, 'LastDir=', Dir);
  WriteLn(F, 'IncSrcDir=', Dir);
  WriteLn(F);
  WriteLn(F);
  WriteLn(F, '[Project Files]');
  WriteLn(F);
  WriteLn(F, 'Primary=', Dir, Name, '.pas');
  WriteLn(F);
  WriteLn(F);
  WriteLn(F, '[Last Open Files]');
  WriteLn(F);
  WriteLn(F, 'File0=', Dir, Line2);
  WriteLn(F);
  WriteLn(F);
  if UpperText(Line1) = 'VISUAL' then begin
    WriteLn(F, '[Object Inspector]');
    WriteLn(F);
    WriteLn(F, 'Visible=TRUE');
  end else begin
    WriteLn(F, '[General]');
    WriteLn(F);
    WriteLn(F, 'ProjectType=NonVisual');
  end;
  WriteLn(F);
  Close(F);
  IOResult;
end;

initialization
end.
