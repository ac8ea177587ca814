{ EXPECT
  output: thread 1: 6000 caught, texts right
  output: thread 2: 6000 caught, texts right
  output: main: 6000 caught, texts right
  output: shared shared
  output: live 0
  os2only: the Win32 run-time starts no threads yet
}
{ Three threads at once leave AnsiString temporaries behind raises they
  catch: joins, function results and temporary references of one global
  string all three take as a shared result.  Each thread's landings
  release its own temporaries only: no block is left, nothing another
  thread still uses goes, the global keeps its text. }
program AnsiExceptionTemporariesThreads;
uses SysUtils;
var
  Shared: AnsiString;
  Caught, Wrong: array[0..2] of LongInt;
  Finished: array[1..2] of LongInt;

function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;

function SharedResult: AnsiString;
begin
  SharedResult := Shared;
end;

function Raising(N: LongInt): AnsiString;
begin
  if N mod 2 = 1 then raise Exception.Create('odd');
  Raising := 'e';
end;

function Dup(const S: AnsiString): AnsiString;
begin
  Dup := S + S;
end;

procedure Work(Me: LongInt);
var
  I, X: LongInt;
  Tag, Text: AnsiString;
begin
  Tag := 't';
  Tag := Tag + Chr(Ord('0') + Me);
  for I := 1 to 6000 do
    try
      Text := SharedResult + Dup(Tag) + Raising(I);
      if Text <> 'shared' + Tag + Tag + 'e' then Inc(Wrong[Me]);
      X := Length(Tag + SharedResult + Raising(I + 1));
    except
      Inc(Caught[Me]);
    end;
end;

function Worker(Parameter: Pointer): LongInt;
begin
  Work(LongInt(Parameter));
  Finished[LongInt(Parameter)] := 1;
  Worker := 0;
end;

var
  T1, T2, Started: LongWord;
  K, Start: LongInt;
begin
  Start := AnsiBlocksLive;
  Shared := 'sha';
  Shared := Shared + 'red';
  for K := 0 to 2 do begin
    Caught[K] := 0;
    Wrong[K] := 0;
  end;
  Finished[1] := 0;
  Finished[2] := 0;
  T1 := BeginThread(nil, 65536, Worker, Pointer(1), 0, Started);
  T2 := BeginThread(nil, 65536, Worker, Pointer(2), 0, Started);
  Work(0);
  while (Finished[1] = 0) or (Finished[2] = 0) do DosSleep(1);
  for K := 1 to 2 do
    if Wrong[K] = 0 then WriteLn('thread ', K, ': ', Caught[K], ' caught, texts right')
    else WriteLn('thread ', K, ': ', Wrong[K], ' wrong texts');
  if Wrong[0] = 0 then WriteLn('main: ', Caught[0], ' caught, texts right')
  else WriteLn('main: ', Wrong[0], ' wrong texts');
  WriteLn(SharedResult, ' ', Shared);
  Shared := '';
  WriteLn('live ', AnsiBlocksLive - Start);
end.
