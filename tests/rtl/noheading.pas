{ EXPECT
  output: 1 2 3 done
}
{ A program without a PROGRAM heading. }
VAR
  I: Integer;
BEGIN
  FOR I := 1 TO 3 DO Write(I, ' ');
  WriteLn('done');
END.
