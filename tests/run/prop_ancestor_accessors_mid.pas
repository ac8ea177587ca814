unit Prop_Ancestor_Accessors_Mid;
interface
uses Prop_Ancestor_Accessors_Base;
type
  TDerived = class(TBase)
  public
    property Items[I: LongInt]: LongInt read GetItem write SetItem; default;
    property Part7: LongInt index 7 read GetPart;
  published
    property Value: LongInt read FValue write SetValue;
    property Twice;
    property Name: String read FName write SetName;
  end;
implementation
end.
