{ EXPECT
  output: byte up 6 last 255
  output: byte down 6
  output: shortint up 8
  output: shortint down 5
  output: word up 6
  output: char up 6
  output: char down 3
  output: empty for 0
  output: while continue 30
  output: repeat break 6 21
  output: case zero
  output: case one or two
  output: case one or two
  output: case range 3
  output: case range 4
  output: case range 5
  output: case else 6
  output: second half
  output: goto 5
  output: with 25
}
{ Every loop form, FOR at the bounds of Byte, ShortInt, Word and Char,
  BREAK and CONTINUE, CASE, GOTO and WITH. }
PROGRAM Loops;
LABEL Again, Done;
TYPE
  TPoint = RECORD X, Y: Integer; END;
VAR
  B: Byte; SI: ShortInt; W: Word; C: Char;
  I, N, Sum, Last: LongInt;
  P: TPoint;
BEGIN
  { The control variable is undefined after the loop (the step past 255 wraps),
    so the last value is taken inside the body. }
  N := 0; FOR B := 250 TO 255 DO BEGIN Inc(N); Last := B; END;
  WriteLn('byte up ', N, ' last ', Last);
  N := 0; FOR B := 5 DOWNTO 0 DO Inc(N); WriteLn('byte down ', N);
  N := 0; FOR SI := 120 TO 127 DO Inc(N); WriteLn('shortint up ', N);
  N := 0; FOR SI := -124 DOWNTO -128 DO Inc(N); WriteLn('shortint down ', N);
  N := 0; FOR W := 65530 TO 65535 DO Inc(N); WriteLn('word up ', N);
  N := 0; FOR C := #250 TO #255 DO Inc(N); WriteLn('char up ', N);
  N := 0; FOR C := 'c' DOWNTO 'a' DO Inc(N); WriteLn('char down ', N);
  N := 0; FOR I := 1 TO 0 DO Inc(N); WriteLn('empty for ', N);
  Sum := 0; I := 0;
  WHILE I < 10 DO BEGIN Inc(I); IF Odd(I) THEN Continue; Sum := Sum + I; END;
  WriteLn('while continue ', Sum);
  Sum := 0; I := 0;
  REPEAT Inc(I); Sum := Sum + I; IF Sum > 20 THEN Break; UNTIL I = 100;
  WriteLn('repeat break ', I, ' ', Sum);
  FOR I := 0 TO 6 DO
    CASE I OF
      0: WriteLn('case zero');
      1, 2: WriteLn('case one or two');
      3..5: WriteLn('case range ', I);
    ELSE
      WriteLn('case else ', I);
    END;
  C := 'q';
  CASE C OF
    'a'..'m': WriteLn('first half');
    'n'..'z': WriteLn('second half');
  END;
  I := 0;
Again:
  Inc(I);
  IF I < 5 THEN GOTO Again;
  WriteLn('goto ', I);
  GOTO Done;
  WriteLn('skipped');
Done:
  WITH P DO BEGIN X := 3; Y := 4; END;
  WITH P DO WriteLn('with ', X * X + Y * Y);
END.
