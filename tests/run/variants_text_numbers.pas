{ EXPECT
  output: 1.5 times 4 6 7
  output: exponent 250
  output: negative -1
  output: small 1
  output: 0.0 False
  output: 0.01 True
  output: text plus real 29
  output: text slash 7
  output: int of 1.5 Invalid numeric format
  output: real of 1.5x Invalid numeric format
  output: real of .. Invalid numeric format
  output: real of 1e Invalid numeric format
  output: bool of yes Invalid boolean format
}
{ Text in Variants read as reals: decimals and exponents, '0.0' is
  False and '0.01' True, text that is no integer makes + - * real, / of
  texts is real; '1.5' is no integer and bad text raises "Invalid
  numeric format" or "Invalid boolean format". }
PROGRAM V10;
VAR
  V, W, X: Variant;
  I: LongInt;
  D: Double;
  Bo: Boolean;

PROCEDURE Check(CONST Name: String; K: Integer);
VAR N: LongInt; B: Boolean; R: Extended;
BEGIN
  TRY
    CASE K OF
      0: N := V;
      1: B := V;
      2: R := V;
    END;
    WriteLn(Name, ' no error');
  EXCEPT
    ON E: EVariantError DO WriteLn(Name, ' ', E.GetMessage);
  END;
END;

BEGIN
  V := '1.5'; D := V; W := D; W := W * 4; I := W; WriteLn('1.5 times 4 ', I, ' ', VarType(W));
  V := '2.5e2'; D := V; W := D; I := W; WriteLn('exponent ', I);
  V := '-0.125'; W := 8; X := V * W; I := X; WriteLn('negative ', I);
  V := '1E-3'; W := 1000; X := V * W; I := X; WriteLn('small ', I);
  V := '0.0'; Bo := V; WriteLn('0.0 ', Bo);
  V := '0.01'; Bo := V; WriteLn('0.01 ', Bo);
  V := '12'; W := 2.5; X := V + W; W := 2; X := X * W; I := X; WriteLn('text plus real ', I);
  V := '70'; W := '20'; X := V / W; W := 2; X := X * W; I := X; WriteLn('text slash ', I);
  V := '1.5'; Check('int of 1.5', 0);
  V := '1.5x'; Check('real of 1.5x', 2);
  V := '..'; Check('real of ..', 2);
  V := '1e'; Check('real of 1e', 2);
  V := 'yes'; Check('bool of yes', 1);
END.
