{ EXPECT
  output: w28 255
}
{ At -O3 an array copied to itself before an index that reads one of its
  elements: Inc of the element selected that way changes another element.
  Found by tests/progfuzz/run.py (seed 649) and reduced; today:
  -O0: as expected
  -O3: line 1 is "w28 0"
  fpc: prints the expected output }
program o3_array_copy_index;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TArr1 = array[1..16] of LongWord;
  TArr2 = array[-8..7] of Byte;
var
  G8: SmallInt;
  G11: Byte;
  G14: LongWord;
  Bo16: Boolean;
  Ar17: TArr1;
  Ar18: TArr2;

begin
  G8 := 124;
  Ar18[4] := 51;
  Dec(G11);
  Bo16 := (G11 <> G14);
  begin
    Ar18 := Ar18;
    Inc(Ar17[((Ar18[((G8 and 15) + (-8))] and 15) + 1)], G11);
  end;
  WriteLn('w28 ', Ar17[4]);
end.
