{ EXPECT
  profile: national.ini
  os2only: the national settings of Win32 are the defaults
  output: [vorm.] [nachm.] [Deutsch] [0] [,] [.] [.] [,]
  output: 1 [dd/mm/yyyy] [dddd, d. mmmm yyyy]
  output: 3 8 3 [hh:mm] [hh:mm:ss] False
  output: 04.07.2023 21.05.00 Tuesday, 4. July 2023
  output: [1234567,500 Deutsch] [-5,000 Deutsch] [1234567,89] [2,5]
  output: [1.234.567,500 Deutsch]
  output: 05.12.1996 22.30.00
  output: changed in the program: [15:30] [$1.50]
}
{ The national settings read from the user profile that os2run is given:
  date order 1, 24-hour clock with leading zeros, currency layout 3, a
  currency text cut to 7 characters, an empty thousands separator (the
  zero character, which groups nothing), other separators; a program's
  own changes stay. }
PROGRAM NationalProfile;
USES SysUtils;
VAR
  V: TDateTime;
BEGIN
  WriteLn('[', TimeAMString, '] [', TimePMString, '] [', CurrencyString, '] [', Ord(ThousandSeparator), '] [',
    DecimalSeparator, '] [', DateSeparator, '] [', TimeSeparator, '] [', ListSeparator, ']');
  WriteLn(DateOrder, ' [', ShortDateFormat, '] [', LongDateFormat, ']');
  WriteLn(CurrencyFormat, ' ', NegCurrFormat, ' ', CurrencyDecimals, ' [', ShortTimeFormat, '] [', LongTimeFormat,
    '] ', TwelveHourClock);
  V := EncodeDate(2023, 7, 4) + EncodeTime(21, 5, 0, 0);
  WriteLn(DateToStr(V), ' ', TimeToStr(V), ' ', FormatDateTime('dddddd', V));
  WriteLn('[', FloatToTextFmt(1234567.5, 4, 0, -1), '] [', FloatToTextFmt(-5.0, 4, 0, -1), '] [',
    FloatToTextFmt(1234567.891, 3, 0, 2), '] [', FloatToStr(StrToFloat('2,5')), ']');
  ThousandSeparator := '.';
  WriteLn('[', FloatToTextFmt(1234567.5, 4, 0, -1), ']');
  V := StrToDateTime('5.12.96 22.30');
  WriteLn(DateToStr(V), ' ', TimeToStr(V));
  ShortTimeFormat := 'h:mm';
  TimeSeparator := ':';
  DecimalSeparator := '.';
  CurrencyString := '$';
  CurrencyFormat := 0;
  CurrencyDecimals := 2;
  WriteLn('changed in the program: [', FormatDateTime('t', EncodeTime(15, 30, 0, 0)), '] [',
    FloatToTextFmt(1.5, 4, 0, -1), ']');
END.
