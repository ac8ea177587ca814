{ ShortStrings built a character and a piece at a time. }
program ShortStr;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
var
  S, T: String;
  I, J, Check: LongInt;
begin
  Check := 0;
  T := 'xyz';
  for I := 1 to 80000 do begin
    S := '';
    for J := 1 to 200 do S := S + Chr(65 + (I + J) mod 26);
    Check := (Check + Length(S) + Ord(S[100])) mod 1000000;
    S := '';
    for J := 1 to 60 do S := S + T;
    Check := (Check + Length(S) + Ord(S[I mod 180 + 1])) mod 1000000;
  end;
  WriteLn(Check);
end.
