{ EXPECT
}
{ Word(-1000) keeps the value -1000 in a comparison with a LongInt (the
  value cut to Word is 64536), so the ELSE part is taken.
  Found by tests/progfuzz/run.py (seed 131) and reduced; today:
  -O0: line 1 is "w5 0"
  -O3: line 1 is "w5 0"
  fpc: prints the expected output }
program cast_constant_word;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  K23: LongInt;

begin
  if (Word((-1000)) > K23) then
    begin
    end
  else
    WriteLn('w5 ', 0);
end.
