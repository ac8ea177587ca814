{ EXPECT
  output: thread 1: 200 caught, 0 strays
  output: thread 2: 200 caught, 0 strays
  output: live 0
  os2only: its threads are made with DOSCALLS
}
{ Two threads raise and catch at the same time: each exception lands on
  a frame of the thread that raised it. }
PROGRAM ExcThreads;
TYPE
  ETagged = CLASS(SysException)
    Tag: LongWord;
    CONSTRUCTOR Make(ATag: LongWord);
    DESTRUCTOR Destroy; OVERRIDE;
  END;

VAR
  { Counted by tag, so each thread counts only its own objects. }
  Live: ARRAY[1..2] OF LongInt;
  Caught, Strays: ARRAY[1..2] OF LongInt;

FUNCTION DosCreateThread(VAR Tid: LongWord; Code: Pointer; Param, Flags, StackSize: LongWord): LongWord;
  APIENTRY; EXTERNAL 'DOSCALLS' INDEX 311;
FUNCTION DosWaitThread(VAR Tid: LongWord; Option: LongWord): LongWord;
  APIENTRY; EXTERNAL 'DOSCALLS' INDEX 349;

CONSTRUCTOR ETagged.Make(ATag: LongWord);
BEGIN
  INHERITED Create('tagged');
  Tag := ATag;
  Inc(Live[Tag]);
END;

DESTRUCTOR ETagged.Destroy;
BEGIN
  Dec(Live[Tag]);
  INHERITED Destroy;
END;

PROCEDURE Throw(Tag: LongWord);
BEGIN
  RAISE ETagged.Make(Tag);
END;

FUNCTION Worker(Param: LongWord): LongWord; APIENTRY;
VAR
  I: LongInt;
BEGIN
  FOR I := 1 TO 200 DO
    TRY
      Throw(Param);
    EXCEPT
      ON E: ETagged DO
        IF E.Tag = Param THEN Inc(Caught[Param]) ELSE Inc(Strays[Param]);
    END;
  Result := 0;
END;

VAR
  T1, T2: LongWord;
  K: LongInt;
BEGIN
  FOR K := 1 TO 2 DO BEGIN
    Live[K] := 0;
    Caught[K] := 0;
    Strays[K] := 0;
  END;
  DosCreateThread(T1, @Worker, 1, 0, 65536);
  DosCreateThread(T2, @Worker, 2, 0, 65536);
  DosWaitThread(T1, 0);
  DosWaitThread(T2, 0);
  FOR K := 1 TO 2 DO
    WriteLn('thread ', K, ': ', Caught[K], ' caught, ', Strays[K], ' strays');
  WriteLn('live ', Live[1] + Live[2]);
END.
