{ EXPECT
  output: rec 2.5 aab 7
  output: arr 1.25 x 3
  output: sum 10.75
  output: obj 0.75 name-1
  output: ctor failed: bad
  output: after ctor live 0
  output: handler 3.50 kept
  output: live 0
}
{ Variants and AnsiStrings as fields: records, arrays and class fields
  holding Variants of reals and strings, copied and compared; a
  constructor that raises after filling its AnsiString and Variant
  fields; an exception raised while Variant arithmetic temporaries are
  about; the string blocks all come back. }
PROGRAM MixedVariantsFields;
{$IFDEF FPC} {$MODE DELPHI} {$H+} USES SysUtils, Variants; {$ENDIF}
TYPE
  {$IFDEF FPC} SysException = Exception; {$ENDIF}
  EBad = CLASS(SysException)
  END;
  TPair = RECORD
    Key: Variant;
    Value: Variant;
    Note: AnsiString;
  END;
  THolder = CLASS
    Amount: Variant;
    Name: AnsiString;
    CONSTRUCTOR Make(N: Integer; Refuse: Boolean);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
VAR
  Base, Mid: LongInt;
  Pairs: ARRAY[1..3] OF TPair;
  P: TPair;
  H: THolder;
  V: Variant;
  S: AnsiString;
  X: Double;
  K: Integer;

FUNCTION Live: LongInt;
BEGIN
  {$IFDEF FPC} Live := 0; {$ELSE} Live := AnsiBlocksLive; {$ENDIF}
END;

CONSTRUCTOR THolder.Make(N: Integer; Refuse: Boolean);
VAR T: String;
BEGIN
  INHERITED Create;
  Str(N, T);
  Name := 'name-' + T;
  Amount := N * 0.75;
  IF Refuse THEN RAISE EBad.Create('bad');
END;

DESTRUCTOR THolder.Destroy;
BEGIN
  Name := '';
  Amount := 0;
  INHERITED Destroy;
END;

PROCEDURE Records;
BEGIN
  Pairs[1].Key := 2.5; Pairs[1].Value := 'aa'; Pairs[1].Note := 'x';
  Pairs[1].Value := Pairs[1].Value + 'b';
  Pairs[2] := Pairs[1];
  Pairs[2].Key := 7;
  P := Pairs[2];
  X := Pairs[1].Key;
  S := Pairs[1].Value;
  WriteLn('rec ', X:0:1, ' ', S, ' ', Integer(P.Key));
  Pairs[3].Key := Pairs[1].Key / 2;
  Pairs[3].Note := P.Note + '';
  Pairs[3].Value := 3;
  X := Pairs[3].Key;
  WriteLn('arr ', X:0:2, ' ', Pairs[3].Note, ' ', Integer(Pairs[3].Value));
  V := 0;
  FOR K := 1 TO 3 DO V := V + Pairs[K].Key;
  X := V;
  WriteLn('sum ', X:0:2);
END;

PROCEDURE Objects;
BEGIN
  H := THolder.Make(1, False);
  X := H.Amount;
  WriteLn('obj ', X:0:2, ' ', H.Name);
  H.Free;
  Mid := Live;
  TRY
    H := THolder.Make(2, True);
  EXCEPT
    ON E: EBad DO WriteLn('ctor failed: ', E.{$IFDEF FPC}Message{$ELSE}GetMessage{$ENDIF});
  END;
  WriteLn('after ctor live ', Live - Mid);
END;

PROCEDURE Temporaries;
VAR Keep: AnsiString; W: Variant;
BEGIN
  Keep := 'ke'; Keep := Keep + 'pt';
  W := 1.5;
  TRY
    W := W + 2;
    IF W > 3 THEN RAISE EBad.Create('big');
  EXCEPT
    ON EBad DO BEGIN X := W; WriteLn('handler ', X:0:2, ' ', Keep); END;
  END;
  Keep := ''; W := 0;
END;

BEGIN
  Base := Live;
  Records;
  Objects;
  Temporaries;
  FOR K := 1 TO 3 DO BEGIN Pairs[K].Key := 0; Pairs[K].Value := 0; Pairs[K].Note := ''; END;
  P.Key := 0; P.Value := 0; P.Note := '';
  V := 0; S := '';
  WriteLn('live ', Live - Base);
END.
