{ EXPECT
  output: w19 1048576
}
{ A constant on the left of * with a SmallInt variable: the product is
  computed and stored at 2 bytes (4096 * 256 gives 0); the constant makes
  the operation 4 bytes wide.
  Found by tests/progfuzz/run.py (seed 38) and reduced; today:
  -O0: line 1 is "w19 0"
  -O3: line 1 is "w19 0"
  fpc: line 1 is "w19 1048576" }
program const_left_mul_smallint;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G4: SmallInt;
  G5: LongInt;

begin
  G4 := 256;
  G5 := (4096 * G4);
  WriteLn('w19 ', G5);
end.
