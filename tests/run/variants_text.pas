{ EXPECT
  output: 123 3 1234567 7
  output: False Fal
  output: x 1
}
{ A Variant's text goes into a short string cut to the target's length,
  never beyond it. }
PROGRAM V5;
VAR
  V: Variant;
  S3: String[3];
  S: String;
  Guard: LongInt;
BEGIN
  Guard := 7;
  V := 1234567;
  S3 := V;
  S := V;
  WriteLn(S3, ' ', Length(S3), ' ', S, ' ', Guard);
  V := False; S := V; S3 := V;
  WriteLn(S, ' ', S3);
  V := 'x'; S := V;
  WriteLn(S, ' ', Length(S));
END.
