{ EXPECT
  output: shared text 1
  output: live 0
  os2only: the Win32 run-time starts no threads yet
}
{ Four threads share one AnsiString: each takes and drops references to
  it many times at once with the others; the count ends where it began
  and no block is left over. }
PROGRAM AnsiThreads;
VAR
  G: AnsiString;
  Done: LongInt;
  I, Base: LongInt;
  Dummy: LongWord;

function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;

procedure Finished(var Counter: LongInt); assembler;
asm
  MOV EAX,[EBP+8]
  LOCK
  INC DWORD PTR [EAX]
end;

function Worker(P: Pointer): LongInt;
var
  K: LongInt;
  L, M: AnsiString;
begin
  if P <> nil then Exit;
  for K := 1 to 200000 do begin
    L := G;
    M := L;
    L := '';
    M := '';
  end;
  Finished(Done);
  Result := 0;
end;

BEGIN
  Base := AnsiBlocksLive;
  G := 'shared';
  G := G + ' text';
  Done := 0;
  for I := 1 to 4 do BeginThread(nil, 16384, @Worker, nil, 0, Dummy);
  while Done < 4 do DosSleep(1);
  WriteLn(G, ' ', PLongInt(LongWord(Pointer(G)) - 8)^);
  G := '';
  WriteLn('live ', AnsiBlocksLive - Base);
END.
