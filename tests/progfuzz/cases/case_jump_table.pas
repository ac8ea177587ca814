{ EXPECT
}
{ A CASE whose labels need jump tables (0..2, 4..13, 17, 49..57, 63, 256,
  65535) jumps to an address that is no label: the selector value 0 ends in
  an access violation. Every entry of every table must be a label.
  Found by tests/progfuzz/run.py (seed 376) and reduced; today:
  -O0: line 1 is "Exception occured: Access violation exception (EGPFault) occured" (exit 217)
  -O3: line 1 is "Exception occured: Access violation exception (EGPFault) occured" (exit 217)
  fpc: prints the expected output }
program case_jump_table;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
var
  G11: LongWord;
  K23: LongInt;

begin
  case K23 of
    256, 49..57:
      begin
      end;
    17, 65535:
      begin
      end;
    63, 0..2:
      begin
      end;
    4..13:
      begin
        G11 := 0;
      end;
  end;
end.
