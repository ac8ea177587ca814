{ EXPECT
  output: xyxy
  output: xy1+lit+xy
  output: 3 xy
}
{ An open-array constructor of AnsiStrings in the main body, where the
  frame's bytes are whatever the stack held: each element starts empty
  before its string is stored. }
PROGRAM MixedOpenAnsiCtor;
{$IFDEF FPC} {$MODE DELPHI} {$H+} {$ENDIF}
VAR A: AnsiString;
FUNCTION Join(CONST S: ARRAY OF AnsiString): AnsiString;
VAR K: Integer; R: AnsiString;
BEGIN
  R := '';
  FOR K := 0 TO High(S) DO BEGIN
    IF (K > 0) AND (High(S) > 1) THEN R := R + '+';
    R := R + S[K];
  END;
  Join := R;
END;
FUNCTION Count(CONST S: ARRAY OF AnsiString): Integer; BEGIN Count := High(S) + 1; END;
BEGIN
  A := 'x'; A := A + 'y';
  WriteLn(Join([A, A]));
  WriteLn(Join([A + '1', 'lit', A]));
  WriteLn(Count(['', A, '']), ' ', A);
END.
