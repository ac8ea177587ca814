{ Sieve of Eratosthenes over 4,000,000 numbers, ten times. }
program Sieve;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
const
  Limit = 4000000;
var
  Composite: array[0..Limit] of Boolean;
  I, J, Round, Count: LongInt;
begin
  Count := 0;
  for Round := 1 to 10 do begin
    for I := 0 to Limit do Composite[I] := False;
    I := 2;
    while I * I <= Limit do begin
      if not Composite[I] then begin
        J := I * I;
        while J <= Limit do begin
          Composite[J] := True;
          J := J + I;
        end;
      end;
      Inc(I);
    end;
    for I := 2 to Limit do
      if not Composite[I] then Inc(Count);
  end;
  WriteLn(Count);
end.
