{ EXPECT
  output: w18 1
}
{ OR of a Boolean variable with the constant True stores a byte that is
  neither False nor True (20 at -O0, 0 at -O3).
  Found by tests/progfuzz/run.py (seed 146) and reduced; today:
  -O0: line 1 is "w18 20"
  -O3: line 1 is "w18 0"
  fpc: prints the expected output }
program bool_or_const;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  Bo13: Boolean;

begin
  Bo13 := (Bo13 or True);
  WriteLn('w18 ', Ord(Bo13));
end.
