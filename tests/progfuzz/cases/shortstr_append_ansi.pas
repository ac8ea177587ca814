{ EXPECT
  output: abcd
}
{ A ShortString joined with an AnsiString into itself stopped the compiler
  with "Internal error 256 (GenStrAdd error)": its in-place append took the
  AnsiString for a ShortString part.
  Found by tests/progfuzz/run.py (seed 930165) and reduced; today:
  -O0: as expected
  -O3: as expected
  fpc: prints the expected output }
program shortstr_append_ansi;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
var
  S29: String;
  A32: AnsiString;

begin
  S29 := 'ab';
  A32 := 'cd';
  S29 := (S29 + A32);
  WriteLn(S29);
end.
