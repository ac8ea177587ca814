{ EXPECT
}
{ "No more Registers" for an array element shifted by a sum holding a
  product with a constant on its left.
  Found by tests/progfuzz/run.py (seed 529) and reduced; today:
  -O0: "Internal error 256 (No more Registers)"
  -O3: "Internal error 256 (No more Registers)"
  fpc: prints the expected output }
program registers_shl_index;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TArr2 = array[0..7] of SmallInt;
var
  G4: ShortInt;
  G9: Byte;
  G12: LongWord;
  Ar17: TArr2;

begin
  G12 := (Ar17[0] shl (G4 + (217 * G9)));
end.
