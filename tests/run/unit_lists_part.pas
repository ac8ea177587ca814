{ The unit of unit_lists: types that reach themselves through pointers,
  each pointer declared before the type it points to. }
UNIT Unit_Lists_Part;

INTERFACE

TYPE
  PNode = ^TNode;
  TNode = RECORD
    Value: LongInt;
    Next: PNode;
  END;

  PLeft = ^TLeft;
  PRight = ^TRight;
  TLeft = RECORD
    Name: String[7];
    Partner: PRight;
  END;
  TRight = RECORD
    Count: LongInt;
    Back: PLeft;
  END;

  PChain = ^TChain;
  TChain = OBJECT
    Tag: LongInt;
    Link: PChain;
    CONSTRUCTOR Init(ATag: LongInt; ALink: PChain);
    FUNCTION Sum: LongInt; VIRTUAL;
  END;

  PItem = ^TItem;
  TVisit = PROCEDURE(Item: PItem);
  TItem = RECORD
    N: LongInt;
    Visit: TVisit;
    Rest: PItem;
  END;

PROCEDURE Push(VAR Head: PNode; V: LongInt);
FUNCTION Total(Head: PNode): LongInt;
PROCEDURE Print(Head: PNode);

IMPLEMENTATION

PROCEDURE Push(VAR Head: PNode; V: LongInt);
VAR N: PNode;
BEGIN
  New(N);
  N^.Value := V;
  N^.Next := Head;
  Head := N;
END;

FUNCTION Total(Head: PNode): LongInt;
VAR Sum: LongInt;
BEGIN
  Sum := 0;
  WHILE Head <> NIL DO BEGIN
    Sum := Sum + Head^.Value;
    Head := Head^.Next;
  END;
  Total := Sum;
END;

PROCEDURE Print(Head: PNode);
BEGIN
  Write('list');
  WHILE Head <> NIL DO BEGIN
    Write(' ', Head^.Value);
    Head := Head^.Next;
  END;
  WriteLn;
END;

CONSTRUCTOR TChain.Init(ATag: LongInt; ALink: PChain);
BEGIN
  Tag := ATag;
  Link := ALink;
END;

FUNCTION TChain.Sum: LongInt;
BEGIN
  IF Link = NIL THEN Sum := Tag ELSE Sum := Tag + Link^.Sum;
END;

END.
