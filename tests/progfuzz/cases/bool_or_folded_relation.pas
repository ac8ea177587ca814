{ EXPECT
  output: w3 1
}
{ OR of a Boolean variable with a relation of two set constants (folded to
  True) gives False.
  Found by tests/progfuzz/run.py (seed 1415) and reduced; today:
  -O0: line 1 is "w3 0"
  -O3: line 1 is "w3 0"
  fpc: prints the expected output
  The code still jumps past its MOV EAX,1 and prints what AL holds after
  the write before: the expected line only while that is 1 (the run-time
  leaves the thread id there). }
program bool_or_folded_relation;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TE = (ec0, ea1, ey2, ea3);
  TSetE3 = set of TE;
var
  Bo15: Boolean;

begin
  WriteLn('w3 ', Ord((Bo15 or ([ec0] <> []))));
end.
