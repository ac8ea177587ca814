{ EXPECT
  output: [am] [pm] [$] [,] [.] [/] [:] [;]
  output: 0 [mm/dd/yyyy] [dddd, mmmm d. yyyy]
  output: 0 1 2 [h:mm ampm] [h:mm:ss ampm] True
  output: Jan Dec January December Sun Sat Sunday Saturday
  output: 07/04/2023 9:05 pm Tuesday, July 4. 2023
}
{ The national settings without a user profile (and on Win32): the
  defaults, and the month and day names of the default message table. }
PROGRAM NationalDefaults;
USES SysUtils;
VAR
  V: TDateTime;
BEGIN
  WriteLn('[', TimeAMString, '] [', TimePMString, '] [', CurrencyString, '] [', ThousandSeparator, '] [',
    DecimalSeparator, '] [', DateSeparator, '] [', TimeSeparator, '] [', ListSeparator, ']');
  WriteLn(DateOrder, ' [', ShortDateFormat, '] [', LongDateFormat, ']');
  WriteLn(CurrencyFormat, ' ', NegCurrFormat, ' ', CurrencyDecimals, ' [', ShortTimeFormat, '] [', LongTimeFormat,
    '] ', TwelveHourClock);
  WriteLn(ShortMonthNames[1], ' ', ShortMonthNames[12], ' ', LongMonthNames[1], ' ', LongMonthNames[12], ' ',
    ShortDayNames[1], ' ', ShortDayNames[7], ' ', LongDayNames[1], ' ', LongDayNames[7]);
  V := EncodeDate(2023, 7, 4) + EncodeTime(21, 5, 0, 0);
  WriteLn(DateToStr(V), ' ', FormatDateTime('t', V), ' ', FormatDateTime('dddddd', V));
END.
