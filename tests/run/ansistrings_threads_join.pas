{ EXPECT
  output: shared text 1 wrong 0
  output: live 0
  os2only: the Win32 run-time starts no threads yet
}
{ Four threads at once take one shared AnsiString as a function result,
  join it with a literal and with itself, compare it, empty copies of it,
  append to copies of it in place and build strings of their own a piece
  at a time: each text is right, the shared string is never changed, its
  count ends where it began and no block is left over. }
PROGRAM AnsiThreadsJoin;
VAR
  G: AnsiString;
  Done, Wrong: LongInt;
  I, Base: LongInt;
  Dummy: LongWord;

function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;

procedure Finished(var Counter: LongInt); assembler;
asm
  MOV EAX,[EBP+8]
  LOCK
  INC DWORD PTR [EAX]
end;

function Shared: AnsiString;
begin
  Result := G;
end;

procedure Check(Ok: Boolean);
begin
  if not Ok then Wrong := Wrong + 1;
end;

function Worker(P: Pointer): LongInt;
var
  K: LongInt;
  M, L, Own: AnsiString;
begin
  if P <> nil then Exit;
  Own := '';
  for K := 1 to 30000 do begin
    M := Shared;
    Check(Shared + 'y' = 'shared texty');
    M := Shared + M;
    Check(M = 'shared textshared text');
    M := G + 'y';
    Check((M = 'shared texty') and (G = 'shared text'));
    L := G;
    L := '';
    L := G;
    L := L + 'z';
    L := L + Shared;
    Check(L = 'shared textzshared text');
    if K mod 30 = 1 then Own := '';
    Own := Own + 'abc' + Chr(Ord('a') + K mod 26);
  end;
  Check(Length(Own) = 120);
  M := '';
  L := '';
  Own := '';
  Finished(Done);
  Result := 0;
end;

BEGIN
  Base := AnsiBlocksLive;
  G := 'shared';
  G := G + ' text';
  Done := 0;
  Wrong := 0;
  for I := 1 to 4 do BeginThread(nil, 16384, @Worker, nil, 0, Dummy);
  while Done < 4 do DosSleep(1);
  WriteLn(G, ' ', PLongInt(LongWord(Pointer(G)) - 8)^, ' wrong ', Wrong);
  G := '';
  WriteLn('live ', AnsiBlocksLive - Base);
END.
