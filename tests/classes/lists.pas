{ EXPECT
  output: new: count 0 capacity 0 array nil
  output: automatic: 16 32 48 64 80 96 112 128 144 162 182 204
  output: growth 100: 100 200 300
  output: insert at count: [1|2|3]; at count+1: EListError; at -1: EListError
  output: message: TList error exception (EListError) occured
  output: get -1: EListError; get count: EListError; first: EListError; last: EListError
  output: capacity below count: EListError; above the limit: EListError; kept 16 [1|2|3]
  output: capacity 0 of an empty list: 0 nil
  output: count 5: [1|2|3|0|0] capacity 5
  output: count 2: [1|2] freed 3 4 5 capacity 5
  output: delete 1 of [1|2|3]: freed 2 while held at 1 (count 3) -> [1|3]
  output: put, move, exchange: [9|3|7] freed none
  output: remove: 1 [5|6|6]; again: 1 [5|6]; absent: -1 [5|6] freed 6 6
  output: pack: [1|2] freed 0 0
  output: move 0 3: [2|3|4|1]; move 3 0: [4|1|2|3]; move 0 4: EListError
  output: exchange 0 5: EListError [1|2|3]
  output: clear: freed 1 2 3 capacity 0 nil
  output: items: 10 20 30, count 2 capacity 16
  output: quiet errors: get nil, insert 9 [1], delete 5 [1], move [1], capacity 16 count 1
  output: indexof 3: 2, of 9: -1, first 1 last 3
}
{ TList: the growth steps, the index and limit errors with their message,
  SETCAPACITY and SETCOUNT, the item hook (DELETE while the item is still
  in the list, SETCOUNT and CLEAR in index order, never for PUT, MOVE and
  EXCHANGE), REMOVE, PACK, MOVE both ways, the properties over the fields,
  and a descendant whose ERROR returns: the failing operation then does
  nothing. }
PROGRAM Lists;
USES SysUtils, Classes;
TYPE
  TWatch = CLASS
    Freed: String;
    List: TList;
    PROCEDURE OnFree(Sender: TObject; Item: Pointer);
  END;
  TQuietList = CLASS(TList)
    PROCEDURE Error; OVERRIDE;
  END;
VAR
  W: TWatch;
  L: TList;
  Q: TQuietList;

PROCEDURE TWatch.OnFree(Sender: TObject; Item: Pointer);
BEGIN
  IF NOT (Sender IS TList) THEN Freed := Freed + ' (not from a list)';
  Freed := Freed + ' ' + IntToDecStr(LongInt(Item));
  IF (List <> NIL) AND (List.IndexOf(Item) >= 0) THEN
    Freed := Freed + ' while held at ' + IntToDecStr(List.IndexOf(Item)) + ' (count ' + IntToDecStr(List.Count) + ')';
END;

PROCEDURE TQuietList.Error;
BEGIN
END;

FUNCTION P(N: LongInt): Pointer;
BEGIN
  P := Pointer(N);
END;

FUNCTION Items(List: TList): String;
VAR
  J: LongInt;
  R: String;
BEGIN
  R := '[';
  FOR J := 0 TO List.Count - 1 DO BEGIN
    IF J > 0 THEN R := R + '|';
    R := R + IntToDecStr(LongInt(List.Get(J)));
  END;
  Items := R + ']';
END;

PROCEDURE Fill(List: TList; N: LongInt);
VAR
  J: LongInt;
BEGIN
  List.Clear;
  FOR J := 1 TO N DO List.Add(P(J));
END;

{ The name of the exception a call raised, or 'no error'. }
FUNCTION Caught(E: Exception): String;
BEGIN
  IF E IS EListError THEN Caught := 'EListError' ELSE Caught := E.ClassName;
END;

PROCEDURE Growth(Step, Adds: LongInt; const Title: String);
VAR
  J, Last: LongInt;
BEGIN
  L := TList.Create;
  L.Growth := Step;
  Write(Title);
  Last := 0;
  FOR J := 1 TO Adds DO BEGIN
    L.Add(NIL);
    IF L.Capacity <> Last THEN BEGIN
      Last := L.Capacity;
      Write(' ', Last);
    END;
  END;
  WriteLn;
  L.Free;
END;

BEGIN
  W := TWatch.Create;
  L := TList.Create;
  Write('new: count ', L.Count, ' capacity ', L.Capacity, ' array ');
  IF L.List = NIL THEN WriteLn('nil') ELSE WriteLn('set');
  L.Free;
  Growth(0, 183, 'automatic:');
  Growth(100, 201, 'growth 100:');

  L := TList.Create;
  L.Add(P(1));
  L.Add(P(2));
  L.Insert(2, P(3));
  Write('insert at count: ', Items(L));
  TRY
    L.Insert(4, P(9));
  EXCEPT
    ON E: Exception DO Write('; at count+1: ', Caught(E));
  END;
  TRY
    L.Insert(-1, P(9));
  EXCEPT
    ON E: Exception DO WriteLn('; at -1: ', Caught(E));
  END;
  TRY
    L.Get(7);
  EXCEPT
    ON E: Exception DO WriteLn('message: ', E.GetMessage);
  END;

  L.Clear;
  TRY L.Get(-1); EXCEPT ON E: Exception DO Write('get -1: ', Caught(E)); END;
  TRY L.Get(0); EXCEPT ON E: Exception DO Write('; get count: ', Caught(E)); END;
  TRY L.First; EXCEPT ON E: Exception DO Write('; first: ', Caught(E)); END;
  TRY L.Last; EXCEPT ON E: Exception DO WriteLn('; last: ', Caught(E)); END;

  Fill(L, 3);
  TRY L.SetCapacity(2); EXCEPT ON E: Exception DO Write('capacity below count: ', Caught(E)); END;
  TRY L.Capacity := 536870912; EXCEPT ON E: Exception DO Write('; above the limit: ', Caught(E)); END;
  WriteLn('; kept ', L.Capacity, ' ', Items(L));
  L.Clear;
  L.SetCapacity(0);
  Write('capacity 0 of an empty list: ', L.Capacity);
  IF L.List = NIL THEN WriteLn(' nil') ELSE WriteLn(' set');

  Fill(L, 3);
  L.SetCapacity(3);
  L.Count := 5;
  WriteLn('count 5: ', Items(L), ' capacity ', L.Capacity);
  L.Put(3, P(4));
  L.Put(4, P(5));
  L.OnFreeItem := W.OnFree;
  L.SetCount(2);
  WriteLn('count 2: ', Items(L), ' freed', W.Freed, ' capacity ', L.Capacity);

  L.OnFreeItem := NIL;
  Fill(L, 3);
  L.OnFreeItem := W.OnFree;
  W.List := L;
  W.Freed := '';
  L.Delete(1);
  WriteLn('delete 1 of [1|2|3]: freed', W.Freed, ' -> ', Items(L));
  W.List := NIL;

  W.Freed := '';
  L.Put(0, P(9));
  L.Add(P(7));
  L.Move(1, 2);
  L.Exchange(1, 2);
  WriteLn('put, move, exchange: ', Items(L), ' freed none', W.Freed);

  L.OnFreeItem := NIL;
  L.Clear;
  L.Add(P(5)); L.Add(P(6)); L.Add(P(6)); L.Add(P(6));
  L.OnFreeItem := W.OnFree;
  W.Freed := '';
  Write('remove: ', L.Remove(P(6)), ' ', Items(L));
  Write('; again: ', L.Remove(P(6)), ' ', Items(L));
  WriteLn('; absent: ', L.Remove(P(8)), ' ', Items(L), ' freed', W.Freed);

  L.OnFreeItem := NIL;
  L.Clear;
  L.Add(NIL); L.Add(P(1)); L.Add(NIL); L.Add(P(2));
  L.OnFreeItem := W.OnFree;
  W.Freed := '';
  L.Pack;
  WriteLn('pack: ', Items(L), ' freed', W.Freed);

  L.OnFreeItem := NIL;
  Fill(L, 4);
  L.Move(0, 3);
  Write('move 0 3: ', Items(L));
  Fill(L, 4);
  L.Move(3, 0);
  Write('; move 3 0: ', Items(L));
  TRY L.Move(0, 4); EXCEPT ON E: Exception DO WriteLn('; move 0 4: ', Caught(E)); END;
  Fill(L, 3);
  TRY L.Exchange(0, 5); EXCEPT ON E: Exception DO WriteLn('exchange 0 5: ', Caught(E), ' ', Items(L)); END;

  L.OnFreeItem := W.OnFree;
  W.Freed := '';
  L.Clear;
  Write('clear: freed', W.Freed, ' capacity ', L.Capacity);
  IF L.List = NIL THEN WriteLn(' nil') ELSE WriteLn(' set');
  L.OnFreeItem := NIL;

  L.Add(P(1)); L.Add(P(2));
  L[0] := P(10);
  L.Items[1] := P(20);
  L.Add(P(30));
  Write('items: ', LongInt(L[0]), ' ', LongInt(L.Items[1]), ' ', LongInt(L.List^[2]));
  L.Count := 2;
  WriteLn(', count ', L.Count, ' capacity ', L.Capacity);
  L.Free;

  Q := TQuietList.Create;
  Q.Add(P(1));
  Write('quiet errors: get ');
  IF Q.Get(3) = NIL THEN Write('nil') ELSE Write('set');
  Q.Insert(9, P(2));
  Write(', insert 9 ', Items(Q));
  Q.Delete(5);
  Write(', delete 5 ', Items(Q));
  Q.Move(0, 7);
  Write(', move ', Items(Q));
  Q.SetCapacity(0);
  Q.SetCount(-1);
  WriteLn(', capacity ', Q.Capacity, ' count ', Q.Count);
  Q.Free;

  L := TList.Create;
  Fill(L, 3);
  WriteLn('indexof 3: ', L.IndexOf(P(3)), ', of 9: ', L.IndexOf(P(9)), ', first ', LongInt(L.First), ' last ', LongInt(L.Last));
  L.Free;
  W.Free;
END.
