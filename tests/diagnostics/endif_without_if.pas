{ EXPECT
  compile: fail
  diag: Fatal Error at [6,8] in ENDIF_WITHOUT_IF.PAS  "Illegal compiler directive (Missing $IFDEF, $IFNDEF, $IFOPT or $IFNOPT)"
}
PROGRAM Stray;
{$ENDIF}
BEGIN
END.
