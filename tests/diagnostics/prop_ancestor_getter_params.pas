{ EXPECT
  compile: fail
  options: -M
  diag: Fatal Error at [12,42] in PROP_ANCESTOR_GETTER_PARAMS.PAS  "Type conflict"
}
{ A getter read from a unit file keeps its parameters: one that takes an
  index cannot read a property without one. }
program PropAncestorGetterParams;
uses Prop_Ancestor_Getter_Params_Base;
type
  TDerived = class(TBase)
    property First: LongInt read GetItem;
  end;
begin
end.
