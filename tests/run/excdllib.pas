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

EXPORTS
  LibFail, LibDivide, LibFreed;

BEGIN
  Freed := 0;
  Zero := 0;
END.
