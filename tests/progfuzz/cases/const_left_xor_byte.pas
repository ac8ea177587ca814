{ EXPECT
  output: w5 40000
}
{ A constant on the left of XOR with a Byte variable: 40000 xor 0 is
  computed at 1 byte (gives 64).
  Found by tests/progfuzz/run.py (seed 11) and reduced; today:
  -O0: line 1 is "w5 64"
  -O3: line 1 is "w5 64"
  fpc: line 1 is "w5 40000" }
program const_left_xor_byte;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G8: Byte;

begin
  WriteLn('w5 ', (40000 xor G8));
end.
