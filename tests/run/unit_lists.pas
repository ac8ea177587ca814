{ EXPECT
  options: -M
  output: list 4 3 2 1
  output: total 10 count 4
  output: alpha 5 alpha
  output: chain 10
  output: item 7
  output: item 8
  output: holder 4 6
}
{ Types of a unit that point to themselves, or to each other, through
  pointers declared before them: a list built by the unit's routines, two
  records that point to each other, an object chain, a record holding a
  procedure whose parameter points back to the record; and a second unit
  with a pointer to the first unit's record. }
PROGRAM UnitLists;
USES Unit_Lists_Part, Unit_Lists_More;

PROCEDURE Show(Item: PItem);
BEGIN
  WriteLn('item ', Item^.N);
END;

VAR
  Head: PNode;
  I: LongInt;
  L: TLeft;
  R: TRight;
  C1, C2: PChain;
  First, Second: TItem;
  P: PItem;
  Hold: THolder;

BEGIN
  Head := NIL;
  FOR I := 1 TO 4 DO Push(Head, I);
  Print(Head);
  WriteLn('total ', Total(Head), ' count ', Count(Head));

  L.Name := 'alpha';
  L.Partner := @R;
  R.Count := 5;
  R.Back := @L;
  WriteLn(L.Partner^.Back^.Name, ' ', L.Partner^.Count, ' ', R.Back^.Partner^.Back^.Name);

  New(C1, Init(4, NIL));
  New(C2, Init(6, C1));
  WriteLn('chain ', C2^.Sum);

  Second.N := 8;
  Second.Visit := Show;
  Second.Rest := NIL;
  First.N := 7;
  First.Visit := Show;
  First.Rest := @Second;
  P := @First;
  WHILE P <> NIL DO BEGIN
    P^.Visit(P);
    P := P^.Rest;
  END;

  Hold.First := Head;
  Hold.Again := @Hold;
  Hold.Chain := C2;
  WriteLn('holder ', Hold.Again^.First^.Value, ' ', Hold.Again^.Chain^.Tag);
END.
