{ EXPECT
}
{ The same with the operand True or B: the link stops with "Internal error
  (Undefined Label1 in Make_Undefs)".
  Found by tests/progfuzz/run.py (seed 4) and reduced; today:
  -O0: "Internal error (Undefined Label1 in Make_Undefs)"
  -O3: "Internal error (Undefined Label1 in Make_Undefs)"
  fpc: prints the expected output }
program bool_relation_shortcut_label1;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  Bo14: Boolean;
  Bo15: Boolean;

begin
  Bo15 := ((True or Bo14) <> False);
end.
