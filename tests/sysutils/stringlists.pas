{ EXPECT
  output: value of B [2], of D [] at -1
  output: after SETVALUE: [b=2|C|C=3]
  output: after SETVALUE of b: [b=7|C|C=3]
  output: sorted once: [b=7|C|C=3] changes 2/2
  output: sorted again: changes 3/3
  output: case-sensitive: [C|C=3|b=7] changes 5/5
  output: case-insensitive: [b=7|C|C=3] changes 7/7
  output: same flag again: [b=7|C|C=3] changes 8/8
  output: find d: False 3, b: True 0
  output: ignore: 1 1 count 3
  output: ! TStringList: Dupe error.
  output: accept: [a|b|b|c]
  output: ! Insertion into sorted list is not allowed.
  output: put on a sorted list refused: [a|b|b|c]
  output: ! TList error exception (EListError) occured
  output: text [a|b||c] [x] 2 lines of 255 and 45
  output: GETTEXT 7 bytes, GetTextStr 6
  output: moved [two|three|one] objects 2 3 1, freed none
  output: cleared: changing 1, freed 3 (last first: 3 2 1), changed 1
  output: sort [a|a|b|c]
  output: list grows 16 32 144 162, pack [5|6] count 2
}
{ The string lists: the Name=Value operations and the sorting and case
  setters, FIND, the duplicates policies, the list errors with their
  messages (PUT on a sorted list is refused, as INSERT is), text in and
  out, MOVE with objects, CLEAR with its events, the heap sort, and the
  growth of TList. }
PROGRAM StringLists;
USES SysUtils, Classes;
TYPE
  TWatch = CLASS
    Changing, Changed, Freed: LongInt;
    Order: String;
    PROCEDURE OnChanging(Sender: TObject);
    PROCEDURE OnChanged(Sender: TObject);
    PROCEDURE OnFree(Sender: TObject; Item: Pointer);
  END;
VAR
  L: TStringList;
  W: TWatch;
  V, S: String;
  Long: AnsiString;
  I, Index: LongInt;
  P: PChar;
  T: TList;

PROCEDURE TWatch.OnChanging(Sender: TObject);
BEGIN
  IF Sender = L THEN Inc(Changing);
END;

PROCEDURE TWatch.OnChanged(Sender: TObject);
BEGIN
  IF Sender = L THEN Inc(Changed);
END;

PROCEDURE TWatch.OnFree(Sender: TObject; Item: Pointer);
BEGIN
  IF Sender = L THEN Inc(Freed);
  Order := Order + ' ' + IntToDecStr(LongInt(Item));
END;

FUNCTION Obj(N: LongInt): TObject;
VAR
  P: Pointer;
BEGIN
  P := Pointer(N);
  Obj := TObject(P);
END;

FUNCTION Lines(List: TStrings): String;
VAR
  J: LongInt;
  R: String;
BEGIN
  R := '[';
  FOR J := 0 TO List.GetCount - 1 DO BEGIN
    IF J > 0 THEN R := R + '|';
    R := R + List.Get(J);
  END;
  Lines := R + ']';
END;

PROCEDURE Fill(List: TStrings; const A, B, C, D: String);
BEGIN
  List.Clear;
  IF A <> '' THEN List.Add(A);
  IF B <> '' THEN List.Add(B);
  IF C <> '' THEN List.Add(C);
  IF D <> '' THEN List.Add(D);
END;

BEGIN
  W := TWatch.Create;
  L := TStringList.Create;
  Fill(L, 'A=1', 'b=2', 'C', '');
  I := L.FindValue('D', V);
  WriteLn('value of B [', L.GetValue('B'), '], of D [', V, '] at ', I);
  L.SetValue('A', '');
  L.SetValue('C', '3');
  L.SetValue('E', '');
  WriteLn('after SETVALUE: ', Lines(L));
  L.SetValue('b', '7');
  WriteLn('after SETVALUE of b: ', Lines(L));
  L.FOnChanging := W.OnChanging;
  L.FOnChange := W.OnChanged;
  L.SetSorted(True);
  WriteLn('sorted once: ', Lines(L), ' changes ', W.Changing, '/', W.Changed);
  L.SetSorted(True);
  WriteLn('sorted again: changes ', W.Changing, '/', W.Changed);
  L.SetCaseSensitive(True);
  WriteLn('case-sensitive: ', Lines(L), ' changes ', W.Changing, '/', W.Changed);
  L.SetCaseSensitive(False);
  WriteLn('case-insensitive: ', Lines(L), ' changes ', W.Changing, '/', W.Changed);
  L.SetCaseSensitive(False);
  WriteLn('same flag again: ', Lines(L), ' changes ', W.Changing, '/', W.Changed);
  L.FOnChanging := NIL;
  L.FOnChange := NIL;
  Write('find d: ', L.Find('d', Index), ' ', Index);
  WriteLn(', b: ', L.Find('B=7', Index), ' ', Index);

  Fill(L, 'a', 'b', 'c', '');
  L.FDuplicates := dupIgnore;
  WriteLn('ignore: ', L.Add('b'), ' ', L.Add('B'), ' count ', L.GetCount);
  L.FDuplicates := dupError;
  TRY
    L.Add('b');
  EXCEPT
    ON E: EStringListError DO WriteLn('! ', E.GetMessage);
  END;
  L.FDuplicates := dupAccept;
  L.Add('b');
  WriteLn('accept: ', Lines(L));
  TRY
    L.Insert(0, 'z');
  EXCEPT
    ON E: EListError DO WriteLn('! ', E.GetMessage);
  END;
  TRY
    L.Put(0, 'z');
  EXCEPT
    ON E: EListError DO WriteLn('put on a sorted list refused: ', Lines(L));
  END;
  TRY
    L.Get(4);
  EXCEPT
    ON E: EListError DO WriteLn('! ', E.GetMessage);
  END;

  L.SetSorted(False);
  L.SetText('a'#13#10'b'#10#13'c');
  Write('text ', Lines(L));
  L.SetText('x'#26'y');
  Write(' ', Lines(L));
  Long := '';
  FOR I := 1 TO 150 DO Long := Long + 'ab';
  L.SetTextStr(Long);
  WriteLn(' ', L.GetCount, ' lines of ', Length(L.Get(0)), ' and ', Length(L.Get(1)));
  Fill(L, 'a', 'b', '', '');
  P := L.GetText;
  Write('GETTEXT ', StrLen(P) + 1, ' bytes');
  StrDispose(P);
  WriteLn(', GetTextStr ', Length(L.GetTextStr));

  L.Clear;
  L.FOnFreeItem := W.OnFree;
  L.AddObject('one', Obj(1));
  L.AddObject('two', Obj(2));
  L.AddObject('three', Obj(3));
  L.Move(0, 2);
  WriteLn('moved ', Lines(L), ' objects ', LongInt(L.GetObject(0)), ' ', LongInt(L.GetObject(1)), ' ',
    LongInt(L.GetObject(2)), ', freed none');
  W.Changing := 0;
  W.Changed := 0;
  W.Freed := 0;
  W.Order := '';
  L.FOnChanging := W.OnChanging;
  L.FOnChange := W.OnChanged;
  L.Move(2, 0);
  W.Changing := 0;
  W.Changed := 0;
  L.BeginUpdate;
  L.EndUpdate;
  W.Changing := 0;
  W.Changed := 0;
  L.Clear;
  WriteLn('cleared: changing ', W.Changing, ', freed ', W.Freed, ' (last first:', W.Order, '), changed ', W.Changed);
  L.Clear;
  L.FOnChanging := NIL;
  L.FOnChange := NIL;
  L.FOnFreeItem := NIL;
  Fill(L, 'b', 'a', 'c', 'a');
  L.Sort;
  WriteLn('sort ', Lines(L));
  L.Free;

  T := TList.Create;
  Write('list grows');
  FOR I := 1 TO 163 DO BEGIN
    T.Add(NIL);
    IF (I = 1) OR (I = 17) OR (I = 129) OR (I = 145) THEN Write(' ', T.FCapacity);
  END;
  T.Clear;
  T.Add(NIL);
  T.Add(Obj(5));
  T.Add(NIL);
  T.Add(Obj(6));
  T.Pack;
  WriteLn(', pack [', LongInt(T.Get(0)), '|', LongInt(T.Get(1)), '] count ', T.FCount);
  T.Free;
  W.Free;
END.
