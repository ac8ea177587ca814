{ EXPECT
  output: w13 65535
}
{ Lo of a LongInt (a Word) XOR a LongInt: the Word 65535 is sign-extended
  (gives -1).
  Found by tests/progfuzz/run.py (seed 10) and reduced; today:
  -O0: line 1 is "w13 -1"
  -O3: line 1 is "w13 -1"
  fpc: prints the expected output }
program mixed_sign_lo_xor;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G6: LongInt;
  K19: LongInt;

begin
  G6 := 2147483647;
  begin
    G6 := (Lo(G6) xor K19);
    WriteLn('w13 ', G6);
  end;
end.
