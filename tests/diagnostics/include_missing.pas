{ EXPECT
  compile: fail
  diag: Fatal Error at [6,16] in INCLUDE_MISSING.PAS  "Source file not found (NOWHERE.INC)"
}
PROGRAM IncMissing;
{$I NOWHERE.INC}
BEGIN
END.
