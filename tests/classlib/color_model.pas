{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: clScrollbar 010019
  output: clBackGround 010018
  output: clActiveCaption 010017
  output: clInactiveCaption 010016
  output: clMenu 010015
  output: clWindow 010014
  output: clWindowFrame 010013
  output: clMenuText 010012
  output: clWindowText 010011
  output: clCaptionText 01001C
  output: clActiveBorder 01000F
  output: clInactiveBorder 01000E
  output: clAppWorkSpace 01000D
  output: clHighlight 010020
  output: clHighlightText 010021
  output: clBtnFace 010028
  output: clBtnShadow 010027
  output: clGrayText 808080
  output: clBtnText 010012
  output: clInactiveCaptionText 01001D
  output: clBtnHighlight 010029
  output: cl3DDkShadow 000000
  output: cl3DLight FFFFFF
  output: clInfoText 000000
  output: clInfo FFFF00
  output: clBtnDefault 010026
  output: clDlgWindow 010022
  output: clEntryField 01002F
  output: clStaticText 01001A
  output: RGB 123456 -> 123456
  output: SYSCLR_MENUHILITE -> 01002D
  output: index 29 -> 000000
  output: clGray = clDkGray: yes, clSilver C6C6C6
  output: MakeRGB(18, 52, 86) 123456
  output: union 0,0 30,40
  output: intersection 10,5 20,25
  output: disjoint intersection 0,0 0,0 empty yes
  output: inflated 8,3 22,27
  output: corner inside yes, beyond no
}
{ The colour model: each of the 29 system colours becomes its PM system
  colour (asked of the system) or its fixed RGB value; the system colours
  are first given distinct values here, so a colour that asks for the
  wrong PM colour shows.  RGB values stay as they are, a negative value
  whose index lies beyond the table goes to the system as it is.  Then the
  rectangle routines. }
program ColorModel;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

function WinSetSysColors(Desktop, Options, Format: LongWord; First: LongInt; Count: LongWord;
  Colors: Pointer): LongWord; APIENTRY; external 'PMWIN' index 871;

const
  Names: array[0..28] of String[24] = ('clScrollbar', 'clBackGround', 'clActiveCaption',
    'clInactiveCaption', 'clMenu', 'clWindow', 'clWindowFrame', 'clMenuText', 'clWindowText',
    'clCaptionText', 'clActiveBorder', 'clInactiveBorder', 'clAppWorkSpace', 'clHighlight',
    'clHighlightText', 'clBtnFace', 'clBtnShadow', 'clGrayText', 'clBtnText', 'clInactiveCaptionText',
    'clBtnHighlight', 'cl3DDkShadow', 'cl3DLight', 'clInfoText', 'clInfo', 'clBtnDefault', 'clDlgWindow',
    'clEntryField', 'clStaticText');

var
  Colors: array[0..40] of LongInt;
  I: LongInt;
  R: TRect;

function Six(C: TColor): String;
begin
  Six := Copy(Hex(LongWord(C)), 3, 6);
end;

function RectText(const R: TRect): String;
begin
  RectText := Num(R.Left) + ',' + Num(R.Bottom) + ' ' + Num(R.Right) + ',' + Num(R.Top);
end;

begin
  { PM system colour -50 + I becomes 0x0100nn with nn its negated index. }
  for I := 0 to 40 do Colors[I] := $010000 + (50 - I);
  WinSetSysColors(HWND_DESKTOP, 0, 2, -50, 41, @Colors);
  for I := 0 to 28 do Say(Names[I] + ' ' + Six(ColorToRGB(TColor(LongWord($80000000) + LongWord(I)))));
  Say('RGB 123456 -> ' + Six(ColorToRGB($123456)));
  Say('SYSCLR_MENUHILITE -> ' + Six(ColorToRGB(-45)));
  Say('index 29 -> ' + Six(ColorToRGB(TColor($8000001D))));
  Say('clGray = clDkGray: ' + Yes(clGray = clDkGray) + ', clSilver ' + Six(clSilver));
  Say('MakeRGB(18, 52, 86) ' + Six(MakeRGB(18, 52, 86)));

  UnionRect(R, Rect(0, 10, 20, 25), Rect(10, 0, 30, 40));
  Say('union ' + RectText(R));
  IntersectRect(R, Rect(0, 5, 20, 30), Rect(10, 0, 30, 25));
  Say('intersection ' + RectText(R));
  IntersectRect(R, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10));
  Say('disjoint intersection ' + RectText(R) + ' empty ' + Yes(IsRectEmpty(R)));
  R := Rect(10, 5, 20, 25);
  InflateRect(R, 2, 2);
  Say('inflated ' + RectText(R));
  Say('corner inside ' + Yes(PointInRect(Point(22, 27), R)) + ', beyond ' + Yes(PointInRect(Point(23, 27), R)));
end.
