unit Prop_Ancestor_Getter_Params_Base;
interface
type
  TBase = class
  protected
    function GetItem(I: LongInt): LongInt;
  end;
implementation
function TBase.GetItem(I: LongInt): LongInt;
begin
  GetItem := I;
end;
end.
