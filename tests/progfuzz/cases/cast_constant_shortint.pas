{ EXPECT
  output: w10 -69
}
{ A typecast of a constant is not cut to its type: ShortInt(187) prints 187
  instead of -69.
  Found by tests/progfuzz/run.py (seed 102) and reduced; today:
  -O0: line 1 is "w10 187"
  -O3: line 1 is "w10 187"
  fpc: prints the expected output }
program cast_constant_shortint;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TRec2 = record
    Rec2a: Boolean;
    Rec2b: LongInt;
  end;
var
  Rc19: TRec2;

begin
  with Rc19 do
    WriteLn('w10 ', ShortInt(187));
end.
