{ EXPECT
  output: list sum 385 head 100
  output: reversed 1 4 9 16 25 36 49 64 81 100
  output: list freed
  output: through pointer 42
  output: shared 42
}
{ Pointers with New and Dispose, a linked list built, reversed and freed,
  pointers to variables and nil tests. }
PROGRAM Pointers;
TYPE
  PNode = ^TNode;
  TNode = RECORD Value: LongInt; Next: PNode; END;
VAR
  Head, P, Q, Prev: PNode;
  I: Integer;
  X: LongInt;
  PX: ^LongInt;
  Total: LongInt;
BEGIN
  Head := NIL;
  FOR I := 1 TO 10 DO BEGIN
    New(P);
    P^.Value := I * I;
    P^.Next := Head;
    Head := P;
  END;
  Total := 0; P := Head;
  WHILE P <> NIL DO BEGIN Total := Total + P^.Value; P := P^.Next; END;
  WriteLn('list sum ', Total, ' head ', Head^.Value);
  Prev := NIL; P := Head;
  WHILE P <> NIL DO BEGIN Q := P^.Next; P^.Next := Prev; Prev := P; P := Q; END;
  Head := Prev;
  Write('reversed');
  P := Head;
  WHILE P <> NIL DO BEGIN Write(' ', P^.Value); P := P^.Next; END;
  WriteLn;
  WHILE Head <> NIL DO BEGIN P := Head; Head := Head^.Next; Dispose(P); END;
  IF Head = NIL THEN WriteLn('list freed');
  X := 41; PX := @X; PX^ := PX^ + 1;
  WriteLn('through pointer ', X);
  New(P); P^.Value := 7; P^.Next := NIL;
  Q := P; Q^.Value := Q^.Value * 6;
  WriteLn('shared ', P^.Value);
  Dispose(P);
END.
