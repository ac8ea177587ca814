{ EXPECT
  profile: national_odd.ini
  os2only: the national settings of Win32 are the defaults
  output: 5 [] []
  output: 9 0 [ ampm] [ ampm] True
  output: [] [1]
}
{ Settings outside their tables leave the formats as they were (empty at
  the first reading), and a currency layout outside the table gives the
  number alone. }
PROGRAM NationalOdd;
USES SysUtils;
BEGIN
  WriteLn(DateOrder, ' [', ShortDateFormat, '] [', LongDateFormat, ']');
  WriteLn(CurrencyFormat, ' ', NegCurrFormat, ' [', ShortTimeFormat, '] [', LongTimeFormat, '] ', TwelveHourClock);
  WriteLn('[', DateToStr(730120.0), '] [', FloatToTextFmt(1.0, 4, 0, 0), ']');
END.
