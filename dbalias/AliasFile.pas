{ Unit AliasFile: the alias setup tool's list of driver aliases and its
  file ULMOR.DBD.

  The list holds the built-in drivers of the driver table first (shown,
  never deleted, never written), then the aliases of the file's section
  [DRIVERS] in file order, then those added in this run.  The section is
  read line by line: an "Alias=" line (key in any letter case) and the
  "Driver=" line after it form one entry; values lose their blanks
  around them.  Every message a step gives goes to Report (the tool sets
  it to its error box).

  What this unit decides itself:
  - Reading never creates the file: a missing file reports "Could not
    find ULMOR.DBD" and leaves the disk as it was.
  - An alias or driver longer than 64 characters is refused with a
    message, never cut; the duplicate check compares the alias as it
    will be stored (its extension dropped: My.Base is stored as My).
  - Saving keeps every line it does not own byte for byte (however long,
    with its own line end): other sections, comments, empty lines and
    the lines of pairs it skipped stay where they were;
    the pairs it read are replaced, at the place of the first, by the
    current aliases.  A file without the section gets it at its end; no
    file gives "[DRIVERS]", an empty line and the pairs.
  - The new file is written beside the old one under the extension
    ".$$$" and renamed into place; the old file is kept under ".BAK".  A
    failure on the way leaves the old file as it was and no temporary
    one. }
unit AliasFile;

interface

uses SysUtils, Classes, SqlCli;

const
  AliasTextMax = 64;

type
  TAliasText = String[AliasTextMax];
  PAliasEntry = ^TAliasEntry;
  TAliasEntry = record
    Alias: TAliasText;
    Driver: TAliasText;
    Default: Boolean;
  end;

  TReportProc = procedure(const Text: String);

  TAliasList = class(TObject)
  public
    FEntries: TList;
    { The file's lines as read (with their line ends removed), and for
      each line whether it belongs to a pair that was read. }
    FLines: TStringList;
    FOwned: TList;
    { The file's bytes, and where each line starts in them and how many
      bytes it takes with its line end: lines the tool does not own are
      written back byte for byte, however long. }
    FText: AnsiString;
    FStarts: TList;
    FSizes: TList;
    FHadFile: Boolean;
    constructor Create;
    destructor Destroy; override;
    procedure Clear;
    procedure AddDefaults;
    procedure ReadFile(const FileName: String);
    function Count: LongInt;
    function Entry(Index: LongInt): PAliasEntry;
    function LineText(Index: LongInt): String;
    function Add(const Alias, Driver: String): Boolean;
    function Delete(Index: LongInt): Boolean;
    function Save(const FileName: String): Boolean;
  end;

var
  Report: TReportProc;

function TrimText(const S: String): String;
function FileThere(const FileName: String): Boolean;

implementation

const
  CRLF = #13#10;

procedure Say(const Text: String);
begin
  if Assigned(Report) then Report(Text);
end;

function TrimText(const S: String): String;
var
  A, B: LongInt;
begin
  A := 1;
  B := Length(S);
  while (A <= B) and (S[A] = ' ') do Inc(A);
  while (B >= A) and (S[B] = ' ') do Dec(B);
  Result := Copy(S, A, B - A + 1);
end;

function FileThere(const FileName: String): Boolean;
var
  F: TSearchRec;
begin
  Result := FindFirst(FileName, $27, F) = 0;
  if Result then FindClose(F);
end;

function StartsWithKey(const Line, Key: String): Boolean;
begin
  Result := UpperCase(Copy(Line, 1, Length(Key))) = Key;
end;

function IsHeader(const Line: String): Boolean;
var
  T: String;
begin
  T := TrimText(Line);
  Result := (Length(T) >= 2) and (T[1] = '[') and (T[Length(T)] = ']');
end;

function HeaderName(const Line: String): String;
var
  T: String;
begin
  T := TrimText(Line);
  Result := UpperCase(TrimText(Copy(T, 2, Length(T) - 2)));
end;

{ ---- The list -------------------------------------------------------------------- }

constructor TAliasList.Create;
begin
  inherited Create;
  FEntries := TList.Create;
  FLines := TStringList.Create;
  FOwned := TList.Create;
  FStarts := TList.Create;
  FSizes := TList.Create;
end;

destructor TAliasList.Destroy;
begin
  Clear;
  FEntries.Free;
  FLines.Free;
  FOwned.Free;
  FStarts.Free;
  FSizes.Free;
  inherited Destroy;
end;

procedure TAliasList.Clear;
var
  I: LongInt;
  E: PAliasEntry;
begin
  for I := 0 to FEntries.Count - 1 do begin
    E := FEntries.Get(I);
    Dispose(E);
  end;
  FEntries.Clear;
  FLines.Clear;
  FOwned.Clear;
  FStarts.Clear;
  FSizes.Clear;
  FText := '';
  FHadFile := False;
end;

function NewEntry(const Alias, Driver: String; Default: Boolean): PAliasEntry;
var
  E: PAliasEntry;
begin
  New(E);
  E^.Alias := Alias;
  E^.Driver := Driver;
  E^.Default := Default;
  Result := E;
end;

procedure TAliasList.AddDefaults;
var
  I: LongInt;
  A, D: String;
begin
  for I := 0 to DriverCount - 1 do begin
    GetDriver(I, A, D);
    if (A <> '') and (D <> '') then FEntries.Add(NewEntry(A, D, True));
  end;
end;

function TAliasList.Count: LongInt;
begin
  Result := FEntries.Count;
end;

function TAliasList.Entry(Index: LongInt): PAliasEntry;
begin
  Result := FEntries.Get(Index);
end;

function TAliasList.LineText(Index: LongInt): String;
begin
  Result := Entry(Index)^.Alias + ' [ ' + Entry(Index)^.Driver + ' ]';
end;

{ The file's bytes, split into lines: CR LF or LF ends a line; a last
  line without an end is kept.  Lines holds each line without its end
  (its first 255 characters, which is all the reading looks at). }
function ReadLines(L: TAliasList; const FileName: String): Boolean;
var
  F: File;
  Size, Got: LongWord;
  I, Start: LongInt;
  Saved: Byte;
  Line: String;
begin
  Result := False;
  Saved := RaiseIOError;
  RaiseIOError := 0;
  Assign(F, FileName);
  FileMode := $20;
  Reset(F, 1);
  FileMode := $42;
  if IOResult <> 0 then begin
    RaiseIOError := Saved;
    Exit;
  end;
  Size := FileSize(F);
  SetLength(L.FText, Size);
  Got := 0;
  if Size > 0 then BlockRead(F, L.FText[1], Size, Got);
  Close(F);
  RaiseIOError := Saved;
  if (IOResult <> 0) or (Got <> Size) then Exit;
  Start := 1;
  for I := 1 to LongInt(Size) + 1 do
    if (I > LongInt(Size)) or (L.FText[I] = #10) then begin
      if (I > LongInt(Size)) and (Start > LongInt(Size)) then Break;
      Line := Copy(L.FText, Start, I - Start);
      if (Length(Line) > 0) and (Line[Length(Line)] = #13) then Line := Copy(Line, 1, Length(Line) - 1);
      L.FLines.Add(Line);
      L.FStarts.Add(Pointer(Start));
      if I > LongInt(Size) then L.FSizes.Add(Pointer(I - Start)) else L.FSizes.Add(Pointer(I - Start + 1));
      Start := I + 1;
    end;
  Result := True;
end;

{ The pairs of [DRIVERS]; the lines of each pair taken in are marked as
  owned, with the empty line behind the pair. }
procedure TAliasList.ReadFile(const FileName: String);
var
  I, Last: LongInt;
  InSection, Paired: Boolean;
  Line, Alias, Driver: String;
begin
  if not FileThere(FileName) or not ReadLines(Self, FileName) then begin
    FLines.Clear;
    FStarts.Clear;
    FSizes.Clear;
    FText := '';
    Say('Could not find ULMOR.DBD');
    Exit;
  end;
  FHadFile := True;
  for I := 0 to FLines.Count - 1 do FOwned.Add(nil);
  InSection := False;
  I := 0;
  Last := FLines.Count;
  while I < Last do begin
    Line := FLines.Get(I);
    if IsHeader(Line) then begin
      InSection := HeaderName(Line) = 'DRIVERS';
      Inc(I);
      Continue;
    end;
    if not InSection or (Pos('=', Line) = 0) or (Copy(TrimText(Line), 1, 1) = ';') then begin
      Inc(I);
      Continue;
    end;
    Alias := '';
    Driver := '';
    Paired := False;
    if StartsWithKey(Line, 'ALIAS=') then Alias := TrimText(Copy(Line, 7, 255));
    if (I + 1 < Last) and StartsWithKey(FLines.Get(I + 1), 'DRIVER=') then begin
      Driver := TrimText(Copy(FLines.Get(I + 1), 8, 255));
      Paired := (Alias <> '') and (Driver <> '');
    end;
    if Paired and ((Length(Alias) > AliasTextMax) or (Length(Driver) > AliasTextMax)) then
      Say('Alias or driver too long (at most 64 characters) :' + Alias + '. Alias skipped.')
    else if Paired then begin
      FEntries.Add(NewEntry(Alias, Driver, False));
      FOwned.Put(I, Pointer(1));
      FOwned.Put(I + 1, Pointer(1));
      if (I + 2 < Last) and (FLines.Get(I + 2) = '') then FOwned.Put(I + 2, Pointer(1));
    end else if Alias <> '' then Say('Invalid driver for Alias :' + Alias + '. Alias skipped.')
    else if Driver <> '' then Say('Invalid alias for driver :' + Driver + '. Driver skipped')
    else Say('Ini file format error');
    if Paired then Inc(I);
    Inc(I);
  end;
end;

{ The alias as stored: its directory and name, the extension dropped. }
function StoredAlias(const Alias: String): String;
var
  I: LongInt;
begin
  I := Length(Alias);
  while (I > 0) and (Alias[I] <> '.') and (Alias[I] <> '\') and (Alias[I] <> '/') and (Alias[I] <> ':') do Dec(I);
  if (I > 0) and (Alias[I] = '.') then Result := Copy(Alias, 1, I - 1) else Result := Alias;
end;

function TAliasList.Add(const Alias, Driver: String): Boolean;
var
  Stored: String;
  I: LongInt;
begin
  Result := False;
  Stored := StoredAlias(Alias);
  if (Length(Stored) > AliasTextMax) or (Length(Driver) > AliasTextMax) then begin
    Say('Alias or driver too long (at most 64 characters) :' + Alias);
    Exit;
  end;
  for I := 0 to Count - 1 do
    if UpperCase(Entry(I)^.Alias) = UpperCase(Stored) then begin
      Say('Duplicate Alias :' + Alias);
      Exit;
    end;
  FEntries.Add(NewEntry(Stored, Driver, False));
  Result := True;
end;

function TAliasList.Delete(Index: LongInt): Boolean;
var
  E: PAliasEntry;
begin
  Result := False;
  if (Index < 0) or (Index >= Count) then Exit;
  if Entry(Index)^.Default then begin
    Say('You cannot delete a default driver');
    Exit;
  end;
  E := Entry(Index);
  Dispose(E);
  FEntries.Delete(Index);
  Result := True;
end;

{ ---- Saving ------------------------------------------------------------------------- }

function Owned(L: TAliasList; I: LongInt): Boolean;
begin
  Result := L.FOwned.Get(I) <> nil;
end;

procedure PutLine(var Text: AnsiString; const Line: String);
begin
  Text := Text + Line + CRLF;
end;

procedure PutPairs(L: TAliasList; var Text: AnsiString);
var
  I: LongInt;
begin
  for I := 0 to L.Count - 1 do
    if not L.Entry(I)^.Default then begin
      PutLine(Text, 'Alias=' + L.Entry(I)^.Alias);
      PutLine(Text, 'Driver=' + L.Entry(I)^.Driver);
      PutLine(Text, '');
    end;
end;

{ The new file's text: the old lines, the owned pairs replaced at the
  place of the first by the current ones (or put at the end of the
  section, or in a new section at the end of the file). }
function NewText(L: TAliasList): AnsiString;
var
  I: LongInt;
  Placed, InSection, SeenSection: Boolean;
begin
  Result := '';
  Placed := False;
  InSection := False;
  SeenSection := False;
  for I := 0 to L.FLines.Count - 1 do begin
    if IsHeader(L.FLines.Get(I)) then begin
      if InSection and not Placed then begin
        PutPairs(L, Result);
        Placed := True;
      end;
      InSection := HeaderName(L.FLines.Get(I)) = 'DRIVERS';
      if InSection then SeenSection := True;
    end else if Owned(L, I) then begin
      if not Placed then PutPairs(L, Result);
      Placed := True;
      Continue;
    end;
    Result := Result + Copy(L.FText, LongInt(L.FStarts.Get(I)), LongInt(L.FSizes.Get(I)));
  end;
  if (Length(Result) > 0) and (Result[Length(Result)] <> #10) and (not Placed or not SeenSection) then
    Result := Result + CRLF;
  if InSection and not Placed then PutPairs(L, Result);
  if not SeenSection then begin
    PutLine(Result, '[DRIVERS]');
    PutLine(Result, '');
    PutPairs(L, Result);
  end;
end;

function ChangeExt(const FileName, Ext: String): String;
var
  I: LongInt;
begin
  I := Length(FileName);
  while (I > 0) and (FileName[I] <> '.') and (FileName[I] <> '\') and (FileName[I] <> '/') and (FileName[I] <> ':') do
    Dec(I);
  if (I > 0) and (FileName[I] = '.') then Result := Copy(FileName, 1, I - 1) + Ext else Result := FileName + Ext;
end;

function EraseQuietly(const FileName: String): Boolean;
var
  F: File;
begin
  Assign(F, FileName);
{$I-}
  Erase(F);
{$I+}
  Result := IOResult = 0;
end;

function RenameQuietly(const FromName, ToName: String): Boolean;
var
  F: File;
begin
  Assign(F, FromName);
{$I-}
  Rename(F, ToName);
{$I+}
  Result := IOResult = 0;
end;

function WriteWhole(const FileName: String; const Text: AnsiString): Boolean;
var
  F: File;
  Written: LongWord;
  Saved: Byte;
begin
  Result := False;
  Saved := RaiseIOError;
  RaiseIOError := 0;
  try
    Assign(F, FileName);
    Rewrite(F, 1);
    if IOResult <> 0 then Exit;
    Written := 0;
    if Length(Text) > 0 then BlockWrite(F, Text[1], Length(Text), Written);
    Result := (IOResult = 0) and (Written = LongWord(Length(Text)));
    Close(F);
    if IOResult <> 0 then Result := False;
  finally
    RaiseIOError := Saved;
  end;
end;

function TAliasList.Save(const FileName: String): Boolean;
var
  Temp, Backup: String;
  Had: Boolean;
begin
  Result := False;
  Temp := ChangeExt(FileName, '.$$$');
  Backup := ChangeExt(FileName, '.BAK');
  if not WriteWhole(Temp, NewText(Self)) then begin
    EraseQuietly(Temp);
    Say('Inifile could not be created');
    Exit;
  end;
  Had := FileThere(FileName);
  if Had then begin
    if FileThere(Backup) then EraseQuietly(Backup);
    if not RenameQuietly(FileName, Backup) then begin
      EraseQuietly(Temp);
      Say('Inifile could not be created');
      Exit;
    end;
  end;
  if not RenameQuietly(Temp, FileName) then begin
    if Had then RenameQuietly(Backup, FileName);
    EraseQuietly(Temp);
    Say('Inifile could not be created');
    Exit;
  end;
  Result := True;
end;

end.
