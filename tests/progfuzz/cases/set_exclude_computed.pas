{ EXPECT
  output: w22 7
}
{ Exclude with an element computed by a multiplication (0 * 0) leaves the
  set unchanged.
  Found by tests/progfuzz/run.py (seed 125) and reduced; today:
  -O0: line 1 is "w22 0 7"
  -O3: line 1 is "w22 0 7"
  fpc: prints the expected output }
program set_exclude_computed;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSet2 = set of 0..15;
var
  G7: SmallInt;
  G9: LongInt;
  St23: TSet2;

procedure ShowTSet2(const S: TSet2);
var
  I: Integer;
begin
  for I := 0 to 15 do
    if I in S then
      Write(' ', I);
  WriteLn;
end;

begin
  St23 := [0, 7];
  Exclude(St23, (G7 * G9));
  Write('w22');
  ShowTSet2(St23);
end.
