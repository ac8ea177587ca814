{ A unit with an initialisation, used only by IndirectInitB. }
unit IndirectInitA;

interface

var
  Value: LongInt;

implementation

initialization
  Value := 42;
end.
