{ EXPECT
}
{ A set constant compared with a constructor of one variable element stops
  the compiler with "GenSetAssign Error".
  Found by tests/progfuzz/run.py (seed 285) and reduced; today:
  -O0: "Internal error 256 (GenSetAssign Error)"
  -O3: "Internal error 256 (GenSetAssign Error)"
  fpc: prints the expected output }
program set_constant_compare_constructor;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSet2 = set of 0..127;
  TRec5 = record
    Rec5a: String[8];
    Rec5b: Word;
    Rec5c: Char;
    Rec5d: Boolean;
  end;
  TRec6 = record
    Rec6a: Boolean;
    Rec6b: Integer;
    Rec6c: Byte;
    Rec6d: Char;
    Rec6e: Word;
    Rec6f: ShortInt;
    Rec6g: TRec5;
  end;

function F63(P64: Word; P65: Integer; P66: Word; P67: TRec6): Byte;
var
  L68: ShortInt;
  L69: ShortInt;
  L70: Integer;
  K71: LongInt;
begin
  if ([37..70, 112..124] <> [P66]) then
    begin
    end;
end;

begin
end.
