{ AnsiStrings built by joins of literals and number texts. }
program AnsiStr;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
var
  S, T: AnsiString;
  N: String;
  I, J, Check: LongInt;
begin
  Check := 0;
  for I := 1 to 3000 do begin
    S := '';
    for J := 1 to 300 do begin
      Str(J, N);
      S := S + 'ab' + N;
    end;
    T := S;
    S := S + 'end';
    Check := (Check + Length(S) + Length(T) + Ord(S[I mod 500 + 1])) mod 1000000;
  end;
  WriteLn(Check);
end.
