{ EXPECT
  output: shared text 1
  output: live 0
  os2only: the thread is made through DOSCALLS
}
{ The main thread and a thread made through DOSCALLS, which the run-time
  does not start, take and drop references to one AnsiString and make
  and free strings of their own at the same time: the main thread's
  plain changes of the counts end when the other thread changes one, so
  no change is lost; the count ends where it began and no block is left
  over. }
PROGRAM AnsiRawThread;
VAR
  G: AnsiString;
  Done: LongInt;
  Base: LongInt;
  Raw: LongWord;

function DosCreateThread(var Tid: LongWord; Start: Pointer; Parameter: Pointer; Flags, StackSize: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 311;
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
procedure DosExit(Action, Result: LongWord); APIENTRY; external 'DOSCALLS' index 234;

procedure Share(Rounds: LongInt);
var
  K: LongInt;
  L, M, S: AnsiString;
begin
  for K := 1 to Rounds do begin
    L := G;
    M := L;
    L := '';
    M := '';
    S := 'ab';
    S := S + 'cd';
    S := '';
  end;
end;

procedure Worker(P: Pointer);
begin
  if P = nil then Share(300000);
  Done := 1;
  DosExit(0, 0);
end;

BEGIN
  Base := AnsiBlocksLive;
  G := 'shared';
  G := G + ' text';
  Done := 0;
  DosCreateThread(Raw, @Worker, nil, 0, 65536);
  Share(300000);
  while Done = 0 do DosSleep(1);
  WriteLn(G, ' ', PLongInt(LongWord(Pointer(G)) - 8)^);
  G := '';
  WriteLn('live ', AnsiBlocksLive - Base);
END.
