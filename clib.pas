library CLib;
type
  TBase = class
    function Value: LongInt; virtual;
  end;
  TMore = class(TBase)
    function Value: LongInt; override;
  end;
const
  Names: array[0..1] of PChar = ('one', 'two');
var
  Counter: LongInt;
  PCounter: ^LongInt;
function TBase.Value: LongInt; begin Value := 1; end;
function TMore.Value: LongInt; begin Value := 2 + inherited Value; end;
function Compute: LongInt; export;
var B: TBase;
begin
  B := TMore.Create;
  PCounter := @Counter;
  Inc(PCounter^);
  Compute := B.Value * 100 + Counter;
  B.Free;
end;
exports Compute name 'Compute';
begin
end.
