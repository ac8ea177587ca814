{ EXPECT
  options: -M
  output: 42
}
{ A unit that only another unit uses is initialised too, before the unit
  that uses it. }
program UnitInitIndirect;

uses IndirectInitB;

begin
  WriteLn(ValueOfA);
end.
