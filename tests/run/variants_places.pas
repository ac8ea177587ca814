{ EXPECT
  output: twice 42 21
  output: bump 22
  output: local 15
  output: array 100 400 300
  output: record 9 True
  output: result 800 4
  output: big
}
{ Variants as value and VAR parameters, function results, locals,
  array elements and record fields. }
PROGRAM V4;
TYPE
  TPair = RECORD
    Key: Integer;
    Value: Variant;
  END;
VAR
  A: ARRAY[1..3] OF Variant;
  P: TPair;
  V: Variant;
  I: Integer;

FUNCTION Twice(X: Variant): Variant;
BEGIN
  X := X + X;
  Twice := X;
END;

PROCEDURE Bump(VAR X: Variant);
BEGIN
  X := X + 1;
END;

FUNCTION Local(N: Integer): LongInt;
VAR T: Variant; R: LongInt;
BEGIN
  T := N;
  T := T * 3;
  R := T;
  Local := R;
END;

BEGIN
  V := 21;
  WriteLn('twice ', Twice(V), ' ', V);
  Bump(V);
  WriteLn('bump ', V);
  WriteLn('local ', Local(5));
  FOR I := 1 TO 3 DO A[I] := I * 100;
  A[2] := A[1] + A[3];
  WriteLn('array ', A[1], ' ', A[2], ' ', A[3]);
  P.Key := 9;
  P.Value := True;
  WriteLn('record ', P.Key, ' ', P.Value);
  V := Twice(A[2]);
  WriteLn('result ', V, ' ', VarType(V));
  IF V > 500 THEN WriteLn('big') ELSE WriteLn('small');
END.
