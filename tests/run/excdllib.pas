{ The library of exc_dll: a raise through its own FINALLY part, and a
  division without a frame of its own. }
LIBRARY ExcDlLib;

TYPE
  ELibError = CLASS(SysException)
    DESTRUCTOR Destroy; OVERRIDE;
  END;

VAR
  Freed, Zero: LongInt;

DESTRUCTOR ELibError.Destroy;
BEGIN
  Inc(Freed);
  INHERITED Destroy;
END;

PROCEDURE LibFail;
BEGIN
  TRY
    RAISE ELibError.Create('from the library');
  FINALLY
    WriteLn('library finally');
  END;
END;

FUNCTION LibDivide(N: LongInt): LongInt;
BEGIN
  LibDivide := N DIV Zero;
END;

FUNCTION LibFreed: LongInt;
BEGIN
  LibFreed := Freed;
END;

{ The library heap's count of free bytes. }
FUNCTION LibHeapFree: LongWord;
BEGIN
  LibHeapFree := HeapFreeBytes;
END;

EXPORTS
  LibFail, LibDivide, LibFreed, LibHeapFree;

BEGIN
  Freed := 0;
  Zero := 0;
END.
