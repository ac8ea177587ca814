{ EXPECT
  library: ../libraries/counted.pas
  output: attach
  output: inits 1
  output: inits 1 after 2 threads
  output: detach 1 2
}
{ Threads that start and end while a library is loaded call its entry
  with the thread reasons: they run neither its initialisation nor its
  finalisation again. }
PROGRAM DllThreads;
FUNCTION InitCount: LongInt; EXTERNAL 'COUNTED' NAME 'InitCount';
PROCEDURE Touch; EXTERNAL 'COUNTED' NAME 'Touch';
FUNCTION CreateThread(Security: Pointer; StackSize: LongWord; Code, Param: Pointer; Flags: LongWord;
  VAR Tid: LongWord): LongWord; APIENTRY; EXTERNAL 'KERNEL32' NAME 'CreateThread';
FUNCTION WaitForSingleObject(Handle, Timeout: LongWord): LongWord; APIENTRY;
  EXTERNAL 'KERNEL32' NAME 'WaitForSingleObject';
FUNCTION CloseHandle(Handle: LongWord): LongWord; APIENTRY; EXTERNAL 'KERNEL32' NAME 'CloseHandle';

FUNCTION Worker(Param: Pointer): LongWord; APIENTRY;
BEGIN
  Touch;
  Worker := LongWord(Param);
END;

PROCEDURE RunThread;
VAR
  Tid, H: LongWord;
BEGIN
  H := CreateThread(NIL, 65536, @Worker, NIL, 0, Tid);
  WaitForSingleObject(H, $FFFFFFFF);
  CloseHandle(H);
END;

BEGIN
  WriteLn('inits ', InitCount);
  RunThread;
  RunThread;
  WriteLn('inits ', InitCount, ' after 2 threads');
END.
