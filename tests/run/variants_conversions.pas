{ EXPECT
  output: empty 0 False
  output: empty copy 0 0
  output: currency 1
  output: currency times 4 5
  output: comp 123456
  output: word real 65536
  output: longword 6 True True
  output: null int Access to invalid variant variable
  output: null bool Access to invalid variant variable
  output: null op Access to invalid variant variable
  output: null real Access to invalid variant variable
  output: unknown Access to invalid variant variable
  output: empty no error
}
{ Conversions of Variants: an empty one gives 0 and False, a Currency
  Variant holding 12500 is 1.25, a Comp one its integer, Word and
  LongWord values convert to reals unsigned; a null Variant, or one with
  an unknown type code, raises EVariantError in every conversion and
  operator. }
PROGRAM V3;
TYPE
  TRaw = RECORD
    VType: Word;
    Lo, Hi: LongInt;
    Pad: ARRAY[0..5] OF Byte;
  END;
VAR
  V, W: Variant;
  R: ^TRaw;
  I: LongInt;
  Lw: LongWord;
  Wd: Word;
  D: Double;
  Bo: Boolean;

PROCEDURE Check(CONST Name: String; K: Integer);
VAR X: LongInt; B: Boolean;
BEGIN
  TRY
    CASE K OF
      0: X := V;
      1: B := V;
      2: W := V + 1;
      3: D := V;
    END;
    WriteLn(Name, ' no error');
  EXCEPT
    ON E: EVariantError DO WriteLn(Name, ' ', E.GetMessage);
  END;
END;

BEGIN
  I := V; Bo := V; WriteLn('empty ', I, ' ', Bo);
  W := V; I := W; WriteLn('empty copy ', I, ' ', VarType(W));
  R := @V;
  R^.VType := 14; R^.Lo := 12500; R^.Hi := 0;
  I := V; WriteLn('currency ', I);
  W := 4; W := V * W; I := W; WriteLn('currency times 4 ', I);
  R^.VType := 13; R^.Lo := 123456; R^.Hi := 0;
  I := V; WriteLn('comp ', I);
  Wd := 65535; V := Wd; W := 0.5; W := V + W; I := W; WriteLn('word real ', I);
  Lw := 4294967295; V := Lw; D := V; W := D; WriteLn('longword ', VarType(W), ' ', W > 4294967294.5, ' ', W < 4294967295.5);
  R^.VType := 1;
  Check('null int', 0);
  Check('null bool', 1);
  Check('null op', 2);
  Check('null real', 3);
  R^.VType := 77;
  Check('unknown', 0);
  R^.VType := 0;
  Check('empty', 3);
END.
