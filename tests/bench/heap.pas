{ Lists of nodes built and released with New and Dispose, and blocks
  taken and given back with GetMem and FreeMem. }
program Heap;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
type
  PNode = ^TNode;
  TNode = record
    Value: LongInt;
    Next: PNode;
  end;
var
  Head, P: PNode;
  Blocks: array[0..99] of Pointer;
  I, K, Check: LongInt;
begin
  Check := 0;
  for I := 1 to 4000 do begin
    Head := nil;
    for K := 1 to 1000 do begin
      New(P);
      P^.Value := K + I;
      P^.Next := Head;
      Head := P;
    end;
    while Head <> nil do begin
      P := Head;
      Check := (Check + P^.Value) mod 1000000;
      Head := P^.Next;
      Dispose(P);
    end;
  end;
  for I := 1 to 40000 do begin
    for K := 0 to 99 do GetMem(Blocks[K], 16 + (I + K) mod 48);
    for K := 0 to 99 do FreeMem(Blocks[K], 16 + (I + K) mod 48);
  end;
  WriteLn(Check);
end.
