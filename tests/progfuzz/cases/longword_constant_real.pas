{ EXPECT
  output: w2 4294967295.000000
}
{ A LongWord constant above 2147483647 in a real expression is converted as
  a signed value: 4294967295 + x (x = 0.0) gives -1 (the same for D :=
  3000000000, which stores -1294967296). LongWord variables are converted
  right.
  Found by tests/progfuzz/run.py (seed 20265) and reduced; today:
  -O0: line 1 is "w2 -1.000000"
  -O3: line 1 is "w2 -1.000000"
  fpc: line 1 is "w2 4294967296.000000" }
program longword_constant_real;
{$HINTS OFF}
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
{$IFDEF FPC}uses SysUtils;{$ENDIF}
{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}
type
  TSet2 = set of 0..255;
  TRec6 = record
    Rec6a: TSet2;
    Rec6b: ShortInt;
    Rec6c: SmallInt;
    Rec6d: Boolean;
    Rec6e: SmallInt;
    Rec6f: Single;
    Rec6g: SmallInt;
    Rec6h: String;
  end;
  TRec7 = record
    Rec7a: Byte;
    Rec7b: Double;
    Rec7c: TRec6;
  end;
var
  R31: Double;
  Rc47: TRec6;
  Rc50: TRec7;

procedure Proc72(var P73: ShortInt);
var
  L74: LongWord;
  L75: SmallInt;
  L76: ShortInt;
  J77: Word;
  J78: LongInt;
begin
  R31 := (4294967295 + Rc50.Rec7c.Rec6f);
  WriteLn('w2 ', R31:0:6);
end;

begin
  Proc72(Rc47.Rec6b);
end.
