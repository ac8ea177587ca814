{ EXPECT
  output: w4 2
}
{ At -O3 an array assignment (here of an array to itself) leaves the
  register cache holding a value the copy clobbered: G3 := G6 stores 0
  instead of 2.
  Found by tests/progfuzz/run.py (seed 394) and reduced; today:
  -O0: as expected
  -O3: line 1 is "w4 0"
  fpc: prints the expected output }
program o3_array_copy_cache;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TArr2 = array[-8..7] of Byte;
var
  G3: ShortInt;
  G5: SmallInt;
  G6: LongInt;
  Ar13: TArr2;
  K23: LongInt;

begin
  G6 := 2;
  G5 := (K23 + G6);
  Ar13 := Ar13;
  if (0 >= K23) then
    begin
      G3 := G6;
    end
  else
    begin
    end;
  WriteLn('w4 ', G3);
end.
