{ 1,000,000 lines written to standard output (sent to /dev/null). }
program WriteLines;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
var
  I: LongInt;
begin
  for I := 1 to 1000000 do WriteLn('line ', I);
end.
