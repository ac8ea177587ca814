{ Timed by rtl/tests/sysutils_bench.py: MODE COUNT runs COUNT conversions
  of one kind (fmt: FmtStr with four specifiers; float: FloatToStr; int:
  IntToDecStr).  The same source builds with Free Pascal, whose Format,
  FloatToStr and IntToStr do the same work. }
program SysUtilsBench;
{$IFDEF FPC}
{$MODE DELPHI}
{$ENDIF}
uses SysUtils;
var
  S: String;
  N, I: LongInt;
  Mode: String;
  V: Extended;
  Total: LongInt;

function Number(const Text: String): LongInt;
var
  J: LongInt;
  R: LongInt;
begin
  R := 0;
  for J := 1 to Length(Text) do R := R * 10 + Ord(Text[J]) - Ord('0');
  Number := R;
end;

begin
  Mode := ParamStr(1);
  N := Number(ParamStr(2));
  Total := 0;
  V := 0.1;
  if Mode = 'fmt' then
    for I := 1 to N do begin
{$IFDEF FPC}
      S := Format('Item %d: %s [%x] %.2f', [I, 'name', I, V]);
{$ELSE}
      FmtStr(S, 'Item %d: %s [%x] %.2f', [I, 'name', I, V]);
{$ENDIF}
      Total := Total + Length(S);
    end
  else if Mode = 'float' then
    for I := 1 to N do begin
      V := V + 1.25;
      S := FloatToStr(V);
      Total := Total + Length(S);
    end
  else
    for I := 1 to N do begin
{$IFDEF FPC}
      S := IntToStr(I * 7919);
{$ELSE}
      S := IntToDecStr(I * 7919);
{$ENDIF}
      Total := Total + Length(S);
    end;
  WriteLn(Total);
end.
