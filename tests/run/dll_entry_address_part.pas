unit dll_entry_address_part;
interface
type TSleep = function(Msec: LongWord): LongWord; APIENTRY;
function UnitOrdinal: Pointer;
function UnitName: Pointer;
implementation
{$IFDEF WIN32}
function SleepOrdinal(Msec: LongWord): LongWord; APIENTRY; external 'KERNEL32' name 'SleepEx';
function SleepName(Msec: LongWord): LongWord; APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function SleepOrdinal(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
function SleepName(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' name 'DosSleep';
{$ENDIF}
function UnitOrdinal: Pointer;
begin
  UnitOrdinal := @SleepOrdinal;
end;
function UnitName: Pointer;
begin
  UnitName := @SleepName;
end;
end.
