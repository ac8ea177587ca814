{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: screen 1024 x 768, min-max button 10
  output: Courier by size 15 x 9: 15 x 9, Helv by size 18 x 15: 17 x 14
  output: Helv.Bold at 10: Helv 10 points bold yes, height 17, in the pool yes
  output: asked again: the same font yes
  output: Helv.Italic.Underscore at 14: Helv 14 points italic yes underscore yes bold no
  output: No Such Face at 10: nil
  output: system default font in other case: nil
  output: small font: Helv 8 points
  output: system default font: System Proportional, its copy yes
  output: fonts of nil and of a control belong to the screen: yes yes
  output: released copy freed: yes, a pool font kept: yes
  output: the framework's own pointers loaded and distinct: yes
  output: hot spots: crCross 15,16 crUpArrow 15,30 crHelp 1,30
  output: shapes: crNone 0, 5 0, crArrow set yes, crHelp after a second insertion 4660
  output: window at 150,150: Probe, at 5,5: nil
}
{ The screen's fonts: a face asked for at a point size with attribute
  suffixes is realised through the hidden font window's presentation
  parameter and reports the metrics of that size, and it stays in the
  pool; the special name "System Default Font" is exact in its case; a
  font by cell size takes the nearest of the enumeration; every font belongs to the screen,
  and a released private copy marked for it goes; mouse shapes; the
  control under a screen point; the pointers that no system pointer gives
  come from the unit's own resources. }
program ScreenFonts;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TPointerInfo = record
    fPointer: LongWord;
    xHotspot, yHotspot: LongInt;
    hbmPointer, hbmColor, hbmMiniPointer, hbmMiniColor: LongWord;
  end;

function WinQueryPointerInfo(Pointer: LongWord; var Info: TPointerInfo): LongWord; APIENTRY;
  external 'PMWIN' index 822;

const
  OwnShapes: array[0..6] of LongInt = (crCross, crUpArrow, crHSplit, crVSplit, crSQLWait, crAppStart, crHelp);

var
  F, G, Copy1: TFont;
  Probe: TControl;
  P: TPoint;
  Line: String;
  I, K: LongInt;

function HotSpot(Shape: LongInt): String;
var
  Info: TPointerInfo;
begin
  if WinQueryPointerInfo(Screen.GetMouseShape(Shape), Info) = 0 then HotSpot := 'none'
  else HotSpot := Num(Info.xHotspot) + ',' + Num(Info.yHotspot);
end;

function Described(F: TFont): String;
begin
  if F = nil then Described := 'nil'
  else Described := F.GetName + ' ' + Num(F.PointSize) + ' points';
end;

begin
  Say('screen ' + Num(Screen.Width) + ' x ' + Num(Screen.Height) + ', min-max button ' +
    Num(Screen.SystemMetrics(33)));
  F := Screen.GetFontFromName('Courier', 15, 9);
  G := Screen.GetFontFromName('Helv', 18, 15);
  Say('Courier by size 15 x 9: ' + Num(F.Height) + ' x ' + Num(F.Width) + ', Helv by size 18 x 15: ' +
    Num(G.Height) + ' x ' + Num(G.Width));

  F := Screen.GetFontFromPointSize('Helv.Bold', 10);
  Say('Helv.Bold at 10: ' + Described(F) + ' bold ' + Yes(faBold in F.GetAttr) + ', height ' + Num(F.Height) +
    ', in the pool ' + Yes(Screen.FFONTS.IndexOf(F) >= 0));
  G := Screen.GetFontFromPointSize('Helv.Bold', 10);
  Say('asked again: the same font ' + Yes(G = F));
  F := Screen.GetFontFromPointSize('Helv.Italic.Underscore', 14);
  Say('Helv.Italic.Underscore at 14: ' + Described(F) + ' italic ' + Yes(faItalic in F.GetAttr) + ' underscore ' +
    Yes(faUnderscore in F.GetAttr) + ' bold ' + Yes(faBold in F.GetAttr));
  Say('No Such Face at 10: ' + Described(Screen.GetFontFromPointSize('No Such Face', 10)));
  Say('system default font in other case: ' + Described(Screen.GetFontFromPointSize('system default font', 10)));
  Say('small font: ' + Described(Screen.GetSystemSmallFont));
  F := Screen.GetSystemDefaultFont;
  Say('system default font: ' + F.GetName + ', its copy ' + Yes(F.FSYSTEMDEFAULTCOPY));
  Probe := TControl.Create(nil);
  Probe.SetName('Probe');
  F := TFont.Create(nil);
  G := TFont.Create(Probe);
  Say('fonts of nil and of a control belong to the screen: ' + Yes(F.Owner = Screen) + ' ' + Yes(G.Owner = Screen));
  F.Free;
  G.Free;

  F := Screen.GetFontFromPointSize('Helv', 10);
  Copy1 := Screen.CreateCompatibleFont(F);
  Copy1.FRELEASEATZERO := True;
  UseFont(Copy1);
  UseFont(F);
  ReleaseFont(Copy1);
  ReleaseFont(F);
  Say('released copy freed: ' + Yes(Screen.IndexOfComponent(Copy1) < 0) + ', a pool font kept: ' +
    Yes(Screen.IndexOfComponent(F) >= 0));

  Line := 'yes';
  for I := 0 to 6 do begin
    if Screen.GetMouseShape(OwnShapes[I]) = 0 then Line := 'no';
    for K := 0 to I - 1 do
      if Screen.GetMouseShape(OwnShapes[I]) = Screen.GetMouseShape(OwnShapes[K]) then Line := 'no';
  end;
  Say('the framework''s own pointers loaded and distinct: ' + Line);
  Say('hot spots: crCross ' + HotSpot(crCross) + ' crUpArrow ' + HotSpot(crUpArrow) + ' crHelp ' + HotSpot(crHelp));
  Screen.InsertMouseShape(crHelp, $1234);
  Say('shapes: crNone ' + Num(Screen.GetMouseShape(crNone)) + ', 5 ' + Num(Screen.GetMouseShape(5)) +
    ', crArrow set ' + Yes(Screen.GetMouseShape(crArrow) <> 0) + ', crHelp after a second insertion ' +
    Num(Screen.GetMouseShape(crHelp)));

  Probe.SetWindowPos(100, 100, 100, 100);
  Probe.Show;
  P := Point(5, 5);
  if Screen.GetWindowFromPoint(Point(150, 150)) = Probe then Line := 'Probe' else Line := 'another';
  if Screen.GetWindowFromPoint(P) = nil then Line := Line + ', at 5,5: nil' else Line := Line + ', at 5,5: a control';
  Say('window at 150,150: ' + Line);
  Probe.Free;
end.
