{ EXPECT
  output: blocks intact 1 1 1 1
  output: balance 0
}
{ Four threads allocate, fill, check and release blocks of the one heap
  at the same time, so that requests meet on its lock: every block keeps
  what its thread wrote, and the free-bytes counter, which changes only
  under the lock, ends where it began. }
PROGRAM HeapThreads;
CONST
  Slots = 40;
VAR
  Intact: array[1..4] of LongInt;
  Done: LongInt;
  I: LongInt;
  Start: LongWord;
  Dummy: LongWord;

{$IFDEF WIN32}
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
{$ENDIF}

procedure Finished(var Counter: LongInt); assembler;
asm
  MOV EAX,[EBP+8]
  LOCK
  INC DWORD PTR [EAX]
end;

function Worker(P: Pointer): LongInt;
type
  PBytes = ^TBytes;
  TBytes = array[0..999] of Byte;
var
  Blocks: array[0..Slots - 1] of PBytes;
  Sizes: array[0..Slots - 1] of LongInt;
  Me, K, J, Round, Seed: LongInt;
  Ok: Boolean;
begin
  Me := LongInt(P);
  Seed := Me;
  Ok := True;
  for K := 0 to Slots - 1 do Blocks[K] := nil;
  for Round := 1 to 30000 do begin
    Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
    K := (Seed shr 8) mod Slots;
    if Blocks[K] = nil then begin
      Sizes[K] := 1 + (Seed shr 4) mod 1000;
      GetMem(Blocks[K], Sizes[K]);
      for J := 0 to Sizes[K] - 1 do Blocks[K]^[J] := Me * 16 + K mod 16;
    end else begin
      for J := 0 to Sizes[K] - 1 do
        if Blocks[K]^[J] <> Me * 16 + K mod 16 then Ok := False;
      FreeMem(Blocks[K], Sizes[K]);
      Blocks[K] := nil;
    end;
  end;
  for K := 0 to Slots - 1 do
    if Blocks[K] <> nil then FreeMem(Blocks[K], Sizes[K]);
  Intact[Me] := Ord(Ok);
  Finished(Done);
  Result := 0;
end;

BEGIN
  Start := HeapFreeBytes;
  Done := 0;
  for I := 1 to 4 do BeginThread(nil, 65536, @Worker, Pointer(I), 0, Dummy);
  while Done < 4 do DosSleep(1);
  WriteLn('blocks intact ', Intact[1], ' ', Intact[2], ' ', Intact[3], ' ', Intact[4]);
  WriteLn('balance ', LongInt(HeapFreeBytes - Start));
END.
