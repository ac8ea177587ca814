{ EXPECT
  output: 693595 1/1/1 2
  output: 1178595 1328/11/20 7
  output: 1663595 2656/10/9 5
  output: 2148595 3984/8/28 3
  output: 2633595 5312/7/17 1
  output: 3118595 6640/6/5 6
  output: 3603595 7968/4/24 4
  output: 4088595 9296/3/12 2
  output: 37651 days, 0 round trips wrong, hash 2521402719
  output: day 0: 0/12/31; 1/1/2000: 730120 7
  output: date 9999/12/31 = 3652059
  output: date 2000/2/29 = 730179
  output: date 2004/2/29 = 731640
  output: ! Illegal argument '10000/1/1' for date encoding
  output: ! Illegal argument '2001/2/29' for date encoding
  output: ! Illegal argument '1900/2/29' for date encoding
  output: ! Illegal argument '2001/2/31' for date encoding
  output: ! Illegal argument '2001/4/31' for date encoding
  output: ! Illegal argument '2001/13/1' for date encoding
  output: ! Illegal argument '2001/0/1' for date encoding
  output: ! Illegal argument '2001/1/0' for date encoding
  output: ! Illegal argument '0/1/1' for date encoding
  output: time 23:59:59
  output: ! Illegal argument '24:0:0.0' for time encoding
  output: ! Illegal argument '0:60:0.0' for time encoding
  output: ! Illegal argument '0:0:60.0' for time encoding
  output: ! Illegal argument '0:0:0.1000' for time encoding
  output: 0 times decode otherwise
  output: d [4]
  output: dd [04]
  output: ddd [Tue]
  output: dddd [Tuesday]
  output: ddddd [07/04/2023]
  output: dddddd [Tuesday, July 4. 2023]
  output: ddddddd [Tuesday, July 4. 20234]
  output: m [7]
  output: mm [07]
  output: mmm [Jul]
  output: mmmm [July]
  output: mmmmm [July7]
  output: y [23]
  output: yy [23]
  output: yyy [2023]
  output: yyyy [2023]
  output: yyyyy [202323]
  output: h [9]
  output: hh [09]
  output: hhh [099]
  output: n [5]
  output: nn [05]
  output: s [7]
  output: ss [07]
  output: t [9:05 am]
  output: tt [9:05:07 am]
  output: c [07/04/2023 9:05:07 am]
  output: h:m [9:5]
  output: h "at" m [9 at 5]
  output: h m [9 5]
  output: hh:mm:ss d mmm [09:05:07 4 Jul]
  output: "at" h [at 9]
  output: 'quoted' h [quoted 9]
  output: "open [open]
  output: Axis [Axi7]
  output: yyyy-mm-dd hh:nn [2000-01-01 18:00]
  output: h:mm ampm [6:00 pm]
  output: hh:mm a/p [06:00 a]
  output: h:mm A/P [6:00 P]
  output: h am/pm [6 pm]
  output: h AM/PM [6 AM]
  output: h:mm ampm [12:00 pm]
  output: h:mm ampm [12:30 am]
  output: hh ampm hh ampm [06 pm 06 pm]
  output: ampm h [pm 18]
  output: d mmm [1 Jan]
  output: dddd [Saturday]
  output:  [01/01/2000]
  output:  [07/04/2023 9:05:07 am]
  output: mm/dd/yy [07/04/23]
  output: 07/04/2023 | 9:05:07 am | 01/01/2000 12:00:00 am
  output: c [07-04-2023 09 TT C DDDDD]
  output: mm/dd hh:nn [07-04 09.05]
  output: [12/5/96] 1996-12-05 True
  output: ! '12/5' is not a legal date
  output: ! '12 / 5/96' is not a legal date
  output: [ 7/04/2023] 2023-07-04 True
  output: [2/29/2000] 2000-02-29 True
  output: ! '2/29/1900' is not a legal date
  output: ! '2/30/2000' is not a legal date
  output: [1/1/0] 1900-01-01 True
  output: ! '12/5/67532' is not a legal date
  output: ! '13/1/2000' is not a legal date
  output: no year: the current one True
  output: [5/12/96] 1996-12-05 True
  output: [1996/12/5] 1996-12-05 True
  output: YMD without year: 12/5 True
  output: ! '1/2/3' is not a legal date
  output: [10:30] 10:30:00 0
  output: [10:30 PM] 22:30:00 0
  output: [12:15 am] 00:15:00 0
  output: [12:00 pm] 12:00:00 0
  output: [10:30x] 10:30:00 0
  output: [7:05:09] 07:05:09 0
  output: [11:59:59P] 23:59:59 0
  output: ! '25:00' is not a legal time
  output: ! '10:30:' is not a legal time
  output: ! '10' is not a legal time
  output: [12/5/96 10:30] 1996-12-05 10:30:00
  output: [12/5/96 xx] 1996-12-05 00:00:00
  output: ! 'x' is not a legal date/time
  output: round trips True True True
  output: now True True True
  output: DivMod 14 2
}
{ Date and time: EncodeDate, DecodeDate and DayOfWeek on every 97th day
  from 1/1/1 to 31/12/9999 (the samples and the hash are Free Pascal's,
  whose days count from 30/12/1899); dates that do not exist; times;
  FormatDateTime with every pattern letter, nesting and the twelve-hour
  clock; StrToDate, StrToTime and StrToDateTime with round trips, the
  date orders and their failures. }
PROGRAM Dates;
USES SysUtils;
VAR
  D, Last: LongInt;
  Y, M, Dd, W, H, Mi, S, MS: Word;
  Hash, Bad, N: LongWord;
  V, Sample: TDateTime;

PROCEDURE TryDate(Year, Month, Day: Word);
BEGIN
  TRY
    V := EncodeDate(Year, Month, Day);
    WriteLn('date ', Year, '/', Month, '/', Day, ' = ', V:0:0);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

PROCEDURE TryTime(Hour, Min, Sec, MSec: Word);
BEGIN
  TRY
    V := EncodeTime(Hour, Min, Sec, MSec);
    WriteLn('time ', FormatDateTime('hh:nn:ss', V));
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

PROCEDURE Fmt(const F: String; const Value: TDateTime);
BEGIN
  WriteLn(F, ' [', FormatDateTime(F, Value), ']');
END;

PROCEDURE ReadDate(const T: String);
BEGIN
  TRY
    V := StrToDate(T);
    WriteLn('[', T, '] ', FormatDateTime('yyyy-mm-dd', V), ' ', Frac(V) = 0);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

PROCEDURE ReadTime(const T: String);
BEGIN
  TRY
    V := StrToTime(T);
    WriteLn('[', T, '] ', FormatDateTime('hh:nn:ss', V), ' ', Trunc(V));
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

PROCEDURE ReadDateTime(const T: String);
BEGIN
  TRY
    V := StrToDateTime(T);
    WriteLn('[', T, '] ', FormatDateTime('yyyy-mm-dd hh:nn:ss', V));
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

BEGIN
  Hash := 0;
  Bad := 0;
  N := 0;
  D := 1;
  Last := 3652059;
  WHILE D <= Last DO BEGIN
    DecodeDate(D, Y, M, Dd);
    W := DayOfWeek(D);
    IF Trunc(EncodeDate(Y, M, Dd)) <> D THEN Inc(Bad);
    Hash := (Hash XOR (LongWord(Y) * 10000 + LongWord(M) * 100 + Dd)) * 16777619 + W;
    Inc(N);
    IF N MOD 5000 = 1 THEN WriteLn(D + 693594, ' ', Y, '/', M, '/', Dd, ' ', W);
    D := D + 97;
  END;
  WriteLn(N, ' days, ', Bad, ' round trips wrong, hash ', Hash);
  DecodeDate(0, Y, M, Dd);
  WriteLn('day 0: ', Y, '/', M, '/', Dd, '; 1/1/2000: ', EncodeDate(2000, 1, 1):0:0, ' ', DayOfWeek(730120));
  TryDate(9999, 12, 31); TryDate(2000, 2, 29); TryDate(2004, 2, 29);
  TryDate(10000, 1, 1); TryDate(2001, 2, 29); TryDate(1900, 2, 29); TryDate(2001, 2, 31);
  TryDate(2001, 4, 31); TryDate(2001, 13, 1); TryDate(2001, 0, 1); TryDate(2001, 1, 0); TryDate(0, 1, 1);
  TryTime(23, 59, 59, 999); TryTime(24, 0, 0, 0); TryTime(0, 60, 0, 0); TryTime(0, 0, 60, 0);
  TryTime(0, 0, 0, 1000);
  Bad := 0;
  FOR H := 0 TO 23 DO
    FOR Mi := 0 TO 59 DO
      FOR S := 0 TO 59 DO BEGIN
        DecodeTime(EncodeTime(H, Mi, S, (H * 7 + Mi * 13 + S) MOD 1000), Y, M, Dd, MS);
        IF (Y <> H) OR (M <> Mi) OR (Dd <> S) OR (MS <> (H * 7 + Mi * 13 + S) MOD 1000) THEN Inc(Bad);
      END;
  WriteLn(Bad, ' times decode otherwise');

  Sample := EncodeDate(2023, 7, 4) + EncodeTime(9, 5, 7, 123);
  Fmt('d', Sample); Fmt('dd', Sample); Fmt('ddd', Sample); Fmt('dddd', Sample);
  Fmt('ddddd', Sample); Fmt('dddddd', Sample); Fmt('ddddddd', Sample);
  Fmt('m', Sample); Fmt('mm', Sample); Fmt('mmm', Sample); Fmt('mmmm', Sample); Fmt('mmmmm', Sample);
  Fmt('y', Sample); Fmt('yy', Sample); Fmt('yyy', Sample); Fmt('yyyy', Sample); Fmt('yyyyy', Sample);
  Fmt('h', Sample); Fmt('hh', Sample); Fmt('hhh', Sample); Fmt('n', Sample); Fmt('nn', Sample);
  Fmt('s', Sample); Fmt('ss', Sample); Fmt('t', Sample); Fmt('tt', Sample); Fmt('c', Sample);
  Fmt('h:m', Sample); Fmt('h "at" m', Sample); Fmt('h m', Sample); Fmt('hh:mm:ss d mmm', Sample);
  Fmt('"at" h', Sample); Fmt('''quoted'' h', Sample); Fmt('"open', Sample); Fmt('Axis', Sample);
  Fmt('yyyy-mm-dd hh:nn', 730120.75); Fmt('h:mm ampm', 730120.75); Fmt('hh:mm a/p', 730120.25);
  Fmt('h:mm A/P', 730120.75); Fmt('h am/pm', 730120.75); Fmt('h AM/PM', 730120.25);
  Fmt('h:mm ampm', 730120.5); Fmt('h:mm ampm', EncodeTime(0, 30, 0, 0)); Fmt('hh ampm hh ampm', 730120.75);
  Fmt('ampm h', 730120.75); Fmt('d mmm', 730120.0); Fmt('dddd', 730120.0); Fmt('', 730120.0);
  Fmt('', Sample); Fmt('mm/dd/yy', Sample);
  WriteLn(DateToStr(Sample), ' | ', TimeToStr(Sample), ' | ', DateTimeToStr(730120.0));
  LongTimeFormat := 'hh tt c ddddd';
  DateSeparator := '-';
  TimeSeparator := '.';
  Fmt('c', Sample); Fmt('mm/dd hh:nn', Sample);
  DateSeparator := '/';
  TimeSeparator := ':';
  LongTimeFormat := 'h:mm:ss ampm';

  ReadDate('12/5/96'); ReadDate('12/5'); ReadDate('12 / 5/96'); ReadDate(' 7/04/2023');
  ReadDate('2/29/2000'); ReadDate('2/29/1900'); ReadDate('2/30/2000'); ReadDate('1/1/0');
  ReadDate('12/5/67532'); ReadDate('13/1/2000');
  V := StrToDate('12/5/');
  DecodeDate(V, Y, M, Dd);
  WriteLn('no year: the current one ', Y = CurrentYear);
  ShortDateFormat := 'dd/mm/yyyy';
  ReadDate('5/12/96');
  ShortDateFormat := 'yyyy/mm/dd';
  ReadDate('1996/12/5');
  V := StrToDate('12/5/');
  DecodeDate(V, Y, M, Dd);
  WriteLn('YMD without year: ', M, '/', Dd, ' ', Y = CurrentYear);
  ShortDateFormat := 'xx/yy';
  ReadDate('1/2/3');
  ShortDateFormat := 'mm/dd/yyyy';
  ReadTime('10:30'); ReadTime('10:30 PM'); ReadTime('12:15 am'); ReadTime('12:00 pm'); ReadTime('10:30x');
  ReadTime('7:05:09'); ReadTime('11:59:59P'); ReadTime('25:00'); ReadTime('10:30:'); ReadTime('10');
  ReadDateTime('12/5/96 10:30'); ReadDateTime('12/5/96 xx'); ReadDateTime('x');
  V := EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
  WriteLn('round trips ', StrToDate(DateToStr(V)) = Trunc(V), ' ', Round((StrToTime(TimeToStr(V)) - Frac(V)) * 86400000.0) = 0, ' ',
    StrToDateTime(DateTimeToStr(V)) = V);
  V := Now;
  WriteLn('now ', Trunc(V) = Date, ' ', CurrentYear >= 2024, ' ', Frac(Date) = 0);
  DivMod(100, 7, Hash, Bad);
  WriteLn('DivMod ', Hash, ' ', Bad);
END.
