{ EXPECT
  compile: fail
  diag: Fatal Error at [17,29] in ADDR_OF_PROPERTY_GETTER.PAS  "Invalid variable reference"
}
{ @ of a property read through its getter: the value has no storage (a
  property read through a field has, and the same @ of it is taken). }
TYPE
  TC = CLASS
    FP: LongInt;
    FUNCTION GetP: LongInt;
    PROPERTY Prop: LongInt READ GetP;
    PROPERTY Fld: LongInt READ FP;
  END;
FUNCTION TC.GetP: LongInt; BEGIN GetP := FP END;
VAR C: TC; P: Pointer;
BEGIN
  P := @C.Fld; P := @C.Prop;
END.
