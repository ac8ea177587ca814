{ EXPECT
  output: w3 196
}
{ A Byte divided by a SmallInt: the Byte (196) is sign-extended because the
  division is signed, so 196 div 1 gives -60. Each operand is to be widened
  by its own signedness.
  Found by tests/progfuzz/run.py (seed 16) and reduced; today:
  -O0: line 1 is "w3 -60"
  -O3: line 1 is "w3 -60"
  fpc: prints the expected output }
program mixed_sign_div;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G4: SmallInt;
  G8: Byte;

begin
  G8 := 196;
  WriteLn('w3 ', (G8 div (G4 or 1)));
end.
