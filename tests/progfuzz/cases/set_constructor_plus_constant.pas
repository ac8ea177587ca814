{ EXPECT
}
{ A set constructor with a variable element plus a set constant stops the
  compiler with "GenSetAssign Error".
  Found by tests/progfuzz/run.py (seed 170) and reduced; today:
  -O0: "Internal error 256 (GenSetAssign Error)"
  -O3: "Internal error 256 (GenSetAssign Error)"
  fpc: prints the expected output }
program set_constructor_plus_constant;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSet1 = set of 0..63;
var
  St20: TSet1;
  K36: LongInt;

begin
  St20 := ([22, 0, K36] + []);
end.
