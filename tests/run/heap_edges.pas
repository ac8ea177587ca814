{ EXPECT
  output: granules 16 16 32 32 48 64 80
  output: exact tail: block at the node 1, closing node 1, next block elsewhere 1
  output: zero-filled, neighbour intact: 1 1 1 1 1 1 1 1 1 1 1 1 1
  output: same hole again: 1 1 1 1 1 1 1 1 1 1 1 1 1
  output: segment wholly free again 1
  output: instance zero-filled 1
  output: second release: EInvalidPointer at the call 1
  output: inside a block: EInvalidPointer at the call 1
  output: into free memory: EInvalidPointer at the call 1
  output: nil: EInvalidPointer at the call 1
  output: too large: EOutOfMemory at the call 1
  output: refused releases changed nothing 1
  output: kept first, then given back 1
  output: kept segments taken again 1
  output: balance 0
}
{ The heap's quick paths at their edges: requests carved one behind the
  other from a segment's free tail (granules), the tail taken exactly
  (its closing node of size 0 stays), blocks zero-filled to their size
  and no further, a released block's hole taken again, the last block of
  a segment released (kept, and beyond the bound of kept segments given
  back), and refused requests raising their classes at the address of the
  call without changing the heap. }
PROGRAM HeapEdges;
TYPE
  PLong = ^LongWord;
  PBytes = ^TBytes;
  TBytes = array[0..9999] of Byte;
  TBlob = class
    Values: array[0..63] of LongInt;
  end;
CONST
  GranuleSizes: array[0..6] of LongWord = (1, 12, 13, 28, 29, 60, 61);
  FillSizes: array[0..12] of LongWord = (1, 3, 4, 5, 12, 13, 100, 127, 128, 129, 132, 500, 1000);
  Segments = 40;
VAR
  Start: LongWord;
  Big, Tail, Other, P, Q, G, Keep: Pointer;
  Blocks: array[0..6] of Pointer;
  Segs: array[1..Segments] of Pointer;
  Entries, Bases: array[1..Segments] of LongWord;
  Base, Node, I, J, Size: LongWord;
  Zeroed, Same: String;
  Ok: Boolean;
  Blob: TBlob;
  KeptCount, GivenBack: LongInt;

FUNCTION Load(Address: LongWord): LongWord;
VAR P: PLong;
BEGIN
  P := PLong(Address);
  Load := P^;
END;

{ The segment of a block: its header names the table entry that holds
  the segment's base. }
FUNCTION SegmentOf(P: Pointer): LongWord;
BEGIN
  SegmentOf := Load(Load(LongWord(P) - 4));
END;

FUNCTION Flag(B: Boolean): String;
BEGIN
  IF B THEN Flag := ' 1' ELSE Flag := ' 0';
END;

PROCEDURE Release(P: Pointer; Size: LongWord);
BEGIN
  FreeMem(P, Size);
END;

PROCEDURE Take(VAR P: Pointer; Size: LongWord);
BEGIN
  GetMem(P, Size);
END;

{ The refused request raises Want at an address inside Routine (the call
  into the heap), and the heap goes on. }
PROCEDURE Refused(const What, Want: String; Routine: Pointer; P: Pointer; Size: LongWord);
VAR
  Got: String;
  At: LongWord;
BEGIN
  Got := 'nothing';
  At := 0;
  TRY
    IF Want = 'EOutOfMemory' THEN Take(P, Size) ELSE Release(P, Size);
  EXCEPT
    ON E: SysException DO BEGIN
      Got := E.ClassName;
      At := E.RtlExcptAddr;
    END;
  END;
  WriteLn(What, ': ', Got, ' at the call',
    Flag((Got = Want) AND (At > LongWord(Routine)) AND (At < LongWord(Routine) + 64)));
END;

BEGIN
  Start := HeapFreeBytes;
  GetMem(Keep, 4);
  PLong(Keep)^ := 4711;
  { A segment of its own for Big (32 KB); its free tail lies behind Big
    and becomes the current segment's first free node. }
  GetMem(Big, 30000);
  Base := SegmentOf(Big);
  FOR I := 0 TO 6 DO GetMem(Blocks[I], GranuleSizes[I]);
  Write('granules');
  FOR I := 0 TO 5 DO Write(' ', LongWord(Blocks[I + 1]) - LongWord(Blocks[I]));
  GetMem(P, 16);
  WriteLn(' ', LongWord(P) - LongWord(Blocks[6]));
  FreeMem(P, 16);

  { The tail requested exactly: the closing node of size 0 follows in the
    segment's last 16 bytes. }
  Node := Load(Base + 12);
  Size := Load(Node + 4);
  GetMem(Tail, Size - 4);
  GetMem(Other, 16);
  WriteLn('exact tail: block at the node', Flag(LongWord(Tail) = Node + 4),
    ', closing node', Flag((Load(Base + 12) = Base + Load(Base + 4) - 16) AND (Load(Load(Base + 12) + 4) = 0)),
    ', next block elsewhere', Flag(SegmentOf(Other) <> Base));
  FreeMem(Other, 16);
  FreeMem(Tail, Size - 4);

  { Each size: taken at the tail's start with a guard block behind it,
    filled, released and taken again: the same hole, zero-filled, the
    guard untouched. }
  Zeroed := '';
  Same := '';
  FOR I := 0 TO 12 DO BEGIN
    GetMem(P, FillSizes[I]);
    GetMem(G, 16);
    FillChar(G^, 16, $5A);
    FillChar(P^, FillSizes[I], $A5);
    FreeMem(P, FillSizes[I]);
    GetMem(Q, FillSizes[I]);
    Ok := True;
    FOR J := 0 TO FillSizes[I] - 1 DO
      IF PBytes(Q)^[J] <> 0 THEN Ok := False;
    FOR J := 0 TO 15 DO
      IF PBytes(G)^[J] <> $5A THEN Ok := False;
    Zeroed := Zeroed + Flag(Ok);
    Same := Same + Flag(Q = P);
    FreeMem(Q, FillSizes[I]);
    FreeMem(G, 16);
  END;
  WriteLn('zero-filled, neighbour intact:', Zeroed);
  WriteLn('same hole again:', Same);

  { Every block of the segment released: one free node from base + 16 to
    the reserved last 16 bytes. }
  FOR I := 0 TO 6 DO FreeMem(Blocks[I], GranuleSizes[I]);
  FreeMem(Big, 30000);
  WriteLn('segment wholly free again', Flag((Load(Base + 12) = Base + 16) AND
    (Load(Base + 16 + 4) = Load(Base + 4) - 32) AND (Load(Base + 16 + 12) = 0)));

  Blob := TBlob.Create;
  FOR I := 0 TO 63 DO Blob.Values[I] := -1;
  Blob.Free;
  Blob := TBlob.Create;
  Ok := True;
  FOR I := 0 TO 63 DO
    IF Blob.Values[I] <> 0 THEN Ok := False;
  WriteLn('instance zero-filled', Flag(Ok));
  Blob.Free;

  GetMem(P, 24);
  GetMem(Q, 24);
  FreeMem(P, 24);
  Refused('second release', 'EInvalidPointer', @Release, P, 24);
  Refused('inside a block', 'EInvalidPointer', @Release, Pointer(LongWord(Q) + 16), 8);
  Refused('into free memory', 'EInvalidPointer', @Release, Q, 45);
  Refused('nil', 'EInvalidPointer', @Release, NIL, 8);
  Refused('too large', 'EOutOfMemory', @Take, NIL, $7FFFFFF8);
  FillChar(Q^, 24, 7);
  FreeMem(Q, 24);
  GetMem(G, 24);
  WriteLn('refused releases changed nothing', Flag((G = P) AND (PLong(Keep)^ = 4711)));
  FreeMem(G, 24);

  { Segments of one block each, released in turn: the first ones stay
    (kept for reuse), once the bound is reached the rest go back. }
  FOR I := 1 TO Segments DO BEGIN
    GetMem(Segs[I], 8156);
    Entries[I] := Load(LongWord(Segs[I]) - 4);
    Bases[I] := SegmentOf(Segs[I]);
  END;
  FOR I := 1 TO Segments DO FreeMem(Segs[I], 8156);
  KeptCount := 0;
  GivenBack := 0;
  Ok := True;
  FOR I := 1 TO Segments DO
    IF Load(Entries[I]) = Bases[I] THEN BEGIN
      Inc(KeptCount);
      IF GivenBack > 0 THEN Ok := False;
    END ELSE IF Load(Entries[I]) = 0 THEN Inc(GivenBack)
    ELSE Ok := False;
  WriteLn('kept first, then given back', Flag(Ok AND (KeptCount > 0) AND (GivenBack >= Segments - 32)));
  FOR I := 1 TO Segments DO GetMem(Segs[I], 8156);
  Ok := True;
  FOR I := 1 TO KeptCount DO BEGIN
    J := 1;
    WHILE (J <= Segments) AND (SegmentOf(Segs[J]) <> Bases[I]) DO Inc(J);
    IF J > Segments THEN Ok := False;
  END;
  WriteLn('kept segments taken again', Flag(Ok));
  FOR I := 1 TO Segments DO FreeMem(Segs[I], 8156);
  FreeMem(Keep, 4);
  WriteLn('balance ', LongInt(HeapFreeBytes - Start));
END.
