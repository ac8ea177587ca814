{ EXPECT
  output: thread 1: 1500 caught, 0 strays, 0 wrong names, 0 wrong positions
  output: thread 2: 1500 caught, 0 strays, 0 wrong names, 0 wrong positions
  output: live 0
}
{ Two threads started by BeginThread (each with a thread block of its
  own) raise and catch at the same time: every exception lands on a frame
  of the thread that raised it, the class name its report points to is the thread's own (the
  report counts three information words), and the position text of a
  processor exception names the thread's own faulting address. }
PROGRAM ExcThreads;
TYPE
  EFirst = CLASS(SysException)
    Tag: LongWord;
    CONSTRUCTOR Make(ATag: LongWord);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  ESecondThread = CLASS(EFirst);

VAR
  Live: ARRAY[1..2] OF LongInt;
  Caught, Strays, WrongNames, WrongPositions: ARRAY[1..2] OF LongInt;
  Finished: ARRAY[1..2] OF LongInt;
  Zero: LongInt;

{$IFDEF WIN32}
PROCEDURE DosSleep(Msec: LongWord); APIENTRY; EXTERNAL 'KERNEL32' NAME 'Sleep';
{$ELSE}
FUNCTION DosSleep(Msec: LongWord): LongWord; APIENTRY; EXTERNAL 'DOSCALLS' INDEX 229;
{$ENDIF}

CONSTRUCTOR EFirst.Make(ATag: LongWord);
BEGIN
  INHERITED Create('tagged');
  Tag := ATag;
  Inc(Live[Tag]);
END;

DESTRUCTOR EFirst.Destroy;
BEGIN
  Dec(Live[Tag]);
  INHERITED Destroy;
END;

PROCEDURE Throw(Tag: LongWord);
BEGIN
  IF Tag = 1 THEN RAISE EFirst.Make(Tag);
  RAISE ESecondThread.Make(Tag);
END;

FUNCTION Divide(Tag: LongWord): LongInt;
BEGIN
  IF Tag = 1 THEN Divide := 1 DIV Zero ELSE Divide := 2 DIV Zero;
END;

{ The last nine characters of the message: the faulting address. }
FUNCTION PositionIsOwn(E: SysException): Boolean;
VAR
  M, Want: String;
  I: LongInt;
  Ok: Boolean;
BEGIN
  M := E.GetMessage;
  Want := HexAddrStr(E.ExcptAddr);
  Ok := Length(M) > 9;
  FOR I := 1 TO 9 DO Ok := Ok AND (M[Length(M) - 9 + I] = Want[I]);
  PositionIsOwn := Ok;
END;

FUNCTION Worker(Parameter: Pointer): LongInt;
VAR
  I: LongInt;
  Param: LongWord;
BEGIN
  Param := LongWord(Parameter);
  FOR I := 1 TO 1500 DO BEGIN
    TRY
      Throw(Param);
    EXCEPT
      ON E: EFirst DO BEGIN
        IF E.Tag = Param THEN Inc(Caught[Param]) ELSE Inc(Strays[Param]);
        IF (E.ReportRecord.ParameterCount <> 3) OR (PString(E.ReportRecord.Info[2])^ <> E.ClassName) THEN
          Inc(WrongNames[Param]);
      END;
    END;
    TRY
      Divide(Param);
    EXCEPT
      ON E: EDivByZero DO IF NOT PositionIsOwn(E) THEN Inc(WrongPositions[Param]);
    END;
  END;
  Finished[Param] := 1;
  Worker := 0;
END;

VAR
  T1, T2, Started: LongWord;
  K: LongInt;
BEGIN
  Zero := 0;
  FOR K := 1 TO 2 DO BEGIN
    Finished[K] := 0;
    Live[K] := 0;
    Caught[K] := 0;
    Strays[K] := 0;
    WrongNames[K] := 0;
    WrongPositions[K] := 0;
  END;
  T1 := BeginThread(NIL, 65536, Worker, Pointer(1), 0, Started);
  T2 := BeginThread(NIL, 65536, Worker, Pointer(2), 0, Started);
  WHILE (Finished[1] = 0) OR (Finished[2] = 0) DO DosSleep(1);
  FOR K := 1 TO 2 DO
    WriteLn('thread ', K, ': ', Caught[K], ' caught, ', Strays[K], ' strays, ', WrongNames[K], ' wrong names, ',
      WrongPositions[K], ' wrong positions');
  WriteLn('live ', Live[1] + Live[2]);
END.
