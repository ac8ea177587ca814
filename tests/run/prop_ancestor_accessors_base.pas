unit Prop_Ancestor_Accessors_Base;
interface
type
  TBase = class
  private
    FValue: LongInt;
    FItems: array[0..3] of LongInt;
    FName: String;
  protected
    procedure SetValue(V: LongInt);
    function GetValue: LongInt;
    function GetItem(I: LongInt): LongInt;
    procedure SetItem(I: LongInt; V: LongInt);
    function GetPart(Index: LongInt): LongInt;
    procedure SetName(const S: String);
  public
    property Value: LongInt read FValue write SetValue;
    property Twice: LongInt read GetValue;
    property Name: String read FName write SetName;
  end;
implementation
procedure TBase.SetValue(V: LongInt); begin FValue := V + 1 end;
function TBase.GetValue: LongInt; begin GetValue := FValue * 2 end;
function TBase.GetItem(I: LongInt): LongInt; begin GetItem := FItems[I] end;
procedure TBase.SetItem(I: LongInt; V: LongInt); begin FItems[I] := V * 3 end;
function TBase.GetPart(Index: LongInt): LongInt; begin GetPart := FValue + Index end;
procedure TBase.SetName(const S: String); begin FName := '<' + S + '>' end;
end.
