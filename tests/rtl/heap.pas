{ EXPECT
  output: segment 8192
  output: granules 16 16 32
  output: reuse yes
  output: first fit takes the first hole
  output: best fit takes the last of the smallest
  output: exact 8156 in 8192, 8157 in 16384
  output: zero size nil
  match: Exception occured: Invalid pointer operation \(EInvalidPointer\) at \$[0-9A-F]+
  output: Program is terminated.
  output: kept 12345
  exit: 217
}
{ The heap's layout as a program sees it: 8 KB segments, 16-byte granules
  behind a 4-byte header that leads to the segment, reuse of a released
  block, first and best fit, and a second release refused (an
  EInvalidPointer nothing handles) without harm to the blocks allocated
  before. }
PROGRAM Heap;
TYPE
  PLong = ^LongWord;
VAR
  P1, P2, P3, P4, P5, Q: Pointer;
  A, B, C, S1, S2, S3, F: Pointer;
  Big1, Big2: Pointer;
  Keep: PLong;
  Save: Pointer;

FUNCTION Load(Address: LongWord): LongWord;
VAR P: PLong;
BEGIN
  P := PLong(Address);
  Load := P^;
END;

{ Size of the segment that holds the block at P: the header names the
  segment's table entry, which holds the segment's base; the segment's
  head node gives its size. }
FUNCTION SegmentSize(P: Pointer): LongWord;
VAR Entry, Base: LongWord;
BEGIN
  Entry := Load(LongWord(P) - 4);
  Base := Load(Entry);
  SegmentSize := Load(Base + 4);
END;

PROCEDURE Report;
BEGIN
  ExitProc := Save;
  WriteLn('kept ', Keep^);
END;

BEGIN
  GetMem(Keep, 4);
  Keep^ := 12345;
  GetMem(P1, 1);
  WriteLn('segment ', SegmentSize(P1));
  GetMem(P2, 12);
  GetMem(P3, 13);
  GetMem(P4, 1);
  WriteLn('granules ', LongWord(P2) - LongWord(P1), ' ', LongWord(P3) - LongWord(P2), ' ',
    LongWord(P4) - LongWord(P3));
  FreeMem(P3, 13);
  GetMem(P5, 20);
  IF P5 = P3 THEN WriteLn('reuse yes') ELSE WriteLn('reuse no');
  GetMem(A, 60); GetMem(S1, 12);
  GetMem(B, 44); GetMem(S2, 12);
  GetMem(C, 44); GetMem(S3, 12);
  FreeMem(A, 60); FreeMem(B, 44); FreeMem(C, 44);
  GetMem(F, 20);
  IF F = A THEN WriteLn('first fit takes the first hole') ELSE WriteLn('first fit missed');
  FreeMem(F, 20);
  HeapBestFit := True;
  GetMem(F, 20);
  IF F = C THEN WriteLn('best fit takes the last of the smallest') ELSE WriteLn('best fit missed');
  HeapBestFit := False;
  GetMem(Big1, 8156);
  GetMem(Big2, 8157);
  WriteLn('exact 8156 in ', SegmentSize(Big1), ', 8157 in ', SegmentSize(Big2));
  GetMem(Q, 0);
  IF Q = NIL THEN WriteLn('zero size nil');
  Save := ExitProc;
  ExitProc := @Report;
  GetMem(Q, 16);
  FreeMem(Q, 16);
  FreeMem(Q, 16);
  WriteLn('not reached');
END.
