{ EXPECT
  options: -M
  output: program ordinal True 0
  output: program name True 0
  output: variable 0
  output: unit ordinal True 0
  output: unit name True 0
}
{ The address of a routine imported from a DLL (by ordinal and by
  name) is the entry the loader supplies: taken with @ and by a
  procedural assignment in the program and in a unit, and called through
  it. }
program DllEntryAddress;
uses dll_entry_address_part;
{$IFDEF WIN32}
function SleepOrdinal(Msec: LongWord): LongWord; APIENTRY; external 'KERNEL32' name 'SleepEx';
function SleepName(Msec: LongWord): LongWord; APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function SleepOrdinal(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
function SleepName(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' name 'DosSleep';
{$ENDIF}
var
  P: Pointer;
  F: TSleep;
begin
  P := @SleepOrdinal;
  F := TSleep(P);
  WriteLn('program ordinal ', P <> nil, ' ', F(0) and 0);
  P := @SleepName;
  F := TSleep(P);
  WriteLn('program name ', P <> nil, ' ', F(0) and 0);
  F := SleepOrdinal;
  WriteLn('variable ', F(0) and 0);
  P := UnitOrdinal;
  F := TSleep(P);
  WriteLn('unit ordinal ', P <> nil, ' ', F(0) and 0);
  P := UnitName;
  F := TSleep(P);
  WriteLn('unit name ', P <> nil, ' ', F(0) and 0);
end.
