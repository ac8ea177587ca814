{ EXPECT
  output: 7
}
{ A method copies one field of Self into another. }
PROGRAM FieldCopy;
TYPE
  TA = CLASS
    A, B: LongInt;
    PROCEDURE Copy;
  END;
PROCEDURE TA.Copy;
BEGIN
  A := B;
END;
VAR
  X: TA;
BEGIN
  X := TA.Create;
  X.B := 7;
  X.Copy;
  WriteLn(X.A);
END.
