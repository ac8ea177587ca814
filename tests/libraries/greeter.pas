{ A second library at the same base as the first: one of them is moved
  when both load, so the addresses in its code and data are relocated. }
LIBRARY Greeter;
TYPE
  TBase = CLASS
    FUNCTION Value: LongInt; VIRTUAL;
  END;
  TMore = CLASS(TBase)
    FUNCTION Value: LongInt; OVERRIDE;
  END;
VAR
  Greeting: String;
  Counter: LongInt;
  PCounter: ^LongInt;

FUNCTION TBase.Value: LongInt; BEGIN Value := 1; END;
FUNCTION TMore.Value: LongInt; BEGIN Value := 2 + INHERITED Value; END;

PROCEDURE Greet; EXPORT;
BEGIN
  WriteLn(Greeting);
END;

FUNCTION Compute: LongInt; EXPORT;
VAR
  B: TBase;
BEGIN
  B := TMore.Create;
  PCounter := @Counter;
  Inc(PCounter^);
  Compute := B.Value * 100 + Counter;
  B.Free;
END;

EXPORTS
  Greet NAME 'Greet', Compute NAME 'Compute';

BEGIN
  Greeting := 'Greetings from Greeter';
END.
