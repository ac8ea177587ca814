{ EXPECT
  output: w24 -14175
}
{ At -O3 Ord(S) * S (S a ShortInt field holding -81, Ord retyping it to the
  Byte 175) multiplies 175 by 175: the second operand reuses the register of
  the first as if they were one subexpression.
  Found by tests/progfuzz/run.py (seed 20442) and reduced; today:
  -O0: as expected
  -O3: line 1 is "w24 30625"
  fpc: line 1 is "w24 6561" }
program o3_ord_shared_operand;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TRec2 = record
    Rec2a: LongWord;
    Rec2b: Byte;
    Rec2c: ShortInt;
    Rec2d: ShortInt;
  end;
var
  G5: Integer;
  Rc18: TRec2;

begin
  Rc18.Rec2d := (-81);
  G5 := (LongInt(Ord(Rc18.Rec2d)) * Rc18.Rec2d);
  WriteLn('w24 ', G5);
end.
