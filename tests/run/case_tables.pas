{ EXPECT
  output: mixed GGAAAAABCCCDDDDDDEGGGGGGGGGEGGGGGGGGGEGGGGGGGGGEEEEEEEEEEGGGGGGGGGGGFGG
  output: byte -B----------------AAAAAAAAAAAAAAAAAAAAA------------------------------------------------------AAAAAAAAAAAAA---------------
  output: tables 0 mismatches
}
{ CASE statements whose labels make jump tables, more than one table in
  one statement, kept ranges and single values between them: every
  value lands on its arm (a table slot without an arm on the ELSE part),
  checked against the same decision written as IF chains. }
PROGRAM CaseTables;
VAR
  N, Bad: LongInt;
  X: Byte;
  W: Word;
  S: ShortInt;

FUNCTION Mixed(N: LongInt): Char;
BEGIN
  CASE N OF
    -1000..-1: Mixed := 'A';
    0: Mixed := 'B';
    1, 2, 3: Mixed := 'C';
    4..9: Mixed := 'D';
    10, 20, 30, 40..49: Mixed := 'E';
    100000: Mixed := 'F';
  ELSE
    Mixed := 'G';
  END;
END;

FUNCTION OfByte(X: Byte): Char;
BEGIN
  OfByte := '-';
  CASE X OF
    18..38, 93..105: OfByte := 'A';
    1: OfByte := 'B';
  END;
END;

{ Two dense clusters and a wide range on a Word selector. }
FUNCTION OfWord(W: Word): Integer;
BEGIN
  CASE W OF
    0..5, 7: OfWord := 1;
    300, 301, 302, 304, 305: OfWord := 2;
    1000..60000: OfWord := 3;
    65535: OfWord := 4;
  ELSE
    OfWord := 0;
  END;
END;

FUNCTION WordModel(W: Word): Integer;
BEGIN
  IF (W <= 5) OR (W = 7) THEN WordModel := 1
  ELSE IF (W >= 300) AND (W <= 305) AND (W <> 303) THEN WordModel := 2
  ELSE IF (W >= 1000) AND (W <= 60000) THEN WordModel := 3
  ELSE IF W = 65535 THEN WordModel := 4
  ELSE WordModel := 0;
END;

FUNCTION OfShort(S: ShortInt): Integer;
BEGIN
  CASE S OF
    -128..-120: OfShort := 1;
    -10, -9, -8, -6: OfShort := 2;
    0..3, 5: OfShort := 3;
    120..127: OfShort := 4;
  ELSE
    OfShort := 0;
  END;
END;

FUNCTION ShortModel(S: ShortInt): Integer;
BEGIN
  IF S <= -120 THEN ShortModel := 1
  ELSE IF (S >= -10) AND (S <= -6) AND (S <> -7) THEN ShortModel := 2
  ELSE IF ((S >= 0) AND (S <= 3)) OR (S = 5) THEN ShortModel := 3
  ELSE IF S >= 120 THEN ShortModel := 4
  ELSE ShortModel := 0;
END;

BEGIN
  Write('mixed ');
  FOR N := -1002 TO -998 DO Write(Mixed(N));
  FOR N := -2 TO 59 DO Write(Mixed(N));
  FOR N := 99999 TO 100002 DO Write(Mixed(N));
  WriteLn;
  Write('byte ');
  FOR X := 0 TO 120 DO Write(OfByte(X));
  WriteLn;
  Bad := 0;
  FOR N := 0 TO 65535 DO
  BEGIN
    W := N;
    IF OfWord(W) <> WordModel(W) THEN Inc(Bad);
  END;
  FOR N := -128 TO 127 DO
  BEGIN
    S := N;
    IF OfShort(S) <> ShortModel(S) THEN Inc(Bad);
  END;
  WriteLn('tables ', Bad, ' mismatches');
END.
