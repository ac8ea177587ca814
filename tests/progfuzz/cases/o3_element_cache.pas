{ EXPECT
  output: w18 0
}
{ At -O3 an array element stored through one variable index and then
  increased through another: the value of the first index is reused from the
  register cache, so Inc changes the wrong element.
  Found by tests/progfuzz/run.py (seed 1474) and reduced; today:
  -O0: as expected
  -O3: line 1 is "w18 1"
  fpc: prints the expected output }
program o3_element_cache;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TArr1 = array[10..25] of ShortInt;
var
  G5: ShortInt;
  G12: Word;
  Ar17: TArr1;

begin
  Ar17[((G12 and 15) + 10)] := Pred(Ar17[((G5 and 15) + 10)]);
  Inc(Ar17[((G5 and 15) + 10)]);
  WriteLn('w18 ', Ar17[10]);
end.
