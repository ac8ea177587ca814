{ EXPECT
  output: w19 -1
}
{ FOR reads a plain-variable limit again at every test: G5 := 6; for I := 0
  to G5 do Dec(G5) runs 4 times (G5 ends 2) instead of 7 (G5 ends -1).
  Found by tests/progfuzz/run.py (seed 47) and reduced; today:
  -O0: line 1 is "w19 2"
  -O3: line 1 is "w19 2"
  fpc: prints the expected output }
program for_limit_reread;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G5: LongInt;
  I14: LongInt;

begin
  begin
    G5 := 6;
    for I14 := 0 to G5 do
      Dec(G5);
  end;
  WriteLn('w19 ', G5);
end.
