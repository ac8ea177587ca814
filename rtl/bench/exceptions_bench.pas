{ The cost of exception frames under os2run: entering and leaving a
  TRY/FINALLY and a TRY/EXCEPT block, and a raise with its landing, each
  against a plain call.  Times come from the millisecond counter. }
PROGRAM ExceptionsBench;
CONST
  Rounds = 1000000;
  Raises = 100000;
VAR
  I, Sink: LongInt;
  T0, T1: LongWord;

FUNCTION DosQuerySysInfo(First, Last: LongWord; VAR Buf: LongWord; Size: LongWord): LongWord;
  APIENTRY; EXTERNAL 'DOSCALLS' INDEX 348;

FUNCTION Now: LongWord;
VAR
  Ms: LongWord;
BEGIN
  DosQuerySysInfo(14, 14, Ms, 4);
  Now := Ms;
END;

PROCEDURE Report(const What: String; Ms, N: LongWord);
BEGIN
  WriteLn(What, ': ', (Ms * 1000000) DIV N, ' ns each (', N, ' in ', Ms, ' ms)');
END;

PROCEDURE Plain;
BEGIN
  Inc(Sink);
END;

PROCEDURE Guarded;
BEGIN
  TRY
    Inc(Sink);
  FINALLY
    Inc(Sink);
  END;
END;

PROCEDURE Excepted;
BEGIN
  TRY
    Inc(Sink);
  EXCEPT
    Inc(Sink);
  END;
END;

PROCEDURE Landing;
BEGIN
  TRY
    RAISE SysException.Create('');
  EXCEPT
    Inc(Sink);
  END;
END;

BEGIN
  Sink := 0;
  T0 := Now;
  FOR I := 1 TO Rounds DO Plain;
  T1 := Now;
  Report('call without a frame', T1 - T0, Rounds);
  T0 := Now;
  FOR I := 1 TO Rounds DO Guarded;
  T1 := Now;
  Report('TRY/FINALLY entered and left', T1 - T0, Rounds);
  T0 := Now;
  FOR I := 1 TO Rounds DO Excepted;
  T1 := Now;
  Report('TRY/EXCEPT entered and left', T1 - T0, Rounds);
  T0 := Now;
  FOR I := 1 TO Raises DO Landing;
  T1 := Now;
  Report('raise and landing', T1 - T0, Raises);
END.
