{ EXPECT
  output: thread 1 has 100
  output: thread 2 has 200
  output: thread 3 has 300
  output: main has 1
  output: killed
  output: caught in thread: in thread 5
  output: main still has 1
}
{ Run-time threads on Win32 (BeginThread over CreateThread): three alive
  at once with THREADVARs of their own, KillThread of a thread that runs,
  and an exception raised and handled inside a thread; the main thread
  keeps its own variables throughout. }
PROGRAM Threads;
THREADVAR
  Mine: LongInt;
  Name: String[20];
VAR
  Turn: LongInt;
  Done: LongInt;
  I: LongInt;
  Dummy: LongWord;
  Spin: LongInt;

PROCEDURE Sleep(Msec: LongWord); APIENTRY; EXTERNAL 'KERNEL32' NAME 'Sleep';

FUNCTION Worker(P: Pointer): LongInt;
VAR
  K: LongInt;
BEGIN
  K := LongInt(P);
  Mine := K * 100;
  Name := 'thread';
  WHILE Turn <> K DO Sleep(1);
  WriteLn(Name, ' ', K, ' has ', Mine);
  Turn := K + 1;
  Inc(Done);
  Result := 0;
END;

FUNCTION Forever(P: Pointer): LongInt;
BEGIN
  IF P <> NIL THEN Exit;
  Mine := 7;
  WHILE True DO Inc(Spin);
  Result := 0;
END;

FUNCTION Raiser(P: Pointer): LongInt;
BEGIN
  IF P <> NIL THEN Exit;
  TRY
    Mine := 5;
    RAISE EInOutError.Create('in thread');
  EXCEPT
    ON E: EInOutError DO WriteLn('caught in thread: ', E.GetMessage, ' ', Mine);
  END;
  Inc(Done);
  Result := 0;
END;

BEGIN
  Mine := 1;
  Turn := 0;
  Done := 0;
  FOR I := 1 TO 3 DO BeginThread(NIL, 16384, @Worker, Pointer(I), 0, Dummy);
  Turn := 1;
  WHILE Done < 3 DO Sleep(1);
  WriteLn('main has ', Mine);
  I := BeginThread(NIL, 16384, @Forever, NIL, 0, Dummy);
  WHILE Spin = 0 DO Sleep(1);
  KillThread(I);
  WriteLn('killed');
  BeginThread(NIL, 16384, @Raiser, NIL, 0, Dummy);
  WHILE Done < 4 DO Sleep(1);
  WriteLn('main still has ', Mine);
END.
