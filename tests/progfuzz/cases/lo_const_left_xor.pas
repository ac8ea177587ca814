{ EXPECT
}
{ Lo of an XOR with a constant on its left stops the compiler with "Internal
  error 256 (StdFuncStat Error 3)".
  Found by tests/progfuzz/run.py (seed 316) and reduced; today:
  -O0: "Internal error 256 (StdFuncStat Error 3)"
  -O3: "Internal error 256 (StdFuncStat Error 3)"
  fpc: prints the expected output }
program lo_const_left_xor;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G4: SmallInt;
  G6: Byte;

begin
  G4 := Lo(((-33) xor G6));
end.
