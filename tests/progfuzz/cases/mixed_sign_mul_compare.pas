{ EXPECT
  output: w5 0
}
{ A Byte (255) times a negative constant, compared with 0: the Byte is sign-
  extended, the product is 267 instead of -68085 and the branch is not
  taken.
  Found by tests/progfuzz/run.py (seed 47) and reduced; today:
  -O0: line 1 is "nothing"
  -O3: line 1 is "nothing"
  fpc: prints the expected output }
program mixed_sign_mul_compare;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G3: Integer;
  G6: LongInt;
  G8: Byte;
  I18: Word;

begin
  for I18 := 2 to 8 do
    begin
      G3 := 32767;
      G8 := G6;
      G6 := G3;
    end;
  if (0 >= (G8 * (-267))) then
    WriteLn('w5 ', 0);
end.
