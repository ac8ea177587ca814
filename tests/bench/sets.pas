{ Set operations on sets of Byte. }
program Sets;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
type
  TByteSet = set of Byte;
var
  A, B, C: TByteSet;
  I, J, Check: LongInt;
begin
  Check := 0;
  for I := 1 to 600000 do begin
    A := [];
    B := [];
    for J := 0 to 15 do begin
      Include(A, (I + J * 7) mod 256);
      Include(B, (I * 3 + J * 5) mod 256);
    end;
    C := A + B;
    if (I mod 256) in C then Inc(Check);
    C := A * B;
    if C <> [] then Inc(Check);
    C := A - B;
    for J := 0 to 31 do
      if (J * 8) in C then Check := Check + J;
  end;
  WriteLn(Check);
end.
