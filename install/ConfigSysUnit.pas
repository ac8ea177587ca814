{ Unit ConfigSysUnit: puts the installation's BIN and DOC directories
  into the LIBPATH, SET PATH and SET HELP statements of CONFIG.SYS.

  The file is edited as bytes in memory.  A statement is a line whose
  first word is the key (any case) followed by "=", blanks and tabs
  allowed before the key, around "=" and, for "SET name", between the
  two words.  Only the text in front of the first Ctrl-Z counts: OS/2
  reads no further, so a statement behind it is not found and a new one
  goes in front of it.  A value already present in the statement (with
  its ";") is not added again.

  UpdateConfigSys writes a backup first (CONFIG.BAK, or the next free
  name CONFIG.001 ... CONFIG.999 when it exists: an earlier backup is
  kept), then the new text into CONFIG.$$$ beside CONFIG.SYS, and only
  when that succeeded puts it in the place of CONFIG.SYS; a failure at
  any step leaves CONFIG.SYS as it was and gives False.  The directory
  values are built from the target without a trailing "\", so the root
  C:\ gives C:\BIN. }
unit ConfigSysUnit;

{$I-}

interface

function UpdateConfigSys(const ConfigPath, TargetDirectory: String; Prepend: Boolean): Boolean;
function InsertConfigValue(const Value, Key: String; var Buffer; Length: LongInt; Prepend: Boolean): LongInt;
{ CONFIG.SYS in the root of the boot drive, as the system names it. }
function BootConfigPath: String;

implementation

uses DosStyleUnit;

const
  QSV_BOOT_DRIVE = 5;

function DosQuerySysInfo(First, Last: LongWord; var Buffer; Size: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 348;

const
  CtrlZ = #26;
  CR = #13;
  LF = #10;

type
  PConfigText = ^TConfigText;
  TConfigText = array[1..$7FFFFFF] of Char;

function UpCaseChar(C: Char): Char;
begin
  if (C >= 'a') and (C <= 'z') then Result := Chr(Ord(C) - 32)
  else Result := C;
end;

function IsBlank(C: Char): Boolean;
begin
  Result := (C = ' ') or (C = #9);
end;

{ Number of bytes in front of the first Ctrl-Z. }
function TextLength(T: PConfigText; Length: LongInt): LongInt;
var
  I: LongInt;
begin
  Result := Length;
  I := 1;
  while I <= Length do begin
    if T^[I] = CtrlZ then begin
      Result := I - 1;
      Exit;
    end;
    Inc(I);
  end;
end;

{ Matches Key at I (a blank in Key stands for one or more blanks or tabs)
  followed by blanks and "="; P is then the position behind "=" and the
  blanks that follow it. }
function KeyAt(T: PConfigText; Length, I: LongInt; const Key: String; var P: LongInt): Boolean;
var
  K: LongInt;
begin
  Result := False;
  K := 1;
  while K <= System.Length(Key) do begin
    if I > Length then Exit;
    if Key[K] = ' ' then begin
      if not IsBlank(T^[I]) then Exit;
      while (I <= Length) and IsBlank(T^[I]) do Inc(I);
    end else begin
      if UpCaseChar(T^[I]) <> Key[K] then Exit;
      Inc(I);
    end;
    Inc(K);
  end;
  while (I <= Length) and IsBlank(T^[I]) do Inc(I);
  if (I > Length) or (T^[I] <> '=') then Exit;
  Inc(I);
  while (I <= Length) and IsBlank(T^[I]) do Inc(I);
  P := I;
  Result := True;
end;

{ The first statement of Key: its first byte I and the position P behind
  its "=". }
function FindStatement(T: PConfigText; Length: LongInt; const Key: String; var I, P: LongInt): Boolean;
var
  LineStart: LongInt;
begin
  Result := False;
  LineStart := 1;
  while LineStart <= Length do begin
    I := LineStart;
    while (I <= Length) and IsBlank(T^[I]) do Inc(I);
    if KeyAt(T, Length, I, Key, P) then begin
      Result := True;
      Exit;
    end;
    while (I <= Length) and (T^[I] <> CR) and (T^[I] <> LF) do Inc(I);
    LineStart := I + 1;
  end;
end;

function ValueAt(T: PConfigText; Length, J: LongInt; const Value: String): Boolean;
var
  K: LongInt;
begin
  Result := False;
  if J + System.Length(Value) - 1 > Length then Exit;
  for K := 1 to System.Length(Value) do
    if UpCaseChar(T^[J + K - 1]) <> UpCaseChar(Value[K]) then Exit;
  Result := True;
end;

{ Scans the statement's line from I; True when Value is there behind a
  blank, a tab, ";" or "="; E is the line's end (its CR or LF, or behind
  the text). }
function ValuePresent(T: PConfigText; Length, I: LongInt; const Value: String; var E: LongInt): Boolean;
var
  J: LongInt;
begin
  Result := False;
  J := I;
  while (J <= Length) and (T^[J] <> CR) and (T^[J] <> LF) do begin
    if (J > 1) and ValueAt(T, Length, J, Value) then
      if IsBlank(T^[J - 1]) or (T^[J - 1] = ';') or (T^[J - 1] = '=') then begin
        Result := True;
        Exit;
      end;
    Inc(J);
  end;
  E := J;
end;

function InsertConfigValue(const Value, Key: String; var Buffer; Length: LongInt; Prepend: Boolean): LongInt;
var
  T: PConfigText;
  KeyText, Text: String;
  Effective, I, P, E, At: LongInt;
begin
  T := PConfigText(@Buffer);
  KeyText := Key;
  for I := 1 to System.Length(KeyText) do KeyText[I] := UpCaseChar(KeyText[I]);
  Effective := TextLength(T, Length);
  Text := Value;
  if not FindStatement(T, Effective, KeyText, I, P) then begin
    Text := CR + LF + KeyText + '=' + Value;
    At := Effective + 1;
  end else begin
    if ValuePresent(T, Effective, I, Value, E) then begin
      Result := 0;
      Exit;
    end;
    if Prepend then At := P
    else begin
      At := E;
      if T^[E - 1] <> ';' then Text := ';' + Value;
    end;
  end;
  if At <= Length then Move(T^[At], T^[At + System.Length(Text)], Length - At + 1);
  Move(Text[1], T^[At], System.Length(Text));
  Result := System.Length(Text);
end;

{ ---- the file ------------------------------------------------------------------ }

function FileExists(const Path: String): Boolean;
var
  F: File;
begin
  Assign(F, Path);
  FileMode := $20;
  Reset(F, 1);
  FileMode := $42;
  Result := IOResult = 0;
  if Result then Close(F);
  IOResult;
end;

{ CONFIG.BAK, or the first of CONFIG.001 ... CONFIG.999 that does not
  exist; empty when all do. }
function FreeBackupName(const ConfigPath: String): String;
var
  Dir, Name, Ext, Number: String;
  N: LongInt;
begin
  SplitFileName(ConfigPath, Dir, Name, Ext);
  Result := Dir + Name + '.BAK';
  N := 1;
  while FileExists(Result) do begin
    if N > 999 then begin
      Result := '';
      Exit;
    end;
    Str(N, Number);
    while System.Length(Number) < 3 do Number := '0' + Number;
    Result := Dir + Name + '.' + Number;
    Inc(N);
  end;
end;

{ Creates Path with the Count bytes of Data; on failure nothing of it is
  left. }
function WriteWholeFile(const Path: String; var Data; Count: LongWord): Boolean;
var
  F: File;
  Done: LongWord;
begin
  Assign(F, Path);
  FileMode := $42;
  Rewrite(F, 1);
  if IOResult <> 0 then begin
    Result := False;
    Exit;
  end;
  Done := 0;
  if Count > 0 then BlockWrite(F, Data, Count, Done);
  Result := (IOResult = 0) and (Done = Count);
  Close(F);
  if IOResult <> 0 then Result := False;
  if not Result then begin
    Erase(F);
    IOResult;
  end;
end;

{ Reads the whole file into a new block with Reserve bytes to spare;
  False (and no block) when it cannot be read. }
function ReadWholeFile(const Path: String; Reserve: LongWord; var Data: Pointer; var Size, BlockSize: LongWord): Boolean;
var
  F: File;
  Got: LongWord;
begin
  Result := False;
  Data := nil;
  Assign(F, Path);
  FileMode := $42;
  Reset(F, 1);
  if IOResult <> 0 then Exit;
  Size := FileSize(F);
  if IOResult = 0 then begin
    BlockSize := Size + Reserve;
    GetMem(Data, BlockSize);
    Got := 0;
    if Size > 0 then BlockRead(F, Data^, Size, Got);
    Result := (IOResult = 0) and (Got = Size);
    if not Result then begin
      FreeMem(Data, BlockSize);
      Data := nil;
    end;
  end;
  Close(F);
  IOResult;
end;

{ Puts the file at NewPath in the place of Path; when the rename fails
  after Path was erased, Path is written again from Original. }
function ReplaceFile(const Path, NewPath: String; var Original; Size: LongWord): Boolean;
var
  F, N: File;
  Code: LongInt;
begin
  Assign(F, Path);
  Erase(F);
  Code := IOResult;
  Assign(N, NewPath);
  Result := False;
  if Code = 0 then begin
    Rename(N, Path);
    Result := IOResult = 0;
    if not Result then WriteWholeFile(Path, Original, Size);
  end;
  if not Result then begin
    Erase(N);
    IOResult;
  end;
end;

function WithoutTrailingBackslash(const S: String): String;
begin
  Result := S;
  if (System.Length(Result) > 0) and (Result[System.Length(Result)] = '\') then
    Delete(Result, System.Length(Result), 1);
end;

function UpdateConfigSys(const ConfigPath, TargetDirectory: String; Prepend: Boolean): Boolean;
var
  Text, Original: Pointer;
  Size, BlockSize, L: LongWord;
  Backup, Temp, Dir, Name, Ext, Base: String;
begin
  Result := False;
  if not ReadWholeFile(ConfigPath, 4 * System.Length(TargetDirectory) + 100, Text, Size, BlockSize) then Exit;
  GetMem(Original, Size + 1);
  Move(Text^, Original^, Size);
  Backup := FreeBackupName(ConfigPath);
  if (Backup <> '') and WriteWholeFile(Backup, Original^, Size) then begin
    Base := WithoutTrailingBackslash(TargetDirectory);
    L := Size;
    L := L + InsertConfigValue(Base + '\BIN;', 'LIBPATH', Text^, L, Prepend);
    L := L + InsertConfigValue(Base + '\BIN;', 'SET PATH', Text^, L, Prepend);
    L := L + InsertConfigValue(Base + '\BIN;', 'SET HELP', Text^, L, Prepend);
    L := L + InsertConfigValue(Base + '\DOC;', 'SET HELP', Text^, L, Prepend);
    SplitFileName(ConfigPath, Dir, Name, Ext);
    Temp := Dir + Name + '.$$$';
    if WriteWholeFile(Temp, Text^, L) then Result := ReplaceFile(ConfigPath, Temp, Original^, Size);
  end;
  FreeMem(Original, Size + 1);
  FreeMem(Text, BlockSize);
end;

function BootConfigPath: String;
var
  Drive: LongWord;
begin
  Drive := 3;
  DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, Drive, 4);
  Result := Chr(Ord('A') + Drive - 1) + ':\CONFIG.SYS';
end;

initialization
end.
