{ EXPECT
  compile: fail
  diag: Fatal Error at [8,5] in MISSING_ENDIF.PAS  "Illegal compiler directive (Missing $ENDIF)"
}
PROGRAM Cond;
{$IFDEF TORVA}
BEGIN
END.
