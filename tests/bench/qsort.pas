{ Quicksort of 1,000,000 pseudo-random numbers, three times. }
program QSort;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
const
  Count = 1000000;
var
  A: array[0..Count - 1] of LongInt;
  Seed, I, Round, Check: LongInt;

function NextRandom: LongInt;
begin
  Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
  Result := Seed shr 4;
end;

procedure Sort(L, R: LongInt);
var
  I, J, Pivot, T: LongInt;
begin
  I := L;
  J := R;
  Pivot := A[(L + R) div 2];
  repeat
    while A[I] < Pivot do Inc(I);
    while A[J] > Pivot do Dec(J);
    if I <= J then begin
      T := A[I];
      A[I] := A[J];
      A[J] := T;
      Inc(I);
      Dec(J);
    end;
  until I > J;
  if L < J then Sort(L, J);
  if I < R then Sort(I, R);
end;

begin
  Seed := 42;
  Check := 0;
  for Round := 1 to 3 do begin
    for I := 0 to Count - 1 do A[I] := NextRandom;
    Sort(0, Count - 1);
    for I := 1 to Count - 1 do
      if A[I - 1] > A[I] then Check := -1000000;
    Check := Check + A[Count div 2] mod 1000;
  end;
  WriteLn(Check);
end.
