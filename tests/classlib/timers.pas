{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: ids 4000 3999
  output: freed id taken again: 3999
  output: without a control: running no, control nil yes
  output: tick 1 time 100
  output: tick 2 time 200
  output: tick 3 time 300
  output: running after two stops: no
  output: culling at tick 1: 4 timers go
  output: left after the cull: 2, serving went on: yes
  output: EProcessTerm: Could not remove timer:4000
  output: mutex free after it: yes
  output: EProcessTerm: No more timers
  output: ids handed out in all: 3999
  output: mutex free after it: yes
  output: ids after the flood: 4000
}
{ The timer: ids come from the top of the process's table (4000 first)
  and a freed one is taken again; a timer whose owner is no control never
  runs; ticks add the interval to the elapsed time, a second START neither
  restarts the count nor a second PM timer, and STOP of a stopped timer
  does nothing; an OnTimer that frees timers around it (itself among
  them) leaves the tick's walk intact; the two failures (an id that is not
  marked in use, no free id) raise EProcessTerm with their messages and
  give the timer mutex back. }
program Timers;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

function DosQueryMutexSem(Handle: LongWord; var Pid, Tid, Count: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 336;

type
  TEvents = class
    Ticks: LongInt;
    Culled: Boolean;
    procedure Tick(Sender: TObject);
    procedure Cull(Sender: TObject);
    procedure Witness(Sender: TObject);
  end;

var
  Host: TControl;
  Events: TEvents;
  T1, T2, Quiet, Culler, Watcher: TTimer;
  Victims: array[0..2] of TTimer;
  Flood: TList;
  Owner: TComponent;
  I: LongInt;

function MutexFree: String;
var
  Pid, Tid, Count: LongWord;
begin
  Count := 99;
  if DosQueryMutexSem(TimerMutex, Pid, Tid, Count) <> 0 then MutexFree := 'query failed'
  else MutexFree := Yes(Count = 0);
end;

procedure TEvents.Tick(Sender: TObject);
begin
  Inc(Ticks);
  Say('tick ' + Num(Ticks) + ' time ' + Num(TTimer(Sender).Time));
  if Ticks = 2 then TTimer(Sender).Start;
  if Ticks = 3 then begin
    TTimer(Sender).Stop;
    TTimer(Sender).Stop;
    Say('running after two stops: ' + Yes(TTimer(Sender).Running));
    Quit(Host.Handle);
  end;
end;

{ Frees timers before and behind itself in the timer list, and itself. }
procedure TEvents.Cull(Sender: TObject);
var
  Before: LongInt;
  K: LongInt;
begin
  if Culled then Exit;
  Culled := True;
  Before := TimerList.Count;
  for K := 0 to 2 do Victims[K].Free;
  TTimer(Sender).Free;
  Culler := nil;
  Say('culling at tick 1: ' + Num(Before - TimerList.Count) + ' timers go');
end;

procedure TEvents.Witness(Sender: TObject);
begin
  TTimer(Sender).Stop;
  Say('left after the cull: ' + Num(TimerList.Count) + ', serving went on: ' + Yes(Culled));
  Quit(Host.Handle);
end;

begin
  Events := TEvents.Create;
  Host := TControl.Create(nil);
  Host.SetWindowPos(10, 10, 100, 100);
  Host.Show;

  T1 := TTimer.Create(Host);
  T2 := TTimer.Create(Host);
  Say('ids ' + Num(T1.Id) + ' ' + Num(T2.Id));
  T2.Free;
  T2 := TTimer.Create(Host);
  Say('freed id taken again: ' + Num(T2.Id));

  Owner := TComponent.Create(nil);
  Quiet := TTimer.Create(Owner);
  Quiet.Start;
  Say('without a control: running ' + Yes(Quiet.Running) + ', control nil ' + Yes(Quiet.Control = nil));
  Quiet.Free;
  Owner.Free;

  T1.Interval := 100;
  T1.OnTimer := Events.Tick;
  T1.Start;
  RunLoop;
  T1.Free;

  { T2 stays first in the list; victims on both sides of the culler. }
  Victims[0] := TTimer.Create(Host);
  Culler := TTimer.Create(Host);
  Victims[1] := TTimer.Create(Host);
  Victims[2] := TTimer.Create(Host);
  Watcher := TTimer.Create(Host);
  Culler.Interval := 50;
  Culler.OnTimer := Events.Cull;
  Watcher.Interval := 200;
  Watcher.OnTimer := Events.Witness;
  Culler.Start;
  Watcher.Start;
  RunLoop;
  Watcher.Free;

  { An id whose table entry is no longer marked (the half-destroyed timer
    has no owner that would free it again). }
  Victims[0] := TTimer.Create(nil);
  TimerIdTable^[Victims[0].Id - 1] := 0;
  try
    Victims[0].Free;
  except
    on E: EProcessTerm do Say('EProcessTerm: ' + E.GetMessage);
  end;
  Say('mutex free after it: ' + MutexFree);
  TimerList.Remove(Victims[0]);

  { Every id taken: the next timer is refused. }
  Flood := TList.Create;
  try
    for I := 1 to 4000 do Flood.Add(TTimer.Create(nil));
  except
    on E: EProcessTerm do Say('EProcessTerm: ' + E.GetMessage);
  end;
  Say('ids handed out in all: ' + Num(Flood.Count + 1));
  Say('mutex free after it: ' + MutexFree);
  for I := Flood.Count - 1 downto 0 do begin
    T1 := TTimer(Flood.List^[I]);
    T1.Free;
  end;
  Flood.Free;
  T2.Free;
  T1 := TTimer.Create(nil);
  Say('ids after the flood: ' + Num(T1.Id));
  T1.Free;
  Host.Free;
  Events.Free;
end.
