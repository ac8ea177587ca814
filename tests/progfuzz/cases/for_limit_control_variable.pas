{ EXPECT
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
  output: w5 0
}
{ FOR evaluates its limit after assigning the control variable: for I := 1
  to 15 - I (I is 0 before) runs 14 times instead of 15.
  Found by tests/progfuzz/run.py (seed 2) and reduced; today:
  -O0: line 15 is "nothing"
  -O3: line 15 is "nothing"
  fpc: prints the expected output }
program for_limit_control_variable;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  I15: LongInt;

begin
  for I15 := 1 to (15 - I15) do
    WriteLn('w5 ', 0);
end.
