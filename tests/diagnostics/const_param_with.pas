{ EXPECT
  compile: fail
  diag: Fatal Error at [12,14] in CONST_PARAM_WITH.PAS  "Illegal assignment to constant parameter (A)"
}
{ A CONST record parameter stays unchanged inside WITH too. }
PROGRAM ConstParamWith;
TYPE
  TR = RECORD N: LongInt END;

PROCEDURE P(CONST A: TR);
BEGIN
  WITH A DO N := 5;
END;

BEGIN
END.
