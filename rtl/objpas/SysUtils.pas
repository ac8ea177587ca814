{ Unit SysUtils: message tables, string utilities and conversion errors,
  the format engine, number formatting, date and time, and the national
  settings.

  Message tables.  The default table "ULMOR_NLS_DEFAULT" is the resource
  script NlsDefault.rc, compiled by our resource compiler into a named
  string table and bound here with $R: a named table is exactly the
  string-table block the registry of unit System searches (size, upper-case
  name, lowest and highest id, ascending records), and the start-up code
  of this unit registers the bound block (SYSTEM.ADDSTRINGTABLERES) before
  the statements of the initialisation run.  A program switches language
  by binding a table of its own and calling SetNLSTable.  Its lowest id is
  that of its first record (65000), not 0; lookups cannot tell the
  difference.

  What this unit decides itself:
  - The format engine reads a format that ends inside a specifier ("%",
    "%5", "%-", "%.") as an illegal specifier: EConvertError 65193 with an
    empty letter.  The index before ":" is read and kept but, as the
    argument list is walked strictly in order, selects nothing.  A "D" or
    "X" precision above 80 counts as 80 (the room of a conversion text),
    and widths and precisions stop growing at 9999, so no text is built
    past its buffer.
  - ConvertErrorFmt inside ConvertErrorFmt (a message table whose texts
    do not fit their arguments, also for the format engine's own
    messages) uses the unformatted text with " [!]" at once, so a broken
    table cannot recurse without end.
  - FmtStr with the result as its own format works on a copy of the
    format.
  - IntToHex pads to at most 255 characters.
  - StrToInt and StrToIntDef refuse a decimal text beyond 2147483647
    (the run-time's Val would wrap it to a negative value) and a text
    without a digit (Val reads an empty one as 0); "$" hexadecimal texts
    keep all 32 bits.
  - EncodeDate and every date read from text refuse dates that do not
    exist (31 February, 29 February outside leap years) and years below
    1, with message 65192 or the reading's own message.
  - Two-digit years: a date read from text whose year is below 100 gets
    1900 added, as the reading rule fixes it; Y and YY write the year mod
    100.  No other place reads or writes a two-digit year, so no sliding
    window is needed.
  - ScanNumber fails on a number beyond 65535 instead of wrapping it.
  - The general, fixed, number and currency kinds give text that holds no
    decimal point (infinities and not-a-number values) unchanged but
    for a leading blank, and values from 1e36 on, which the run-time
    gives in exponent form, in the exponent form of the general kind.
  - DecodeTime truncates every part, as the reading rule says, but from
    the time rounded to the nearest millisecond first, so a time encoded
    by EncodeTime decodes to the same parts.
  - A profile text is the bytes the profile returns without their
    terminating zero.  An empty thousands separator (the zero character)
    groups no digits.

  National settings.  OS/2: from the user profile, application
  "PM_National", through PMSHAPI.  Win32: the profile calls answer with
  their defaults, so the settings are the defaults of the table below.

  The older (console) build (OLDBUILD): Exception and EConvertError come
  from unit System; LoadNLSStr looks in the current table only, and the
  default table lacks 65300 and 65301 (NlsDefault.rc without them). }
unit SysUtils;

interface

{$IFNDEF OLDBUILD}
type
  { Root of the class library's exceptions. }
  Exception = class(SysException);
  { Raised by every conversion of this unit. }
  EConvertError = class(Exception);
{$ENDIF}

type
  TDateTime = Extended;
  PExtended = ^Extended;

var
  { National settings (GetFormatSettings). }
  TimeAMString: string[7];
  TimePMString: string[7];
  CurrencyString: string[7];
  ThousandSeparator: Char;
  DecimalSeparator: Char;
  DateSeparator: Char;
  TimeSeparator: Char;
  ListSeparator: Char;
  DateOrder: Byte;
  ShortDateFormat: string[15];
  LongDateFormat: string[31];
  CurrencyFormat: Byte;
  NegCurrFormat: Byte;
  CurrencyDecimals: Byte;
  ShortTimeFormat: string[15];
  LongTimeFormat: string[31];
  TwelveHourClock: Boolean;
  ShortMonthNames: array[1..12] of string[7];
  LongMonthNames: array[1..12] of string[15];
  ShortDayNames: array[1..7] of string[7];
  LongDayNames: array[1..7] of string[15];

  { The shared pointer of every empty string NewStr makes. }
  NullStr: PString;

{ Message tables. }
function SetNLSTable(const Name: String): Boolean;
function LoadNLSStr(Id: Word): String;
function FmtLoadStr(Id: Word; const Args: array of const): String;

{ String utilities and conversion errors. }
function NewStr(const S: String): PString;
procedure DisposeStr(P: PString);
procedure AssignStr(var P: PString; const S: String);
procedure AppendStr(var Dest: String; const S: String);
function UpperCase(const S: String): String;
function CompareStr(const S1, S2: String): Integer;
function CompareText(const S1, S2: String): Integer;
function CompareTextBuf(P1, P2: PChar; Count: LongWord): LongInt;
function StrLen(P: PChar): LongWord;
function StrMove(Dest, Source: PChar; Count: LongWord): PChar;
function StrAlloc(Size: LongWord): PChar;
procedure StrDispose(P: PChar);
function ReAllocMem(P: Pointer; OldSize, NewSize: LongWord): Pointer;
function IntToHex(Value: LongInt; Digits: Integer): String;
function IntToDecStr(Value: LongInt): String;
function StrToInt(const S: String): LongInt;
function StrToIntDef(const S: String; Default: LongInt): LongInt;
procedure ConvertError(const Msg: String);
procedure ConvertErrorFmt(Id: Word; const Args: array of const);

{ The format engine. }
function FormatBuf(var Buffer; BufLen: LongWord; const Format; FmtLen: LongWord;
  const Args: array of const): LongWord;
procedure FmtStr(var Dest: String; const Format: String; const Args: array of const);

{ Number formatting: kinds 0 general, 1 exponent, 2 fixed, 3 number,
  4 currency. }
function FloatToTextFmt(const Value: Extended; Kind: LongInt; Precision, Digits: Integer): String;
function FloatToStr(const Value: Extended): String;
function StrToFloat(const S: String): Extended;

{ Date and time. }
function EncodeDate(Year, Month, Day: Word): TDateTime;
function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;
procedure DecodeDate(const Date: TDateTime; var Year, Month, Day: Word);
procedure DecodeTime(const Time: TDateTime; var Hour, Min, Sec, MSec: Word);
function DoEncodeDate(Year, Month, Day: LongInt; var Date: TDateTime): Boolean;
function DoEncodeTime(Hour, Min, Sec, MSec: LongInt; var Time: TDateTime): Boolean;
procedure DivMod(Dividend, Divisor: LongWord; var Quotient, Remainder: LongWord);
function DayOfWeek(const Date: TDateTime): Word;
function Date: TDateTime;
function Now: TDateTime;
function CurrentYear: Word;
function FormatDateTime(const Format: String; const DateTime: TDateTime): String;
function DateToStr(const Date: TDateTime): String;
function TimeToStr(const Time: TDateTime): String;
function DateTimeToStr(const DateTime: TDateTime): String;
function StrToDate(const S: String): TDateTime;
function StrToTime(const S: String): TDateTime;
function StrToDateTime(const S: String): TDateTime;
procedure ScanBlanks(const S: String; var Pos: LongInt; Last: LongInt);
function ScanNumber(const S: String; var Pos: LongInt; Last: LongInt; var N: Word): Boolean;
function ScanChar(const S: String; var Pos: LongInt; Last: LongInt; Ch: Char): Boolean;
function ExtractToken(var S: String; Ch: Char): String;
function ScanDate(const S: String; var Pos: LongInt; Last: LongInt; var Date: TDateTime): Boolean;
function ScanTime(const S: String; var Pos: LongInt; Last: LongInt; var Time: TDateTime): Boolean;

{ National settings. }
function GetProfileStr(App, Key: PChar; const Default: String): String;
function GetProfileChar(App, Key: PChar; Default: Char): Char;
function GetProfileInt(App, Key: PChar; Default: Integer): Integer;
procedure GetFormatSettings;

implementation

{$R NlsDefault}

type
  { A zero-terminated profile text: 255 characters and the zero. }
  TProfileText = array[0..255] of Char;
  TCharArray = array[0..$3FFFFFFF] of Char;
  PCharArray = ^TCharArray;

{ The clock and the user profile: DOSCALLS and PMSHAPI on OS/2, KERNEL32
  and the defaults on Win32 (the include folder of the target). }
{$I sysutils.inc}

const
  DefaultTableName = 'ULMOR_NLS_Default';

  MsgIllegalInteger = 65186;
  MsgIllegalFloat = 65187;
  MsgIllegalDate = 65188;
  MsgIllegalTime = 65189;
  MsgIllegalDateTime = 65190;
  MsgTimeEncoding = 65191;
  MsgDateEncoding = 65192;
  MsgIllegalSpecifier = 65193;
  MsgNoArgument = 65194;
  MsgShortMonth = 65195;
  MsgLongMonth = 65207;
  MsgShortDay = 65219;
  MsgLongDay = 65226;

var
  CurrentTable: String;
  EmptyStr: String;

threadvar
  { ConvertErrorFmt is building a message: a second failure inside uses
    the unformatted text. }
  FormattingError: LongInt;

{$I SysUtilsStr.inc}
{$I SysUtilsFmt.inc}
{$I SysUtilsFloat.inc}
{$I SysUtilsDate.inc}

{ ---- message tables ------------------------------------------------------ }

function SetNLSTable(const Name: String): Boolean;
var
  Size: LongWord;
begin
  Result := FindStringTableRes(Name, Size) <> nil;
  if Result then CurrentTable := Name;
end;

function LoadNLSStr(Id: Word): String;
begin
  Result := LoadTableString(CurrentTable, Id);
{$IFNDEF OLDBUILD}
  if Result = '' then Result := LoadTableString(DefaultTableName, Id);
{$ENDIF}
end;

function FmtLoadStr(Id: Word; const Args: array of const): String;
var
  S: String;
begin
  S := '';
  FmtStr(S, LoadNLSStr(Id), Args);
  Result := S;
end;

{ ---- national settings --------------------------------------------------- }

{ A short string as a zero-terminated one, cut to 255 characters. }
procedure ToCString(const S: String; var Buffer: TProfileText);
begin
  Move(S[1], Buffer[0], Length(S));
  Buffer[Length(S)] := #0;
end;

function GetProfileStr(App, Key: PChar; const Default: String): String;
var
  Def, Text: TProfileText;
  N: LongWord;
  S: String;
begin
  ToCString(Default, Def);
  N := QueryProfileText(App, Key, @Def, @Text, SizeOf(Text));
  if (N > 0) and (Text[N - 1] = #0) then Dec(N);
  if N > 255 then N := 255;
  Move(Text[0], S[1], N);
  S[0] := Chr(N);
  Result := S;
end;

function GetProfileChar(App, Key: PChar; Default: Char): Char;
var
  Def: TProfileText;
  Text: array[0..1] of Char;
begin
  Def[0] := Default;
  Def[1] := #0;
  Text[0] := #0;
  QueryProfileText(App, Key, @Def, @Text, SizeOf(Text));
  Result := Text[0];
end;

function GetProfileInt(App, Key: PChar; Default: Integer): Integer;
begin
  Result := Integer(QueryProfileInt(App, Key, Default));
end;

procedure SetDateFormats(Order: Integer);
begin
  case Order of
    0: begin
      ShortDateFormat := 'mm/dd/yyyy';
      LongDateFormat := 'dddd, mmmm d. yyyy';
    end;
    1: begin
      ShortDateFormat := 'dd/mm/yyyy';
      LongDateFormat := 'dddd, d. mmmm yyyy';
    end;
    2: begin
      ShortDateFormat := 'yyyy/mm/dd';
      LongDateFormat := 'dddd, yyyy mmmm d.';
    end;
  end;
end;

procedure SetCurrencyFormats(Layout: Integer);
begin
  CurrencyFormat := Byte(Layout);
  case Layout of
    0: NegCurrFormat := 1;
    1: NegCurrFormat := 5;
    2: NegCurrFormat := 9;
    3: NegCurrFormat := 8;
  end;
end;

procedure SetTimeFormats(LeadingZero, Clock: Integer);
begin
  case LeadingZero of
    0: begin
      ShortTimeFormat := 'h:mm';
      LongTimeFormat := 'h:mm:ss';
    end;
    1: begin
      ShortTimeFormat := 'hh:mm';
      LongTimeFormat := 'hh:mm:ss';
    end;
  end;
  TwelveHourClock := Clock = 0;
  if TwelveHourClock then begin
    ShortTimeFormat := ShortTimeFormat + ' ampm';
    LongTimeFormat := LongTimeFormat + ' ampm';
  end;
end;

procedure LoadNames;
var
  I: LongInt;
begin
  for I := 1 to 12 do begin
    ShortMonthNames[I] := LoadNLSStr(MsgShortMonth + I - 1);
    LongMonthNames[I] := LoadNLSStr(MsgLongMonth + I - 1);
  end;
  for I := 1 to 7 do begin
    ShortDayNames[I] := LoadNLSStr(MsgShortDay + I - 1);
    LongDayNames[I] := LoadNLSStr(MsgLongDay + I - 1);
  end;
end;

procedure GetFormatSettings;
const
  App = 'PM_National';
begin
  TimeAMString := GetProfileStr(App, 's1159', 'am');
  TimePMString := GetProfileStr(App, 's2359', 'pm');
  CurrencyString := GetProfileStr(App, 'sCurrency', '$');
  ThousandSeparator := GetProfileChar(App, 'sThousand', ',');
  DecimalSeparator := GetProfileChar(App, 'sDecimal', '.');
  DateSeparator := GetProfileChar(App, 'sDate', '/');
  TimeSeparator := GetProfileChar(App, 'sTime', ':');
  ListSeparator := GetProfileChar(App, 'sList', ';');
  DateOrder := Byte(GetProfileInt(App, 'iDate', 0));
  SetDateFormats(GetProfileInt(App, 'iDate', 0));
  SetCurrencyFormats(GetProfileInt(App, 'iCurrency', 0));
  CurrencyDecimals := Byte(GetProfileInt(App, 'iDigits', 2));
  SetTimeFormats(GetProfileInt(App, 'iLzero', 0), GetProfileInt(App, 'iTime', 0));
  LoadNames;
end;

initialization
  EmptyStr := '';
  NullStr := @EmptyStr;
  SetNLSTable(DefaultTableName);
  GetFormatSettings;
end.
