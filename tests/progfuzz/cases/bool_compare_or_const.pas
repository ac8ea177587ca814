{ EXPECT
}
{ A comparison of (B or False) with False stops the compiler with "Internal
  error 256 (GenCompare error 2)".
  Found by tests/progfuzz/run.py (seed 144) and reduced; today:
  -O0: "Internal error 256 (GenCompare error 2)"
  -O3: "Internal error 256 (GenCompare error 2)"
  fpc: prints the expected output }
program bool_compare_or_const;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  Bo13: Boolean;

begin
  if ((Bo13 or False) = False) then
    begin
    end;
end.
