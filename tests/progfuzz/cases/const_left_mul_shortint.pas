{ EXPECT
  output: w10 -1000
}
{ A constant on the left of * with a ShortInt variable: -1000 * 1 is
  computed at 1 byte (gives 24).
  Found by tests/progfuzz/run.py (seed 17) and reduced; today:
  -O0: line 1 is "w10 24"
  -O3: line 1 is "w10 24"
  fpc: line 1 is "w10 -1000" }
program const_left_mul_shortint;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G2: ShortInt;

begin
  begin
    G2 := 1;
    WriteLn('w10 ', ((-1000) * G2));
  end;
end.
