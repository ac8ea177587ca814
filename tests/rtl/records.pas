{ EXPECT
  output: grid copy 2 0 -19 23 sum 30
  output: negative bounds -15 -3 -5 -1
  output: record copy cell changed 21 3
  output: set in record
  output: cube aBcD
  output: sizes 60 5
}
{ Records and arrays: multi-dimensional arrays, negative bounds, whole
  copies, arrays of records and records holding arrays. }
PROGRAM Records;
TYPE
  TCell = RECORD Key: Integer; Name: String[8]; Flags: SET OF 0..7; END;
  TGrid = ARRAY[-2..2, 1..3] OF LongInt;
  TBox = RECORD Cells: ARRAY[1..3] OF TCell; Count: Byte; END;
VAR
  G, H: TGrid;
  I, J: Integer;
  Box, Copy2: TBox;
  Cube: ARRAY[0..1, 0..1, 0..1] OF Char;
  Sum: LongInt;
  Neg: ARRAY[-5..-1] OF ShortInt;
BEGIN
  FOR I := -2 TO 2 DO
    FOR J := 1 TO 3 DO G[I, J] := I * 10 + J;
  H := G;
  G[0, 2] := 0;
  Sum := 0;
  FOR I := -2 TO 2 DO
    FOR J := 1 TO 3 DO Sum := Sum + H[I, J];
  WriteLn('grid copy ', H[0, 2], ' ', G[0, 2], ' ', H[-2, 1], ' ', H[2, 3], ' sum ', Sum);
  FOR I := -5 TO -1 DO Neg[I] := I * 3;
  WriteLn('negative bounds ', Neg[-5], ' ', Neg[-1], ' ', Low(Neg), ' ', High(Neg));
  FOR I := 1 TO 3 DO BEGIN
    Box.Cells[I].Key := I * 7;
    Box.Cells[I].Name := 'cell';
    Box.Cells[I].Flags := [I, I + 1];
  END;
  Box.Count := 3;
  Copy2 := Box;
  Box.Cells[2].Name := 'changed';
  WriteLn('record copy ', Copy2.Cells[2].Name, ' ', Box.Cells[2].Name, ' ', Copy2.Cells[3].Key, ' ', Copy2.Count);
  IF 3 IN Copy2.Cells[2].Flags THEN WriteLn('set in record');
  FOR I := 0 TO 1 DO
    FOR J := 0 TO 1 DO BEGIN
      Cube[I, J, 0] := Chr(Ord('a') + I * 2 + J);
      Cube[I, J, 1] := UpCase(Cube[I, J, 0]);
    END;
  WriteLn('cube ', Cube[0, 0, 0], Cube[0, 1, 1], Cube[1, 0, 0], Cube[1, 1, 1]);
  WriteLn('sizes ', SizeOf(TGrid), ' ', SizeOf(Neg));
END.
