{ EXPECT
  output: w17 16
}
{ A constant dividend of MOD comes out 3 too large: 16 mod L (L = 3000000000
  as a LongInt) gives 19 instead of 16.
  Found by tests/progfuzz/run.py (seed 971) and reduced; today:
  -O0: line 1 is "w17 19"
  -O3: line 1 is "w17 19"
  fpc: prints the expected output }
program const_dividend_mod;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G6: Byte;

function F29(P30: ShortInt): ShortInt;
var
  L31: LongInt;
begin
  L31 := 3000000000;
  F29 := (P30 xor (16 mod L31));
end;

begin
  G6 := F29(0);
  WriteLn('w17 ', G6);
end.
