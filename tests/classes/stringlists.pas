{ EXPECT
  output: unsorted ignore: 0 1 2 3 4 [c|a|b|a|B] events 5/5
  output: unsorted accept: 0 1 2 3 4 [c|a|b|a|B] events 5/5
  output: unsorted error: 0 1 2 3 4 [c|a|b|a|B] events 5/5
  output: sorted ignore: 0 0 1 0 1 [a|b|c] events 3/3
  output: sorted accept: 0 0 1 0 2 [a|a|B|b|c] events 5/5
  output: sorted error: 0 0 1 ! ! [a|b|c] events 3/3
  output: dupe message: TStringList: Dupe error.
  output: case-sensitive sorted: [A|B|a|b] b at 3, C at -1
  output: case-sensitive unsorted: A at 0, a at -1; case-insensitive: a at 0
  output: find in empty: False 0; d: False 2; b: False 1; c: True 1; A: True 0
  output: nested update: 1/1
  output: insert into sorted: Insertion into sorted list is not allowed. events 1/0
  output: put into sorted: refused [a|b|c] events 1/0
  output: exchange 1/1, delete 1/1, put object 0/0, sort of one 0/0, sort 1/1
  output: clear: 1/1 freed 3 2 1; clear of empty: 0/0
  output: assign: [x|y] 1/1; add strings: [x|y|x|y] 1/1; assign itself: 0/0
  output: objects: [one|two|three] 1 2 3; exchange 3 2 1; move [two|one|three] 2 1 3 freed none
  output: delete: freed 0 once
  output: properties: count 3, [0] x, Strings[1] y, Objects[1] 7, Values[key] v
  output: text: [a|b||c] back a/b//c/ 11 characters
  output: equals: A a False, A A True, A|B A False
  output: stream: [keep|one||three] 14 bytes
  output: file: [x|yy||255 characters] then 255+45 of a longer line
  output: destroy: 0/0 change events, freed 2 1
  output: heap sort: 3000 lines in order, same lines True
}
{ TStringList: unsorted and sorted lists under each duplicates policy
  (the indexes ADD returns, the lines, the change events), case rules,
  FIND on a sorted list, the events of each operation and of nested
  updates, PUT refused on a sorted list, objects kept with their strings,
  the properties over the slots, the text and stream round trips, and the
  heap sort of a large list. }
PROGRAM StringLists;
USES SysUtils, Classes;
TYPE
  TWatch = CLASS
    Changing, Changed: LongInt;
    Freed: String;
    PROCEDURE OnChanging(Sender: TObject);
    PROCEDURE OnChanged(Sender: TObject);
    PROCEDURE OnFree(Sender: TObject; Item: Pointer);
    PROCEDURE Reset;
    FUNCTION Counts: String;
  END;
VAR
  W: TWatch;
  L, M: TStringList;
  Dup: TDuplicates;
  S: String;
  I, Index: LongInt;
  Mem: TMemoryStream;
  F: TFileStream;
  Seed, Sum1, Sum2: LongWord;
  InOrder: Boolean;

PROCEDURE TWatch.OnChanging(Sender: TObject);
BEGIN
  IF Sender IS TStringList THEN Inc(Changing);
END;

PROCEDURE TWatch.OnChanged(Sender: TObject);
BEGIN
  IF Sender IS TStringList THEN Inc(Changed);
END;

PROCEDURE TWatch.OnFree(Sender: TObject; Item: Pointer);
BEGIN
  IF Sender IS TStringList THEN Freed := Freed + ' ' + IntToDecStr(LongInt(Item));
END;

PROCEDURE TWatch.Reset;
BEGIN
  Changing := 0;
  Changed := 0;
  Freed := '';
END;

FUNCTION TWatch.Counts: String;
BEGIN
  Counts := IntToDecStr(Changing) + '/' + IntToDecStr(Changed);
END;

FUNCTION Obj(N: LongInt): TObject;
BEGIN
  Obj := TObject(Pointer(N));
END;

FUNCTION Lines(List: TStrings): String;
VAR
  J: LongInt;
  R: String;
BEGIN
  R := '[';
  FOR J := 0 TO List.Count - 1 DO BEGIN
    IF J > 0 THEN R := R + '|';
    R := R + List[J];
  END;
  Lines := R + ']';
END;

FUNCTION NewList: TStringList;
VAR
  R: TStringList;
BEGIN
  R := TStringList.Create;
  R.OnChanging := W.OnChanging;
  R.OnChange := W.OnChanged;
  R.OnFreeItem := W.OnFree;
  W.Reset;
  NewList := R;
END;

{ Adds c, a, b, a, B and shows what each ADD returned. }
PROCEDURE Policy(Sorted: Boolean; Dup: TDuplicates; const Title: String);
CONST
  Words: ARRAY[1..5] OF String[1] = ('c', 'a', 'b', 'a', 'B');
VAR
  J: LongInt;
BEGIN
  L := NewList;
  L.Sorted := Sorted;
  L.Duplicates := Dup;
  W.Reset;
  Write(Title, ':');
  FOR J := 1 TO 5 DO
    TRY
      Write(' ' + IntToDecStr(L.Add(Words[J])));
    EXCEPT
      ON E: EStringListError DO BEGIN
        Write(' !');
        S := E.GetMessage;
      END;
    END;
  WriteLn(' ', Lines(L), ' events ', W.Counts);
  L.Free;
END;

FUNCTION NextWord: String;
VAR
  R: String;
  J, N: LongInt;
BEGIN
  Seed := Seed * 1103515245 + 12345;
  N := 1 + (Seed SHR 16) MOD 8;
  R := '';
  FOR J := 1 TO N DO BEGIN
    Seed := Seed * 1103515245 + 12345;
    R := R + Chr(Ord('a') + (Seed SHR 16) MOD 26);
  END;
  NextWord := R;
END;

FUNCTION Checksum(List: TStrings): LongWord;
VAR
  J, K: LongInt;
  R: LongWord;
  T: String;
BEGIN
  R := 0;
  FOR J := 0 TO List.Count - 1 DO BEGIN
    T := List[J];
    FOR K := 1 TO Length(T) DO R := R + LongWord(Ord(T[K])) * LongWord(K) * 7919;
    R := R + LongWord(Length(T)) * 104729;
  END;
  Checksum := R;
END;

BEGIN
  W := TWatch.Create;
  FOR Dup := dupIgnore TO dupError DO
    CASE Dup OF
      dupIgnore: Policy(False, Dup, 'unsorted ignore');
      dupAccept: Policy(False, Dup, 'unsorted accept');
      dupError: Policy(False, Dup, 'unsorted error');
    END;
  Policy(True, dupIgnore, 'sorted ignore');
  Policy(True, dupAccept, 'sorted accept');
  Policy(True, dupError, 'sorted error');
  WriteLn('dupe message: ', S);

  L := NewList;
  L.CaseSensitive := True;
  L.Sorted := True;
  L.Add('b'); L.Add('B'); L.Add('a'); L.Add('A');
  WriteLn('case-sensitive sorted: ', Lines(L), ' b at ', L.IndexOf('b'), ', C at ', L.IndexOf('C'));
  L.Sorted := False;
  L.Clear;
  L.Add('A');
  Write('case-sensitive unsorted: A at ', L.IndexOf('A'), ', a at ', L.IndexOf('a'));
  L.CaseSensitive := False;
  WriteLn('; case-insensitive: a at ', L.IndexOf('a'));
  L.Clear;
  L.Sorted := True;
  Write('find in empty: ', L.Find('x', Index), ' ', Index);
  L.Add('c'); L.Add('a');
  Write('; d: ', L.Find('d', Index), ' ', Index);
  Write('; b: ', L.Find('b', Index), ' ', Index);
  Write('; c: ', L.Find('c', Index), ' ', Index);
  WriteLn('; A: ', L.Find('A', Index), ' ', Index);
  L.Free;

  L := NewList;
  L.BeginUpdate;
  L.BeginUpdate;
  L.Add('x'); L.Add('y'); L.Add('z');
  L.EndUpdate;
  L.EndUpdate;
  WriteLn('nested update: ', W.Counts);
  L.Clear;
  L.Sorted := True;
  L.Add('a'); L.Add('b'); L.Add('c');
  W.Reset;
  TRY
    L.Insert(0, 'z');
  EXCEPT
    ON E: EListError DO WriteLn('insert into sorted: ', E.GetMessage, ' events ', W.Counts);
  END;
  W.Reset;
  TRY
    L[0] := 'z';
  EXCEPT
    ON E: EListError DO WriteLn('put into sorted: refused ', Lines(L), ' events ', W.Counts);
  END;
  L.Sorted := False;
  W.Reset;
  L.Exchange(0, 2);
  Write('exchange ', W.Counts);
  W.Reset;
  L.Delete(0);
  Write(', delete ', W.Counts);
  W.Reset;
  L.PutObject(0, Obj(5));
  L.Objects[1] := Obj(6);
  Write(', put object ', W.Counts);
  M := NewList;
  M.Add('q');
  W.Reset;
  M.Sort;
  Write(', sort of one ', W.Counts);
  W.Reset;
  L.Sort;
  WriteLn(', sort ', W.Counts);
  M.Clear;
  M.AddObject('a', Obj(1)); M.AddObject('b', Obj(2)); M.AddObject('c', Obj(3));
  W.Reset;
  M.Clear;
  Write('clear: ', W.Counts, ' freed', W.Freed);
  W.Reset;
  M.Clear;
  WriteLn('; clear of empty: ', W.Counts);

  M.Add('x'); M.Add('y');
  L.OnFreeItem := NIL;
  W.Reset;
  L.Assign(M);
  Write('assign: ', Lines(L), ' ', W.Counts);
  W.Reset;
  L.AddStrings(M);
  Write('; add strings: ', Lines(L), ' ', W.Counts);
  W.Reset;
  L.Assign(L);
  WriteLn('; assign itself: ', W.Counts);
  L.Free;
  M.Free;

  L := NewList;
  L.AddObject('one', Obj(1));
  L.AddObject('three', Obj(3));
  L.InsertObject(1, 'two', Obj(2));
  Write('objects: ', Lines(L), ' ', LongInt(L.Objects[0]), ' ', LongInt(L.Objects[1]), ' ', LongInt(L.Objects[2]));
  L.Exchange(0, 2);
  Write('; exchange ', LongInt(L.Objects[0]), ' ', LongInt(L.Objects[1]), ' ', LongInt(L.Objects[2]));
  L.Exchange(0, 2);
  W.Reset;
  L.Move(0, 1);
  WriteLn('; move ', Lines(L), ' ', LongInt(L.Objects[0]), ' ', LongInt(L.Objects[1]), ' ',
    LongInt(L.Objects[2]), ' freed none', W.Freed);
  L.Add('plain');
  W.Reset;
  L.Delete(3);
  WriteLn('delete: freed', W.Freed, ' once');
  L.Free;

  L := NewList;
  L.Add('x');
  L.AddObject('y', Obj(7));
  L.Values['key'] := 'v';
  WriteLn('properties: count ', L.Count, ', [0] ', L[0], ', Strings[1] ', L.Strings[1], ', Objects[1] ',
    LongInt(L.Objects[1]), ', Values[key] ', L.Values['key']);
  L.Text := 'a'#13#10'b'#10#13'c';
  S := '';
  FOR I := 1 TO Length(L.Text) DO
    IF L.Text[I] = #13 THEN S := S + '/'
    ELSE IF L.Text[I] <> #10 THEN S := S + L.Text[I];
  WriteLn('text: ', Lines(L), ' back ', S, ' ', Length(L.Text), ' characters');
  L.Free;

  L := TStringList.Create;
  M := TStringList.Create;
  L.Add('A');
  M.Add('a');
  Write('equals: A a ', L.Equals(M));
  M[0] := 'A';
  Write(', A A ', L.Equals(M));
  L.Add('B');
  WriteLn(', A|B A ', L.Equals(M));
  L.Clear;
  M.Clear;

  L.Add('one'); L.Add(''); L.Add('three');
  Mem := TMemoryStream.Create;
  L.SaveToStream(Mem);
  M.Add('keep');
  Mem.Position := 0;
  M.LoadFromStream(Mem);
  WriteLn('stream: ', Lines(M), ' ', Mem.Size, ' bytes');
  Mem.Free;

  L.Clear;
  L.Add('x'); L.Add('yy'); L.Add('');
  S := '';
  FOR I := 1 TO 255 DO S := S + Chr(Ord('a') + I MOD 26);
  L.Add(S);
  F := TFileStream.Create('LINES.TXT', $FFFF);
  L.SaveToStream(F);
  F.Free;
  F := TFileStream.Create('LINES.TXT', $40);
  M.Clear;
  M.LoadFromStream(F);
  F.Free;
  IF M[3] = S THEN M[3] := '255 characters';
  Write('file: ', Lines(M));
  F := TFileStream.Create('LINES.TXT', $FFFF);
  F.WriteBuffer(S[1], 255);
  F.WriteBuffer(S[1], 45);
  F.Free;
  F := TFileStream.Create('LINES.TXT', $40);
  M.Clear;
  M.LoadFromStream(F);
  F.Free;
  WriteLn(' then ', Length(M[0]), '+', Length(M[1]), ' of a longer line');
  L.Free;
  M.Free;

  L := NewList;
  L.AddObject('a', Obj(1));
  L.AddObject('b', Obj(2));
  W.Reset;
  L.Free;
  WriteLn('destroy: ', W.Counts, ' change events, freed', W.Freed);

  L := TStringList.Create;
  Seed := 7;
  FOR I := 1 TO 3000 DO L.Add(NextWord);
  Sum1 := Checksum(L);
  L.Sort;
  InOrder := True;
  FOR I := 1 TO L.Count - 1 DO
    IF CompareText(L[I - 1], L[I]) > 0 THEN InOrder := False;
  Sum2 := Checksum(L);
  Write('heap sort: ', L.Count, ' lines');
  IF InOrder THEN Write(' in order') ELSE Write(' out of order');
  WriteLn(', same lines ', Sum1 = Sum2);
  L.Free;
  W.Free;
END.
