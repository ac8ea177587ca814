{ Unit DosStyleUnit: file-name splitting and the system date and time in
  the DOS manner.  DosError holds, per thread, the OS/2 code of the unit's
  last call in that thread.

  PackTime stores the DOS date and time: the time word (hours * 2048 +
  minutes * 32 + seconds div 2) in the low half, the date word ((year -
  1980) * 512 + month * 32 + day) in the high half.  Years outside
  1980 .. 2107 do not fit the seven year bits and are clamped to them
  (1980-01-01 00:00:00 and 2107-12-31 23:59:58). }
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

implementation

{$I dostime.inc}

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

initialization
end.
