{ EXPECT
  compile: fail
  diag: Fatal Error at [15,12] in CLASS_METHOD_FIELD.PAS  "Invalid variable reference (F)"
}
{ A class method has no instance: its fields are out of reach. }
PROGRAM ClassMethodField;
TYPE
  TC = CLASS
    F: LongInt;
    CLASS PROCEDURE Show;
  END;

CLASS PROCEDURE TC.Show;
BEGIN
  WriteLn(F);
END;

BEGIN
  TC.Show;
END.
