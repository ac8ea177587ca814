{ Looks, after every other unit's finalisation, at what the program asked
  it to watch: windows that must be gone, pointer variables that must be
  nil, a mutex semaphore that must be closed. }
unit FinalCheck;

interface

var
  WatchedWindows: array[0..3] of LongWord;
  WatchedPointers: array[0..3] of ^Pointer;
  WatchedMutex: LongWord;

implementation

uses ApiUnit1, ApiUnit10, TestOut;

function DosQueryMutexSem(Handle: LongWord; var Pid, Tid, Count: LongWord): LongWord; APIENTRY;
  external 'DOSCALLS' index 336;

var
  I, Left, Kept: LongInt;
  Pid, Tid, Count: LongWord;

initialization
finalization
  Left := 0;
  for I := 0 to 3 do
    if (WatchedWindows[I] <> 0) and (WinIsWindow(GetThreadAnchorBlock, WatchedWindows[I]) <> 0) then Inc(Left);
  Kept := 0;
  for I := 0 to 3 do
    if (WatchedPointers[I] <> nil) and (WatchedPointers[I]^ <> nil) then Inc(Kept);
  Say('after finalisation: windows left ' + Num(Left) + ', objects kept ' + Num(Kept) + ', mutex open ' +
    Yes((WatchedMutex <> 0) and (DosQueryMutexSem(WatchedMutex, Pid, Tid, Count) = 0)));
end.
