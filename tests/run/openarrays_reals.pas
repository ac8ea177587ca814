{ EXPECT
  output:  real 1.500 real 2.250 real 0.500 real 4.500 ptr
  output: 6.75 2.25
}
{ Reals in open arrays: an ARRAY OF CONST element of a real constant,
  Double, Single or real expression is code 3 with the address of an
  Extended; an open array of Double from a constructor. }
PROGRAM OA3;
TYPE PExt = ^Extended;
VAR D: Double; S: Single; V: Variant; P: PChar;
PROCEDURE Describe(CONST Args: ARRAY OF CONST);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(Args) DO
    CASE Args[K].VType OF
      3: Write(' real ', PExt(Args[K].VExtended)^:0:3);
      5: Write(' ptr');
      6: Write(' pchar ', Args[K].VPChar[0]);
    ELSE Write(' type ', Args[K].VType);
    END;
  WriteLn;
END;
FUNCTION Sum(CONST X: ARRAY OF Double): Double;
VAR K: Integer; R: Double;
BEGIN
  R := 0;
  FOR K := 0 TO High(X) DO R := R + X[K];
  Sum := R;
END;
BEGIN
  D := 2.25; S := 0.5;
  Describe([1.5, D, S, D * 2, V]);
  WriteLn(Sum([1.5, D, 3.0]):0:2, ' ', Sum([D]):0:2);
END.
