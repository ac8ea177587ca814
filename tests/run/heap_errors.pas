{ EXPECT
  output: second release: EInvalidPointer Invalid pointer operation (EInvalidPointer)
  output: foreign pointer: EInvalidPointer
  output: release of nil: EInvalidPointer
  output: too large: EOutOfMemory Out of memory (EOutOfMemory)
  output: damaged node: EInvalidHeap Heap corrupted or destroyed (EInvalidHeap)
  output: from the run-time: True
  output: earlier block 4711
  output: set aside 1
  output: heap usable 1
}
{ Heap errors raise their exception classes, which handlers take like
  any other: a second release, a pointer the heap never gave out and a
  release of nil (EInvalidPointer), a request no segment can hold
  (EOutOfMemory), a free node whose tag was overwritten (EInvalidHeap).
  Each leaves the heap as it was: earlier blocks keep their contents and
  the heap goes on working; the segment of the damaged node is set aside
  and no request searches it again. }
PROGRAM HeapErrors;
TYPE
  PLong = ^LongWord;
VAR
  Keep, A, Big, P: Pointer;
  Local: array[0..7] of LongWord;
  Tag: LongWord;
  FromRtl: Boolean;

PROCEDURE Show(const What: String; E: SysException; WithText: Boolean);
BEGIN
  IF WithText THEN WriteLn(What, ': ', E.ClassName, ' ', E.GetMessage)
  ELSE WriteLn(What, ': ', E.ClassName);
END;

BEGIN
  GetMem(Keep, 4);
  PLong(Keep)^ := 4711;
  GetMem(A, 24);
  FreeMem(A, 24);
  TRY
    FreeMem(A, 24);
  EXCEPT
    ON E: EInvalidPointer DO Show('second release', E, True);
  END;
  Local[0] := LongWord(@Local[4]);
  TRY
    FreeMem(@Local[1], 8);
  EXCEPT
    ON E: SysException DO Show('foreign pointer', E, False);
  END;
  TRY
    FreeMem(NIL, 8);
  EXCEPT
    ON E: SysException DO Show('release of nil', E, False);
  END;
  TRY
    GetMem(P, $7FFFFFF8);
  EXCEPT
    ON E: EOutOfMemory DO Show('too large', E, True);
  END;
  { A block alone in its segment: released, its segment is one free node
    at the block's header, which the next request of the size walks. }
  GetMem(Big, 30000);
  FreeMem(Big, 30000);
  Tag := PLong(LongWord(Big) - 4)^;
  PLong(LongWord(Big) - 4)^ := 0;
  FromRtl := False;
  TRY
    GetMem(P, 30000);
  EXCEPT
    ON E: EInvalidHeap DO BEGIN
      Show('damaged node', E, True);
      FromRtl := E.CameFromRtl;
    END;
  END;
  PLong(LongWord(Big) - 4)^ := Tag;
  WriteLn('from the run-time: ', FromRtl);
  WriteLn('earlier block ', PLong(Keep)^);
  GetMem(P, 30000);
  WriteLn('set aside ', Ord(P <> Big));
  PLong(P)^ := 99;
  GetMem(A, 100);
  FreeMem(A, 100);
  WriteLn('heap usable ', PLong(P)^ div 99);
  FreeMem(P, 30000);
END.
