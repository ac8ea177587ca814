{ Unit IniFiles: named settings grouped in sections, kept in a profile
  file (TIniFile, through the profile calls of the platform) or in a text
  INI file held in memory (TAsciiIniFile, written back by its destructor
  when it changed).  TIniSection holds one section of a text file: keys
  as strings, each with a heap copy of its value (NewStr) as object.

  Profiles.  OS/2: PrfOpenProfile and the other PMSHAPI calls.  Win32:
  the same calls answered by KERNEL32's private profile routines on the
  file's full path (win32/IniFiles.inc).

  What this unit decides itself:
  - The text file is read whole, so no line is cut.  It keeps what the
    reader does not take in: comments, empty
    lines and lines longer than 255 characters stay in the section, in
    front of the key they preceded (or at the section's end, or in front
    of the next header), and are written back in place.  The one empty
    line the writer puts behind a header and behind each section is not
    kept twice: reading such a file and writing it again gives the same
    file.  A line longer than 255 characters is kept whole and is not
    read as a key.
  - The text file is written to a temporary file beside it (its name
    and ".$$$"), which then replaces it, so a failed write leaves the old
    file and no partial one.
  - A text file is opened for reading with read-only access, so a
    read-only file can be read.  Reading and writing leave I/O checking
    as they found it; the writing raises EInOutError whatever the
    program's setting.
  - A key inserted into a sorted section is put at its sorted place
    without sorting the section again; a key read from the file goes
    behind the keys of the same name, so duplicate keys keep their file
    order (and the one a read finds) however often the file is written
    and read again.
  - Profile strings are read into a 256-byte buffer (255 characters).

  The older (console) build (OLDBUILD) is the one the alias tool links:
  fixed error texts, the main thread's anchor block, a text file that did
  not exist is created empty and stays, READSECTIONS, and TIniSection
  frees a value in DELETE instead of FREEITEM. }
unit IniFiles;

interface

uses SysUtils, Classes;

type
  EIniFileError = class(Exception);

  { Lines of a text file that are kept but not read as keys: before the
    key Key (each line with its CR LF), or behind the section's last key
    when Key is nil. }
  PIniNote = ^TIniNote;
  TIniNote = record
    Key: PString;
    Lines: AnsiString;
    Written: Boolean;
    Next: PIniNote;
  end;

  TIniSection = class(TStringList)
    FNotes: PIniNote;
    FHeadNotes: AnsiString;
    destructor Destroy; override;
{$IFDEF OLDBUILD}
    function GetValue(const Name: String): String; override;
    procedure SetValue(const Name, Value: String); override;
    function FindValue(const Name: String; var Value: String): LongInt; override;
    procedure Delete(Index: LongInt); override;
{$ELSE}
    function GetValue(const Name: String): String;
    procedure SetValue(const Name, Value: String);
    function FindValue(const Name: String; var Value: String): LongInt;
    procedure FreeItem(AObject: TObject); override;
{$ENDIF}
    procedure AddNote(Key: PString; const Lines: AnsiString);
    procedure AddKey(const Key: String; Value: PString);
  end;

  TIniFile = class(TObject)
    FFileName: PString;
    FHandle: LongWord;
    destructor Destroy; override;
    procedure Error(const Msg: String); virtual;
    constructor Create(const FileName: String); virtual;
    procedure Erase(const Section, Key: String); virtual;
    procedure EraseSection(const Section: String); virtual;
    function ReadString(const Section, Key, Default: String): String; virtual;
    function ReadInteger(const Section, Key: String; Default: LongInt): LongInt; virtual;
    function ReadBool(const Section, Key: String; Default: Boolean): Boolean; virtual;
    procedure ReadSection(const Section: String; Strings: TStrings); virtual;
    procedure ReadSectionValues(const Section: String; Strings: TStrings); virtual;
    procedure WriteString(const Section, Key, Value: String); virtual;
    procedure WriteInteger(const Section, Key: String; Value: LongInt); virtual;
    procedure WriteBool(const Section, Key: String; Value: Boolean); virtual;
    function GetFileName: String;
  end;

  TAsciiIniFile = class(TIniFile)
    FSections: TStringList;
    FName: PString;
    FList: TIniSection;
    FChanged: Boolean;
    FTrueString: string[7];
    FFalseString: string[7];
    FSectionSort: Boolean;
    FIdentSort: Boolean;
    destructor Destroy; override;
    procedure Erase(const Section, Key: String); override;
    procedure EraseSection(const Section: String); override;
    function ReadString(const Section, Key, Default: String): String; override;
    function ReadInteger(const Section, Key: String; Default: LongInt): LongInt; override;
    function ReadBool(const Section, Key: String; Default: Boolean): Boolean; override;
    procedure ReadSection(const Section: String; Strings: TStrings); override;
    procedure ReadSectionValues(const Section: String; Strings: TStrings); override;
    procedure WriteString(const Section, Key, Value: String); override;
    procedure WriteInteger(const Section, Key: String; Value: LongInt); override;
    procedure WriteBool(const Section, Key: String; Value: Boolean); override;
    procedure InitIniFile; virtual;
    constructor Create(const FileName: String); virtual;
    procedure WriteToSection(const Section: String);
    function ReadFromSection(const Section: String): Boolean;
    procedure Refresh;
{$IFDEF OLDBUILD}
    procedure ReadSections(Strings: TStrings);
{$ENDIF}
    procedure ReadFile(var F: File);
    procedure WriteFile(var F: Text);
    procedure WriteSection(var F: Text; Index: LongInt);
  end;

function CutFirstItem(var S: String; const Sep: String): String;
function TrimBlanks(const S: String): String;

implementation

type
  TZText = array[0..255] of Char;
  TZChars = array[0..$3FFFFFFF] of Char;
  PZChars = ^TZChars;

{ The profile calls: PMSHAPI on OS/2, KERNEL32 on Win32 (the include
  folder of the target). }
{$I inifiles.inc}

const
  MsgCannotOpen = 65165;
  MsgWriteError = 65166;
  CrLf = #13#10;
  TempSuffix = '.$$$';
  ReadOnlyDenyNone = $40;

procedure ToZ(const S: String; var Z: TZText);
begin
  Move(S[1], Z[0], Length(S));
  Z[Length(S)] := #0;
end;

{ N characters from P^[At], cut to 255. }
function StringOfZ(P: PZChars; At, N: LongWord): String;
var
  S: String;
begin
  if N > 255 then N := 255;
  Move(P^[At], S[1], N);
  S[0] := Chr(N);
  Result := S;
end;

function CannotOpenText: String;
begin
{$IFDEF OLDBUILD}
  Result := 'Cannot open ini-file.';
{$ELSE}
  Result := LoadNLSStr(MsgCannotOpen) + '.';
{$ENDIF}
end;

function WriteErrorText: String;
begin
{$IFDEF OLDBUILD}
  Result := 'Error during write.';
{$ELSE}
  Result := LoadNLSStr(MsgWriteError) + '.';
{$ENDIF}
end;

function CutFirstItem(var S: String; const Sep: String): String;
var
  I: LongInt;
begin
  I := Pos(Sep, S);
  if I = 0 then begin
    Result := S;
    S := '';
  end else begin
    Result := Copy(S, 1, I - 1);
    Delete(S, 1, I + Length(Sep) - 1);
  end;
end;

function TrimBlanks(const S: String): String;
var
  A, B: LongInt;
begin
  A := 1;
  B := Length(S);
  while (A <= B) and (S[A] = ' ') do Inc(A);
  while (B >= A) and (S[B] = ' ') do Dec(B);
  Result := Copy(S, A, B - A + 1);
end;

{ ---- TIniSection ------------------------------------------------------------ }

destructor TIniSection.Destroy;
var
  N, Next: PIniNote;
begin
  N := FNotes;
  while N <> nil do begin
    Next := N^.Next;
    DisposeStr(N^.Key);
    Dispose(N);
    N := Next;
  end;
  FNotes := nil;
  inherited Destroy;
end;

procedure TIniSection.AddNote(Key: PString; const Lines: AnsiString);
var
  N, Last: PIniNote;
begin
  New(N);
  N^.Key := Key;
  N^.Lines := Lines;
  N^.Written := False;
  N^.Next := nil;
  if FNotes = nil then FNotes := N
  else begin
    Last := FNotes;
    while Last^.Next <> nil do Last := Last^.Next;
    Last^.Next := N;
  end;
end;

{ A key read from the file goes behind the keys of the same name, so
  duplicate keys keep their file order however often the file is
  written and read again. }
procedure TIniSection.AddKey(const Key: String; Value: PString);
var
  I: LongInt;
  WasSorted: Boolean;
begin
  if not FSorted then begin
    AddObject(Key, TObject(Value));
    Exit;
  end;
  if Find(Key, I) then
    while (I < GetCount) and (Compare(Get(I), Key) = 0) do Inc(I);
  WasSorted := FSorted;
  FSorted := False;
  try
    InsertObject(I, Key, TObject(Value));
  finally
    FSorted := WasSorted;
  end;
end;

function TIniSection.FindValue(const Name: String; var Value: String): LongInt;
var
  I: LongInt;
begin
  if Find(Name, I) then begin
    Value := PString(GetObject(I))^;
    Result := I;
  end else begin
    Value := '';
    Result := -1;
  end;
end;

function TIniSection.GetValue(const Name: String): String;
var
  V: String;
begin
  FindValue(Name, V);
  Result := V;
end;

procedure TIniSection.SetValue(const Name, Value: String);
var
  I: LongInt;
  WasSorted: Boolean;
begin
  if Find(Name, I) then begin
    DisposeStr(PString(GetObject(I)));
    PutObject(I, TObject(NewStr(Value)));
  end else begin
    WasSorted := FSorted;
    FSorted := False;
    try
      InsertObject(I, Name, TObject(NewStr(Value)));
    finally
      FSorted := WasSorted;
    end;
  end;
end;

{$IFDEF OLDBUILD}
procedure TIniSection.Delete(Index: LongInt);
begin
  if not FInternalCall then DisposeStr(PString(GetObject(Index)));
  inherited Delete(Index);
end;
{$ELSE}
procedure TIniSection.FreeItem(AObject: TObject);
begin
  DisposeStr(PString(AObject));
  inherited FreeItem(AObject);
end;
{$ENDIF}

{ ---- TIniFile (profiles) ----------------------------------------------------- }

constructor TIniFile.Create(const FileName: String);
var
  Z: TZText;
begin
  inherited Create;
  ToZ(FileName, Z);
{$IFDEF OLDBUILD}
  FHandle := PrfOpenProfile(MainAnchorBlock, @Z);
{$ELSE}
  FHandle := PrfOpenProfile(GetThreadAnchorBlock, @Z);
{$ENDIF}
  if FHandle = 0 then Error(CannotOpenText);
  FFileName := NewStr(FileName);
end;

destructor TIniFile.Destroy;
begin
  if FHandle <> 0 then PrfCloseProfile(FHandle);
  DisposeStr(FFileName);
  inherited Destroy;
end;

procedure TIniFile.Error(const Msg: String);
begin
  raise EIniFileError.Create(Msg);
end;

procedure TIniFile.Erase(const Section, Key: String);
var
  S, K: TZText;
begin
  ToZ(Section, S);
  ToZ(Key, K);
  PrfWriteProfileString(FHandle, @S, @K, nil);
end;

procedure TIniFile.EraseSection(const Section: String);
var
  S: TZText;
begin
  ToZ(Section, S);
  PrfWriteProfileString(FHandle, @S, nil, nil);
end;

function TIniFile.ReadString(const Section, Key, Default: String): String;
var
  S, K, D, Buffer: TZText;
  N: LongWord;
  R: String;
begin
  ToZ(Section, S);
  ToZ(Key, K);
  ToZ(Default, D);
  N := PrfQueryProfileString(FHandle, @S, @K, @D, @Buffer, SizeOf(Buffer));
  if N > 0 then Dec(N);
  Move(Buffer[0], R[1], N);
  R[0] := Chr(N);
  Result := R;
end;

function TIniFile.ReadInteger(const Section, Key: String; Default: LongInt): LongInt;
var
  S, K: TZText;
begin
  ToZ(Section, S);
  ToZ(Key, K);
  Result := PrfQueryProfileInt(FHandle, @S, @K, Default);
end;

function TIniFile.ReadBool(const Section, Key: String; Default: Boolean): Boolean;
var
  S, K: TZText;
  D: LongInt;
begin
  ToZ(Section, S);
  ToZ(Key, K);
  if Default then D := 1 else D := 0;
  Result := PrfQueryProfileInt(FHandle, @S, @K, D) <> 0;
end;

procedure TIniFile.ReadSection(const Section: String; Strings: TStrings);
var
  S: TZText;
  Size, I, N: LongWord;
  List: PChar;
begin
  ToZ(Section, S);
  if PrfQueryProfileSize(FHandle, @S, nil, Size) = 0 then Exit;
  if Size = 0 then Exit;
  List := StrAlloc(Size);
  try
    PrfQueryProfileString(FHandle, @S, nil, nil, List, Size);
    PZChars(List)^[Size - 1] := #0;
    I := 0;
    while PZChars(List)^[I] <> #0 do begin
      N := 0;
      while PZChars(List)^[I + N] <> #0 do Inc(N);
      Strings.Add(StringOfZ(PZChars(List), I, N));
      I := I + N + 1;
    end;
  finally
    StrDispose(List);
  end;
end;

procedure TIniFile.ReadSectionValues(const Section: String; Strings: TStrings);
var
  Keys: TStringList;
  I: LongInt;
begin
  Keys := TStringList.Create;
  try
    Keys.FDuplicates := dupIgnore;
    Keys.SetSorted(True);
    ReadSection(Section, Keys);
    for I := 0 to Keys.GetCount - 1 do
      Strings.SetValue(Keys.Get(I), ReadString(Section, Keys.Get(I), ''));
  finally
    Keys.Free;
  end;
end;

procedure TIniFile.WriteString(const Section, Key, Value: String);
var
  S, K, V: TZText;
begin
  ToZ(Section, S);
  ToZ(Key, K);
  ToZ(Value, V);
  if PrfWriteProfileString(FHandle, @S, @K, @V) = 0 then Error(WriteErrorText);
end;

procedure TIniFile.WriteInteger(const Section, Key: String; Value: LongInt);
begin
  WriteString(Section, Key, IntToDecStr(Value));
end;

procedure TIniFile.WriteBool(const Section, Key: String; Value: Boolean);
begin
  if Value then WriteString(Section, Key, '1') else WriteString(Section, Key, '0');
end;

function TIniFile.GetFileName: String;
begin
  Result := FFileName^;
end;

{$I IniFilesText.inc}

end.
