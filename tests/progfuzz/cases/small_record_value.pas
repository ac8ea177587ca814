{ EXPECT
  output: w8 0
}
{ A record of 1 to 4 bytes passed by value to a function: the caller pushes
  its address and the callee reads that as the value.
  Found by tests/progfuzz/run.py (seed 195) and reduced; today:
  -O0: line 1 is "w8 2"
  -O3: line 1 is "w8 2"
  fpc: prints the expected output }
program small_record_value;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSmall6 = record
    Small60: Byte;
    Small61: ShortInt;
    Small62: Word;
  end;
var
  G11: Integer;
  Rc45: TSmall6;

function F60(P61: TSmall6; const P62: SmallInt; P63: ShortInt): Integer;
var
  L64: ShortInt;
  L65: SmallInt;
  L66: LongWord;
begin
  F60 := P61.Small62;
end;

procedure Proc81(P82: Word);
var
  L83: Byte;
  K84: LongInt;
  J85: LongWord;
begin
  G11 := F60(Rc45, (-1000), 0);
end;

begin
  Proc81(0);
  WriteLn('w8 ', G11);
end.
