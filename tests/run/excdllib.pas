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
{$IFDEF WIN32}
  LibFail NAME 'LibFail',
  LibDivide NAME 'LibDivide',
  LibFreed NAME 'LibFreed';
{$ELSE}
  LibFail INDEX 1,
  LibDivide INDEX 2,
  LibFreed INDEX 3;
{$ENDIF}

BEGIN
  Freed := 0;
  Zero := 0;
END.
