{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: hidden windows of the screen: 2
  output: after finalisation: windows left 0, objects kept 0, mutex open no
}
{ What the unit's initialisation made (the screen with its hidden font
  and popup-menu windows, the clipboard, the timer list and the timer
  mutex) is gone after its finalisation: a unit that the program names
  first, and that is therefore finalised last, looks. }
program FormsFinalisation;

uses FinalCheck, SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

var
  Hidden: LongInt;

begin
  WatchedWindows[0] := Screen.FFONTWINDOW.Handle;
  WatchedWindows[1] := Screen.FPOPUPMENUWINDOW.Handle;
  Hidden := 0;
  if WinIsWindow(GetThreadAnchorBlock, WatchedWindows[0]) <> 0 then Inc(Hidden);
  if WinIsWindow(GetThreadAnchorBlock, WatchedWindows[1]) <> 0 then Inc(Hidden);
  Say('hidden windows of the screen: ' + Num(Hidden));
  WatchedPointers[0] := @Screen;
  WatchedPointers[1] := @Clipboard;
  WatchedPointers[2] := @TimerList;
  WatchedPointers[3] := @TimerIdTable;
  WatchedMutex := TimerMutex;
end.
