{ EXPECT
  output: w33 65455
}
{ A constant dividend 0 of DIV (inside an XOR) comes out as 3: (-81 + 0) xor
  (0 div -1) gives 80 instead of -81.
  Found by tests/progfuzz/run.py (seed 196) and reduced; today:
  -O0: line 1 is "w33 80"
  -O3: line 1 is "w33 80"
  fpc: prints the expected output }
program const_dividend_zero;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G3: SmallInt;
  G6: Word;
  K18: LongInt;

begin
  Dec(G3);
  G6 := (((-81) + K18) xor (0 div G3));
  WriteLn('w33 ', G6);
end.
