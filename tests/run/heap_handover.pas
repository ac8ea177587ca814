{ EXPECT
  output: checksum right 1
  output: own blocks intact 1 1
  output: balance 0
}
{ Two threads share the heap: one takes batches of blocks, writes them
  and hands each batch over; the other checks and sums what it receives
  and releases the blocks, while the first takes the next batch.  Both
  also take and release blocks of their own all the while, so that
  requests and releases of either thread meet on the lock and in the same
  segments; the sum of what arrived, the blocks each kept and the
  free-bytes counter show that nothing was lost or overwritten. }
PROGRAM HeapHandover;
CONST
  Rounds = 300;
  Batch = 64;
TYPE
  PBytes = ^TBytes;
  TBytes = array[0..199] of Byte;
VAR
  Slots: array[0..1, 0..Batch - 1] of PBytes;
  Full: array[0..1] of LongInt;
  Intact: array[1..2] of LongInt;
  Received, Expected: LongInt;
  Done: LongInt;
  Start, Dummy: LongWord;
  R, K: LongInt;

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

function SizeOfBlock(Round, K: LongInt): LongInt;
begin
  Result := 1 + (Round * 7 + K * 13) mod 200;
end;

function ValueOf(Round, K: LongInt): LongInt;
begin
  Result := (Round * 31 + K) mod 251;
end;

{ Blocks of the thread's own, taken, checked and released in a pattern of
  its own between the hand-overs. }
procedure Churn(Me: LongInt; var Ok: Boolean);
var
  Own: array[0..7] of PBytes;
  I, J: LongInt;
begin
  for I := 0 to 7 do begin
    GetMem(Own[I], 8 + I * Me * 5);
    for J := 0 to 7 + I * Me * 5 do Own[I]^[J] := Me + I;
  end;
  for I := 7 downto 0 do begin
    for J := 0 to 7 + I * Me * 5 do
      if Own[I]^[J] <> Me + I then Ok := False;
    FreeMem(Own[I], 8 + I * Me * 5);
  end;
end;

function Producer(P: Pointer): LongInt;
var
  Me, Round, K, J, S: LongInt;
  Ok: Boolean;
begin
  Me := LongInt(P);
  Ok := True;
  for Round := 1 to Rounds do begin
    while Full[Round mod 2] <> 0 do DosSleep(0);
    for K := 0 to Batch - 1 do begin
      S := SizeOfBlock(Round, K);
      GetMem(Slots[Round mod 2, K], S);
      for J := 0 to S - 1 do Slots[Round mod 2, K]^[J] := ValueOf(Round, K);
      Churn(Me, Ok);
    end;
    Full[Round mod 2] := 1;
  end;
  Intact[Me] := Ord(Ok);
  Finished(Done);
  Result := 0;
end;

function Consumer(P: Pointer): LongInt;
var
  Me, Round, K, J, S: LongInt;
  Ok: Boolean;
begin
  Me := LongInt(P);
  Ok := True;
  for Round := 1 to Rounds do begin
    while Full[Round mod 2] = 0 do DosSleep(0);
    for K := 0 to Batch - 1 do begin
      S := SizeOfBlock(Round, K);
      for J := 0 to S - 1 do Received := Received + Slots[Round mod 2, K]^[J];
      FreeMem(Slots[Round mod 2, K], S);
      Churn(Me, Ok);
    end;
    Full[Round mod 2] := 0;
  end;
  Intact[Me] := Ord(Ok);
  Finished(Done);
  Result := 0;
end;

BEGIN
  Start := HeapFreeBytes;
  Expected := 0;
  for R := 1 to Rounds do
    for K := 0 to Batch - 1 do Expected := Expected + SizeOfBlock(R, K) * ValueOf(R, K);
  Received := 0;
  Full[0] := 0;
  Full[1] := 0;
  Done := 0;
  BeginThread(nil, 65536, @Consumer, Pointer(2), 0, Dummy);
  BeginThread(nil, 65536, @Producer, Pointer(1), 0, Dummy);
  while Done < 2 do DosSleep(1);
  WriteLn('checksum right ', Ord(Received = Expected));
  WriteLn('own blocks intact ', Intact[1], ' ', Intact[2]);
  WriteLn('balance ', LongInt(HeapFreeBytes - Start));
END.
