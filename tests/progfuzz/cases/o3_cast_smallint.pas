{ EXPECT
}
{ At -O3 a LongInt cast to SmallInt in a comparison after its LongWord cast
  was stored stops the compiler with "Illegal instruction (3)".
  Found by tests/progfuzz/run.py (seed 491) and reduced; today:
  -O0: as expected
  -O3: "Illegal instruction (3)"
  fpc: prints the expected output }
program o3_cast_smallint;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G8: Byte;
  K23: LongInt;

begin
  G8 := LongWord(K23);
  if (SmallInt(K23) <= (256 xor G8)) then
    begin
    end;
end.
