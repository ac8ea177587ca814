{ EXPECT
}
{ "No more Registers" for a comparison with a subtraction of a product with
  a constant on its left: G9 < (G1 - (-2147483647 * G7)). No expression may
  run out of registers: spill.
  Found by tests/progfuzz/run.py (seed 362) and reduced; today:
  -O0: "Internal error 256 (No more Registers)"
  -O3: "Internal error 256 (No more Registers)"
  fpc: prints the expected output }
program registers_sub_mul;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G1: ShortInt;
  G7: Byte;
  G9: Word;
  Bo12: Boolean;

begin
  Bo12 := (G9 < (G1 - ((-2147483647) * G7)));
end.
