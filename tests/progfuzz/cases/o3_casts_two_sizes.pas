{ EXPECT
}
{ At -O3 a LongInt variable cast to LongWord in a condition and to Byte in
  the statement it guards stops the compiler with "Illegal instruction (4)"
  (a byte view of a register that has none).
  Found by tests/progfuzz/run.py (seed 466) and reduced; today:
  -O0: as expected
  -O3: "Illegal instruction (4)"
  fpc: prints the expected output }
program o3_casts_two_sizes;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G6: Word;
  K18: LongInt;

begin
  if (LongWord(K18) <= 100) then
    G6 := Byte(K18);
end.
