{ EXPECT
  output: 67.500
  output: 2.50 5.00 6.00 6
  output: 7.50
  output: 3.5000 0.75
  output: lt
}
{ Reals in arrays (scaled and multiplied indexes), record fields, records
  behind pointers and arrays of records; the text is Free Pascal's. }
PROGRAM RealsRecords;
TYPE TRec = RECORD N: LongInt; X: Double; E: Extended; S: Single; END;
VAR A: ARRAY[1..5] OF Double; B: ARRAY[0..3] OF Extended; R: TRec; P: ^TRec; I: LongInt; Sum: Extended;
  RA: ARRAY[1..3] OF TRec;
BEGIN
  FOR I := 1 TO 5 DO A[I] := I * 1.5;
  FOR I := 0 TO 3 DO B[I] := A[I + 1] * A[5 - I];
  Sum := 0; FOR I := 0 TO 3 DO Sum := Sum + B[I]; WriteLn(Sum:0:3);
  R.X := 2.5; R.E := R.X * 2; R.S := R.E + 1; R.N := Round(R.S); WriteLn(R.X:0:2, ' ', R.E:0:2, ' ', R.S:0:2, ' ', R.N);
  New(P); P^ := R; P^.X := P^.X + P^.E; WriteLn(P^.X:0:2); Dispose(P);
  FOR I := 1 TO 3 DO BEGIN RA[I].E := I / 4; RA[I].X := RA[I].E * I END;
  WriteLn(RA[1].X + RA[2].X + RA[3].X:0:4, ' ', RA[3].E:0:2);
  IF A[2] < A[3] THEN WriteLn('lt');
END.
