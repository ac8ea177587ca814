{ Unit DosStyleUnit: file-name splitting and the system date and time in
  the DOS manner.  DosError holds, per thread, the OS/2 code of the unit's
  last call in that thread.

  PackTime stores the DOS date and time: the time word (hours * 2048 +
  minutes * 32 + seconds div 2) in the low half, the date word ((year -
  1980) * 512 + month * 32 + day) in the high half.  Years outside
  1980 .. 2107 do not fit the seven year bits and are clamped to them
  (1980-01-01 00:00:00 and 2107-12-31 23:59:58).

  ExpandPath makes a path absolute against the current directory, also
  each path of a ";"-separated list; a path that begins with "/" counts
  as starting at the root of the current drive, as one beginning with
  "\" does.  GetEnv gives an environment value of at most 255
  characters (a longer one is cut there).

  GetFAttr opens the file for reading only (deny write) with I/O checking
  off and puts FileMode and the I/O checking switch back on every path;
  while it runs the switched values hold for every thread, as the two
  are the process's.  A failed open or close is reported in DosError and
  cleared from the I/O error variable, so that the program's next I/O
  check does not see it again. }
unit DosStyleUnit;

interface

type
  { The date and time PackTime reads, fields in the order of OS/2's
    DATETIME. }
  DateTime = record
    Hour: Byte;
    Min: Byte;
    Sec: Byte;
    Sec100: Byte;
    Day: Byte;
    Month: Byte;
    Year: Word;
  end;

threadvar
  DosError: LongInt;

procedure SplitFileName(const Path: String; var Dir, Name, Ext: String);
procedure GetTime(var Hour, Minute, Second, Sec100: Word);
procedure GetDate(var Year, Month, Day, DayOfWeek: Word);
procedure PackTime(var T: DateTime; var P: LongInt);
function ExpandPath(const Path: String): String;
function GetEnv(const Name: String): String;

{ A pause, the packing of file times, and a file's attributes and
  last-write time; each that answers a value answers DosError. }
procedure Delay(Milliseconds: LongWord);
function PackFileTime(Hours, Minutes, TwoSeconds: Word): Word;
function PackFileDate(Year, Month, Day: Word): Word;
procedure UnpackTime(PackedTime: LongInt; var DT: DateTime);
function GetFAttr(var F; var Attr: Word): LongInt;
function SetFAttr(var F; Attr: Word): LongInt;
function SetFileDateTime(var F; Year, Month, Day, Hour, Minute, Second: Word): LongInt;
function SetFTime(var F; Time: LongInt): LongInt;

implementation

{$I dostime.inc}
{$I dosenv.inc}
{$I dosfiles.inc}

function LastSeparator(const Path: String): LongInt;
var
  I: LongInt;
begin
  Result := 0;
  for I := Length(Path) downto 1 do
    if (Path[I] = '/') or (Path[I] = '\') or (Path[I] = ':') then begin
      Result := I;
      Exit;
    end;
end;

procedure SplitFileName(const Path: String; var Dir, Name, Ext: String);
var
  I, J: LongInt;
  N: String;
begin
  I := LastSeparator(Path);
  Dir := Copy(Path, 1, I);
  if (I > 0) and (Dir[I] = '/') then Dir[I] := '\';
  N := Copy(Path, I + 1, 255);
  Ext := '';
  J := Length(N);
  while (J > 0) and (N[J] <> '.') do Dec(J);
  if J > 0 then begin
    Ext := Copy(N, J, 255);
    N := Copy(N, 1, J - 1);
  end;
  Name := N;
end;

procedure GetTime(var Hour, Minute, Second, Sec100: Word);
var
  D: TSystemDateTime;
begin
  DosGetDateTime(D);
  DosError := 0;
  Hour := D.Hours;
  Minute := D.Minutes;
  Second := D.Seconds;
  Sec100 := D.Hundredths;
end;

procedure GetDate(var Year, Month, Day, DayOfWeek: Word);
var
  D: TSystemDateTime;
begin
  DosGetDateTime(D);
  DosError := 0;
  Year := D.Year;
  Month := D.Month;
  Day := D.Day;
  DayOfWeek := D.WeekDay;
end;

procedure PackTime(var T: DateTime; var P: LongInt);
var
  TimeWord, DateWord: Word;
begin
  if T.Year < 1980 then begin
    TimeWord := 0;
    DateWord := 1 * 32 + 1;
  end else if T.Year > 2107 then begin
    TimeWord := 23 * 2048 + 59 * 32 + 29;
    DateWord := 127 * 512 + 12 * 32 + 31;
  end else begin
    TimeWord := Word(T.Hour) * 2048 + Word(T.Min) * 32 + Word(T.Sec) div 2;
    DateWord := (T.Year - 1980) * 512 + Word(T.Month) * 32 + Word(T.Day);
  end;
  P := LongInt(LongWord(TimeWord) + LongWord(DateWord) * 65536);
end;

type
  PEnvChar = ^Char;

{ ---- ExpandPath ----------------------------------------------------------- }

function IsSeparator(C: Char): Boolean;
begin
  Result := (C = '\') or (C = '/');
end;

{ The current directory without the backslash of a bare root (C:). }
function CurrentDirectory: String;
var
  C: String;
begin
  GetDir(0, C);
  if (Length(C) = 3) and (C[2] = ':') and IsSeparator(C[3]) then C[0] := #2;
  Result := C;
end;

{ C loses its last component, never its drive. }
procedure DropComponent(var C: String);
var
  Removed: Char;
begin
  while Length(C) >= 3 do begin
    if C[Length(C)] = ':' then Exit;
    Removed := C[Length(C)];
    C[0] := Chr(Length(C) - 1);
    if IsSeparator(Removed) then Exit;
  end;
end;

{ The length of the name at the start of P: up to the next "\", else up
  to the next "/", else all of P. }
function NameLength(const P: String): LongInt;
var
  I: LongInt;
begin
  I := Pos('\', P);
  if I = 0 then I := Pos('/', P);
  if I = 0 then Result := Length(P) else Result := I - 1;
end;

{ One step over the start of P, which begins with a separator or a
  name; the result grows in C. }
procedure ExpandStep(var P, C: String);
var
  N: LongInt;
begin
  if IsSeparator(P[1]) and (Length(P) >= 3) and (P[2] = '.') and (P[3] = '.')
    and ((Length(P) = 3) or IsSeparator(P[4])) then begin
    Delete(P, 1, 3);
    DropComponent(C);
  end else if IsSeparator(P[1]) and (Length(P) >= 2) and (P[2] = '.')
    and ((Length(P) = 2) or IsSeparator(P[3])) then
    Delete(P, 1, 2)
  else if IsSeparator(P[1]) then begin
    Delete(P, 1, 1);
    C := C + '\';
  end else begin
    N := NameLength(P);
    C := C + Copy(P, 1, N);
    Delete(P, 1, N);
  end;
end;

function ExpandPath(const Path: String): String;
var
  P, C: String;
  I: LongInt;
begin
  P := Path;
  I := Pos(';', P);
  if I > 0 then P := Copy(P, 1, I) + ExpandPath(Copy(P, I + 1, 255));
  C := CurrentDirectory;
  if (Length(P) > 0) and IsSeparator(P[1]) then P := Copy(C, 1, 2) + P;
  if (Length(P) >= 2) and (P[2] = ':') then begin
    C := Copy(P, 1, 2);
    Delete(P, 1, 2);
  end;
  if (Length(P) = 0) or not IsSeparator(P[1]) then P := '\' + P;
  while Length(P) > 0 do ExpandStep(P, C);
  if Length(C) = 2 then C := C + '\';
  Result := C;
end;

function GetEnv(const Name: String): String;
var
  Z: array[0..255] of Char;
  Value: PChar;
  S: String;
  N: LongInt;
begin
  Move(Name[1], Z[0], Length(Name));
  Z[Length(Name)] := #0;
  Value := nil;
  DosError := DosScanEnv(@Z, Value);
  S := '';
  if DosError = 0 then begin
    N := 0;
    while (N < 255) and (PEnvChar(LongWord(Value) + LongWord(N))^ <> #0) do Inc(N);
    Move(Value^, S[1], N);
    S[0] := Chr(N);
  end;
  Result := S;
end;

initialization
end.
