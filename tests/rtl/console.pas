{ EXPECT
  output: [   5][-12   ][  -12]
  output: [   ab][ab][x]
  output: [  c][True][ False]
  output: [4000000000][-2147483648][65535][255]
  output: [ok:  7]
  output: [yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy]
}
{ Console output with field widths for every item kind, through the
  console routines and through the standard output Text variable; a width
  that would pass 255 characters is cut. }
PROGRAM Console;
VAR
  B: Byte; W: Word; LW: LongWord; L: LongInt; I: Integer;
  Long: String;
BEGIN
  I := -12;
  WriteLn('[', 5:4, '][', I, '   ][', I:5, ']');
  WriteLn('[', 'ab':5, '][', 'ab':1, '][', 'x':0, ']');
  WriteLn('[', 'c':3, '][', True, '][', False:6, ']');
  LW := 4000000000; L := -2147483647 - 1; W := 65535; B := 255;
  WriteLn('[', LW, '][', L, '][', W, '][', B, ']');
  Write(Output, '[ok:', 7:3);
  WriteLn(Output, ']');
  Long := '';
  WHILE Length(Long) < 200 DO Long := Long + 'y';
  WriteLn('[', Long:100, ']');
END.
