{ EXPECT
  output: w18 212
}
{ XOR of a Byte record field (212) with a SmallInt field read through WITH:
  the Byte is sign-extended (gives 65492 in a Word).
  Found by tests/progfuzz/run.py (seed 117) and reduced; today:
  -O0: line 1 is "w18 65492"
  -O3: line 1 is "w18 65492"
  fpc: prints the expected output }
program mixed_sign_xor_field;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TRec1 = record
    Rec1a: SmallInt;
    Rec1b: Byte;
    Rec1c: SmallInt;
    Rec1d: LongInt;
  end;
var
  G13: Word;
  Rc18: TRec1;
  Rc19: TRec1;

begin
  Rc18.Rec1b := 212;
  with Rc19 do
    G13 := (Rc18.Rec1b xor Rec1c);
  WriteLn('w18 ', G13);
end.
