{ EXPECT
  output: synchronized on the calling thread: yes
  output: wait result 42, terminate seen 1
  output: 40 runs freed 40, results right: yes
  output: freed by a later thread object: yes
  output: stopped on request: yes, result 7
  output: creation failed: EThread, freed 1
}
{ Thread objects outside Presentation Manager: Synchronize runs its method
  on the calling thread, WaitFor polls and answers the return value,
  OnTerminate fires once; FreeOnTerminate with WaitFor frees each object
  exactly once however the two meet; a FreeOnTerminate thread nobody
  waits for is freed (when a later thread object is made or waited for); freeing a running thread asks it to stop and
  waits; a thread that cannot be created raises from its constructor. }
program ThreadsPlain;

uses SysUtils, Classes;

{$IFDEF WIN32}
function GetCurrentThreadId: LongWord; APIENTRY; external 'KERNEL32' name 'GetCurrentThreadId';
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
function GetCurrentThreadId: LongWord; assembler;
asm
  DB 100,161,12,0,0,0
  MOV EAX,[EAX]
  MOV Result,EAX
end;
{$ENDIF}

type
  TWorker = class(TThread)
    SyncThread: LongWord;
    UntilTerminated: Boolean;
    destructor Destroy; override;
    procedure Execute; override;
    procedure Note;
  end;
  TEvents = class
    Terminations: LongInt;
    procedure Ended(Sender: TObject);
  end;

const
  LonerMark = 77;

var
  Go: Boolean;
  Freed, FreedLoner: LongInt;
  Other: TWorker;
  Events: TEvents;
  W: TWorker;
  I, Wrong: LongInt;
  MainThread: LongWord;

destructor TWorker.Destroy;
begin
  Inc(Freed);
  if LongInt(Parameter) = LonerMark then Inc(FreedLoner);
  inherited Destroy;
end;

procedure TWorker.Note;
begin
  SyncThread := GetCurrentThreadId;
end;

procedure TWorker.Execute;
begin
  while not Go do DosSleep(1);
  if UntilTerminated then begin
    while not Terminated do DosSleep(1);
    ReturnValue := 7;
    Exit;
  end;
  Synchronize(Note);
  ReturnValue := LongInt(Parameter);
end;

procedure TEvents.Ended(Sender: TObject);
begin
  if Sender is TWorker then Inc(Terminations);
end;

function Yes(B: Boolean): String;
begin
  if B then Yes := 'yes' else Yes := 'no';
end;

begin
  MainThread := GetCurrentThreadId;
  Events := TEvents.Create;

  Go := False;
  W := TWorker.CreateEx(False, 65536, 3, Pointer(42));
  W.OnTerminate := Events.Ended;
  Go := True;
  I := W.WaitFor;
  WriteLn('synchronized on the calling thread: ', Yes((W.SyncThread <> MainThread) and (W.SyncThread <> 0)));
  WriteLn('wait result ', I, ', terminate seen ', Events.Terminations);
  W.Free;

  Freed := 0;
  Wrong := 0;
  for I := 1 to 40 do begin
    W := TWorker.CreateEx(False, 65536, 3, Pointer(I));
    W.FreeOnTerminate := True;
    if W.WaitFor <> I then Inc(Wrong);
  end;
  WriteLn('40 runs freed ', Freed, ', results right: ', Yes(Wrong = 0));

  Freed := 0;
  FreedLoner := 0;
  W := TWorker.CreateEx(False, 65536, 3, Pointer(LonerMark));
  W.FreeOnTerminate := True;
  W := nil;
  I := 0;
  while (FreedLoner = 0) and (I < 5000) do begin
    DosSleep(1);
    Other := TWorker.Create(False);
    Other.WaitFor;
    Other.Free;
    Inc(I);
  end;
  WriteLn('freed by a later thread object: ', Yes(FreedLoner = 1));

  W := TWorker.Create(False);
  W.UntilTerminated := True;
  DosSleep(5);
  W.Terminate;
  I := W.WaitFor;
  WriteLn('stopped on request: ', Yes(W.Finished), ', result ', I);
  W.Free;

  Freed := 0;
  try
    W := TWorker.CreateEx(False, $7FFFFFF0, 3, nil);
    WriteLn('created');
  except
    on E: EThread do WriteLn('creation failed: ', E.ClassName, ', freed ', Freed);
  end;
  Events.Free;
end.
