{ EXPECT
  args: ' one  two  ' '  three' xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
  output: count 4
  output: [one]
  output: [two]
  output: [three]
  output: long 255
  output: [] []
  output: own name
  os2only: the arguments reach the program joined by single blanks, without quotes
}
{ ParamCount and ParamStr: runs of blanks separate words, an argument
  longer than 255 characters is cut, ParamStr(0) is the program's file. }
PROGRAM Params;
VAR
  I: Integer;
  S: String;
BEGIN
  WriteLn('count ', ParamCount);
  FOR I := 1 TO 3 DO WriteLn('[', ParamStr(I), ']');
  WriteLn('long ', Length(ParamStr(4)));
  WriteLn('[', ParamStr(5), '] [', ParamStr(200), ']');
  S := ParamStr(0);
  FOR I := 1 TO Length(S) DO S[I] := UpCase(S[I]);
  IF (Length(S) > 10) AND (S[Length(S) - 9] = 'P') AND (S[Length(S) - 3] = '.') AND (S[Length(S)] = 'E') THEN
    WriteLn('own name')
  ELSE
    WriteLn('other name ', S);
END.
