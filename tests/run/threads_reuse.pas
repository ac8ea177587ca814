{ EXPECT
  output: reused id sees 1
  os2only: OS/2 gives an ended thread's id to the next thread made through DOSCALLS
}
{ A thread that the run-time did not start, given the id of one that
  ended, shares the first thread's variables instead of the block of the
  thread that is gone. }
PROGRAM ThreadsReuse;
THREADVAR
  Mine: LongInt;
VAR
  Dummy: LongWord;
  Seen: LongInt;
  Tid, Raw2: LongWord;

function DosCreateThread(var Tid: LongWord; Start: Pointer; Parameter: Pointer; Flags, StackSize: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 311;
function DosWaitThread(var Tid: LongWord; Option: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 349;
procedure DosExit(Action, Result: LongWord); APIENTRY; external 'DOSCALLS' index 234;

function Short(P: Pointer): LongInt;
begin
  if P <> nil then Exit;
  Mine := 42;
  Result := 0;
end;

procedure Raw(P: Pointer);
begin
  if P <> nil then Exit;
  Seen := Mine;
  DosExit(0, 0);
end;

BEGIN
  Mine := 1;
  Tid := BeginThread(nil, 16384, @Short, nil, 0, Dummy);
  DosWaitThread(Tid, 0);
  Seen := -1;
  DosCreateThread(Raw2, @Raw, nil, 0, 65536);
  DosWaitThread(Raw2, 0);
  if Raw2 = Tid then WriteLn('reused id sees ', Seen) else WriteLn('other id ', Raw2, ' ', Tid);
END.
