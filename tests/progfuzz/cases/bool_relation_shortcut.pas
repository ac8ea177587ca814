{ EXPECT
}
{ A relation of Booleans (= or <>) with a short-circuit OR operand compiles
  with "0 Errors" and then stops in the link with "Internal error (Undefined
  Label in Make_Undefs Zeile=N)".
  Found by tests/progfuzz/run.py (seed 10) and reduced; today:
  -O0: "Internal error (Undefined Label in Make_Undefs Zeile=15)"
  -O3: "Internal error (Undefined Label in Make_Undefs Zeile=15)"
  fpc: prints the expected output }
program bool_relation_shortcut;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G3: Integer;
  Bo12: Boolean;
  Bo13: Boolean;

begin
  Bo13 := ((Bo12 or False) = (G3 <> 0));
end.
