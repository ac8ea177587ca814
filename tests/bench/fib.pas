{ Recursive Fibonacci numbers. }
program Fib;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}

function F(N: LongInt): LongInt;
begin
  if N < 2 then Result := N else Result := F(N - 1) + F(N - 2);
end;

begin
  WriteLn(F(36));
end.
