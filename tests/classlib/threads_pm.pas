{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: two threads synchronized 100 times, all on the main thread: yes
  output: results 11 and 22
  output: OnTerminate on the main thread: 2 of 2
  output: 1000 runs freed 1000, results right: yes
  output: priorities: 0=0100 1=0200 2=0200 3=0200 4=0210 5=021F 6=0300
}
{ Thread objects of a Presentation Manager program: Synchronize from two
  threads runs every call on the main thread, while the main thread waits
  in WaitFor (which keeps serving its queue); WaitFor answers each
  thread's return value; OnTerminate runs on the main thread; a thousand
  FreeOnTerminate threads, each waited for, are freed once each (a double
  free would be the heap's error); each of the seven priorities gives its
  class and delta (from a thread that starts at level 0, so the lowered
  ones stay at 0). }
program ThreadsPM;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TWorker = class(TThread)
    destructor Destroy; override;
    procedure Execute; override;
    procedure Count;
  end;
  TEvents = class
    OnMain: LongInt;
    procedure Ended(Sender: TObject);
  end;

var
  Freed, Synced, OnMainThread, I, Wrong: LongInt;
  A, B, W: TWorker;
  Events: TEvents;
  RA, RB: LongInt;
  S: String;

{ The priority word of the calling thread's information block (class
  shl 8 + level). }
function ThreadPriority: LongWord; assembler;
asm
  DB 100,161,12,0,0,0
  MOV EAX,[EAX+4]
  MOV Result,EAX
end;

function ThreadOrdinal: LongWord; assembler;
asm
  DB 100,161,12,0,0,0
  MOV EAX,[EAX]
  MOV Result,EAX
end;

destructor TWorker.Destroy;
begin
  Inc(Freed);
  inherited Destroy;
end;

procedure TWorker.Count;
begin
  Inc(Synced);
  if ThreadOrdinal = 1 then Inc(OnMainThread);
end;

procedure TWorker.Execute;
var
  K: LongInt;
begin
  if LongInt(Parameter) < 1000 then
    for K := 1 to 50 do Synchronize(Count);
  ReturnValue := LongInt(Parameter);
  if LongInt(Parameter) = 5000 then ReturnValue := ThreadPriority;
end;

procedure TEvents.Ended(Sender: TObject);
begin
  if (Sender is TWorker) and (ThreadOrdinal = 1) then Inc(OnMain);
end;

{ The thread cannot end before the main thread waits for it: its first
  Synchronize waits for the main thread's loop, which only WaitFor runs. }
function Start(Value: LongInt): TWorker;
var
  T: TWorker;
begin
  T := TWorker.CreateEx(False, 65536, 3, Pointer(Value));
  T.OnTerminate := Events.Ended;
  Start := T;
end;

begin
  Events := TEvents.Create;
  Application := TApplication.Create;
  A := Start(11);
  B := Start(22);
  RA := A.WaitFor;
  RB := B.WaitFor;
  Say('two threads synchronized ' + Num(Synced) + ' times, all on the main thread: ' + Yes(OnMainThread = Synced));
  Say('results ' + Num(RA) + ' and ' + Num(RB));
  Say('OnTerminate on the main thread: ' + Num(Events.OnMain) + ' of 2');
  A.Free;
  B.Free;

  Freed := 0;
  Wrong := 0;
  for I := 1 to 1000 do begin
    W := TWorker.CreateEx(False, 65536, 3, Pointer(1000 + I));
    W.FreeOnTerminate := True;
    if W.WaitFor <> 1000 + I then Inc(Wrong);
  end;
  Say('1000 runs freed ' + Num(Freed) + ', results right: ' + Yes(Wrong = 0));

  S := 'priorities:';
  for I := 0 to 6 do begin
    W := TWorker.CreateEx(False, 65536, I, Pointer(5000));
    S := S + ' ' + Num(I) + '=' + Copy(Hex(W.WaitFor), 5, 4);
    W.Free;
  end;
  Say(S);
  Application.Free;
  Events.Free;
end.
