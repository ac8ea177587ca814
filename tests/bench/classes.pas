{ 1,500,000 objects of three classes created, called through virtual
  methods and freed. }
program ObjectsBench;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
type
  TShape = class
    Size: LongInt;
    constructor Create(ASize: LongInt);
    function Area: LongInt; virtual;
    function Sides: LongInt; virtual;
  end;
  TSquare = class(TShape)
    function Area: LongInt; override;
    function Sides: LongInt; override;
  end;
  TTriangle = class(TShape)
    function Area: LongInt; override;
    function Sides: LongInt; override;
  end;

constructor TShape.Create(ASize: LongInt);
begin
  inherited Create;
  Size := ASize;
end;

function TShape.Area: LongInt;
begin
  Result := 0;
end;

function TShape.Sides: LongInt;
begin
  Result := 0;
end;

function TSquare.Area: LongInt;
begin
  Result := Size * Size;
end;

function TSquare.Sides: LongInt;
begin
  Result := 4;
end;

function TTriangle.Area: LongInt;
begin
  Result := Size * Size div 2;
end;

function TTriangle.Sides: LongInt;
begin
  Result := 3;
end;

var
  Shapes: array[0..99] of TShape;
  I, K, Check: LongInt;
begin
  Check := 0;
  for I := 0 to 14999 do begin
    for K := 0 to 99 do
      case (I + K) mod 3 of
        0: Shapes[K] := TShape.Create(K);
        1: Shapes[K] := TSquare.Create(K);
      else
        Shapes[K] := TTriangle.Create(K);
      end;
    for K := 0 to 99 do
      Check := (Check + Shapes[K].Area + Shapes[K].Sides) mod 1000000;
    for K := 0 to 99 do Shapes[K].Free;
  end;
  WriteLn(Check);
end.
