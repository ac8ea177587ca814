{ Integer matrix product of two 400 x 400 matrices, three times. }
program MatMul;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
const
  N = 400;
type
  TMatrix = array[1..N, 1..N] of LongInt;
var
  A, B, C: TMatrix;
  I, J, K, Round, Sum, Check: LongInt;
begin
  for I := 1 to N do
    for J := 1 to N do begin
      A[I, J] := (I * 7 + J * 3) mod 101 - 50;
      B[I, J] := (I * 5 - J * 11) mod 97;
    end;
  Check := 0;
  for Round := 1 to 3 do begin
    for I := 1 to N do
      for J := 1 to N do begin
        Sum := 0;
        for K := 1 to N do Sum := Sum + A[I, K] * B[K, J];
        C[I, J] := Sum;
      end;
    for I := 1 to N do
      for J := 1 to N do Check := (Check * 31 + C[I, J]) mod 1000003;
    A[Round, Round] := A[Round, Round] + 1;
  end;
  WriteLn(Check);
end.
