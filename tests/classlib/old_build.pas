{ EXPECT
  options: -T1 -M
  units: old
  os2only: the class library runs on os2run's Presentation Manager
  output: class registered: Torva-Pascal/2 V2.0 Window yes, the newer name no
  output: SYSCLR_WINDOW 010014, SYSCLR_BUTTONMIDDLE 010028, RGB 123456
  output: children counted: 2
}
{ The older build of the framework: its window class name, negative
  colours that are PM's SYSCLR numbers themselves, and GETCHILDREN as a
  function that counts the designing children it reports. }
program OldBuild;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

function WinSetSysColors(Desktop, Options, Format: LongWord; First: LongInt; Count: LongWord;
  Colors: Pointer): LongWord; APIENTRY; external 'PMWIN' index 871;

type
  TCounter = class
    Seen: LongInt;
    procedure Child(C: TComponent);
  end;

var
  P, A, B: TControl;
  Info: CLASSINFO;
  Colors: array[0..40] of LongInt;
  I: LongInt;
  Counter: TCounter;

procedure TCounter.Child(C: TComponent);
begin
  if C <> nil then Inc(Seen);
end;

function Six(C: TColor): String;
begin
  Six := Copy(Hex(LongWord(C)), 3, 6);
end;

begin
  P := TControl.Create(nil);
  P.SetWindowPos(10, 10, 100, 100);
  P.Show;
  Say('class registered: ' + ControlClassName + ' ' +
    Yes(WinQueryClassInfo(GetThreadAnchorBlock, 'Torva-Pascal/2 V2.0 Window', Info) <> 0) + ', the newer name ' +
    Yes(WinQueryClassInfo(GetThreadAnchorBlock, 'Torva-Pascal Window', Info) <> 0));
  for I := 0 to 40 do Colors[I] := $010000 + (50 - I);
  WinSetSysColors(HWND_DESKTOP, 0, 2, -50, 41, @Colors);
  Say('SYSCLR_WINDOW ' + Six(ColorToRGB(-20)) + ', SYSCLR_BUTTONMIDDLE ' + Six(ColorToRGB(-40)) + ', RGB ' +
    Six(ColorToRGB($123456)));
  Counter := TCounter.Create;
  A := TControl.Create(P);
  A.SetParent(P);
  B := TControl.Create(P);
  B.SetParent(P);
  { (The older build's components do not join their owner's list, so
    each is marked designing itself.) }
  P.SetDesigning(True);
  A.SetDesigning(True);
  B.SetDesigning(True);
  Say('children counted: ' + Num(P.GetChildren(Counter.Child)));
  P.Free;
  Counter.Free;
end.
