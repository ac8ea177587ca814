{ EXPECT
  output: suspended and resumed 2000 times
  output: a suspended thread stays still: True
  output: the worker ran: True
  os2only: the DOSCALLS thread services
}
{ DosSuspendThread of a thread that is inside a service (one that takes
  the process's thread table, as DosSuspendThread and DosResumeThread
  do themselves) stops it only as the service returns, so the thread
  that suspended it can go on calling services: two thousand rounds of
  suspending and resuming a thread that does nothing but call such a
  service end.  A suspended thread runs no further code of its own. }
PROGRAM ThreadsSuspend;
VAR
  Worker: LongWord;
  Counter, Seen, Later, Round, Rounds: LongInt;
  Still: Boolean;
  Stop: Boolean;

function DosCreateThread(var Tid: LongWord; Start: Pointer; Parameter: Pointer; Flags, Size: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 311;
function DosSuspendThread(Tid: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 238;
function DosResumeThread(Tid: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 237;
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;

{ Runs without the run-time's thread set-up: only services and a global. }
function Spin(P: Pointer): LongWord; APIENTRY;
begin
  while not Stop do begin
    DosResumeThread(1000);
    Inc(Counter);
  end;
  Spin := LongWord(P);
end;

BEGIN
  Stop := False;
  Counter := 0;
  DosCreateThread(Worker, @Spin, nil, 0, 65536);
  while Counter = 0 do DosSleep(1);
  Still := True;
  Rounds := 0;
  for Round := 1 to 2000 do begin
    DosSuspendThread(Worker);
    Inc(Rounds);
    if Round mod 200 = 0 then begin
      DosSleep(2);
      Seen := Counter;
      DosSleep(20);
      Later := Counter;
      if Later - Seen > 1 then Still := False;
    end;
    DosResumeThread(Worker);
  end;
  WriteLn('suspended and resumed ', Rounds, ' times');
  WriteLn('a suspended thread stays still: ', Still);
  WriteLn('the worker ran: ', Counter > 0);
  Stop := True;
  DosSleep(10);
END.
