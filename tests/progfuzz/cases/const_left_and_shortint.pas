{ EXPECT
  output: w5 -65536
}
{ A 4-byte constant on the left of AND with a ShortInt variable: -65536 and
  -27 is computed at 1 byte (gives 0); the variable is to be widened to the
  constant's 4 bytes.
  Found by tests/progfuzz/run.py (seed 162) and reduced; today:
  -O0: line 1 is "w5 0"
  -O3: line 1 is "w5 0"
  fpc: line 1 is "w5 -65536" }
program const_left_and_shortint;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G6: SmallInt;

begin
  G6 := (-27);
  WriteLn('w5 ', ((-65536) and G6));
end.
