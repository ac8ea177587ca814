{ The second unit of unit_lists: a pointer to a record of the first unit
  and a record of its own that points to itself and to that record. }
UNIT Unit_Lists_More;

INTERFACE

USES Unit_Lists_Part;

TYPE
  PRemote = ^TNode;
  PHolder = ^THolder;
  THolder = RECORD
    First: PRemote;
    Again: PHolder;
    Chain: PChain;
  END;

FUNCTION Count(H: PRemote): LongInt;

IMPLEMENTATION

FUNCTION Count(H: PRemote): LongInt;
VAR N: LongInt;
BEGIN
  N := 0;
  WHILE H <> NIL DO BEGIN
    Inc(N);
    H := H^.Next;
  END;
  Count := N;
END;

END.
