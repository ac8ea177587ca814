{ EXPECT
  output: w2 0
}
{ Boolean XOR with a short-circuit OR operand: True xor (B or True) is
  False, yet the THEN part runs.
  Found by tests/progfuzz/run.py (seed 1037) and reduced; today:
  -O0: line 1 is "nothing"
  -O3: line 1 is "nothing"
  fpc: prints the expected output }
program bool_xor_shortcut;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  Bo11: Boolean;

begin
  if (True xor (Bo11 or True)) then
    begin
    end
  else
    WriteLn('w2 ', 0);
end.
