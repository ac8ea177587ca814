{ A unit that uses IndirectInitA; the program uses only this one. }
unit IndirectInitB;

interface

function ValueOfA: LongInt;

implementation

uses IndirectInitA;

function ValueOfA: LongInt;
begin
  Result := Value;
end;

end.
