{ EXPECT
  output: thread 1 has 100
  output: thread 2 has 200
  output: thread 3 has 300
  output: main has 1
  output: killed
  output: caught in thread: in thread 5
  output: main still has 1
}
{ Threads with THREADVARs: three run-time threads alive at once, each
  printing its own values in turn; KillThread of a thread that runs; an
  exception raised and handled inside a thread (threads_reuse has the
  thread the run-time did not start). }
PROGRAM ThreadsVars;
THREADVAR
  Mine: LongInt;
  Name: String[20];
VAR
  Turn: LongInt;
  Done: LongInt;
  Ids: array[1..3] of LongWord;
  I: LongInt;
  Dummy: LongWord;
  Spin: LongInt;

{$IFDEF WIN32}
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
{$ENDIF}

function Worker(P: Pointer): LongInt;
var
  K: LongInt;
begin
  K := LongInt(P);
  Mine := K * 100;
  Name := 'thread';
  while Turn <> K do DosSleep(1);
  WriteLn(Name, ' ', K, ' has ', Mine);
  Turn := K + 1;
  Inc(Done);
  Result := 0;
end;

function Forever(P: Pointer): LongInt;
begin
  if P <> nil then Exit;
  Mine := 7;
  while True do Inc(Spin);
  Result := 0;
end;

function Raiser(P: Pointer): LongInt;
begin
  if P <> nil then Exit;
  try
    Mine := 5;
    raise EInOutError.Create('in thread');
  except
    on E: EInOutError do WriteLn('caught in thread: ', E.GetMessage, ' ', Mine);
  end;
  Inc(Done);
  Result := 0;
end;

BEGIN
  Mine := 1;
  Turn := 0;
  Done := 0;
  for I := 1 to 3 do Ids[I] := BeginThread(nil, 16384, @Worker, Pointer(I), 0, Dummy);
  Turn := 1;
  while Done < 3 do DosSleep(1);
  WriteLn('main has ', Mine);
  I := BeginThread(nil, 16384, @Forever, nil, 0, Dummy);
  while Spin = 0 do DosSleep(1);
  KillThread(I);
  WriteLn('killed');
  BeginThread(nil, 16384, @Raiser, nil, 0, Dummy);
  while Done < 4 do DosSleep(1);
  WriteLn('main still has ', Mine);
END.
