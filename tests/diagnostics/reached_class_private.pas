{ EXPECT
  compile: fail
  options: -M
  diag: Fatal Error at [11,26] in REACHED_CLASS_PRIVATE.PAS  "Undefined identifier (FPAGE)"
}
{ A private field of a class whose unit the program reaches only through
  another unit stays out of the program's reach. }
program ReachedClassPrivate;
uses Reached_Class_Private_Holder;
begin
  WriteLn(TheWizard.FPage);
end.
