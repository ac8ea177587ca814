{ A second thread writes a global (watched), and a library is loaded
  while the program runs. }
PROGRAM Threads;
VAR
  Shared: LongInt;
  Done: LongInt;
  Tid, Started, Lib: LongWord;
  Failed: ARRAY[0..63] OF Char;
  SleepEntry, WorkerEntry: Pointer;
  DosCalls: LongWord;

FUNCTION DosSleep(Msec: LongWord): LongWord; APIENTRY; EXTERNAL 'DOSCALLS' INDEX 229;
FUNCTION DosQueryModuleHandle(Name: PChar; VAR H: LongWord): LongWord; APIENTRY; EXTERNAL 'DOSCALLS' INDEX 319;
FUNCTION DosQueryProcAddr(H, Ordinal: LongWord; Name: PChar; VAR P: Pointer): LongWord; APIENTRY;
  EXTERNAL 'DOSCALLS' INDEX 321;
FUNCTION DosLoadModule(Fail: PChar; Size: LongWord; Name: PChar; VAR H: LongWord): LongWord; APIENTRY;
  EXTERNAL 'DOSCALLS' INDEX 318;

FUNCTION Worker(P: Pointer): LongInt;
VAR
  K: LongInt;
BEGIN
  K := LongInt(P);
  Shared := K * 3;
  Done := 1;
  Worker := 0;
END;

BEGIN
  { (@DosSleep of the external itself does not link yet) }
  DosQueryModuleHandle('DOSCALLS', DosCalls);
  DosQueryProcAddr(DosCalls, 229, NIL, SleepEntry);
  WorkerEntry := @Worker;
  Shared := 0;
  Done := 0;
  Tid := BeginThread(NIL, 65536, Worker, Pointer(7), 0, Started);
  WHILE Done = 0 DO DosSleep(1);
  WriteLn('shared ', Shared);
  WriteLn('load ', DosLoadModule(@Failed, 64, 'DBGLIB', Lib));
  WriteLn('end');
END.
