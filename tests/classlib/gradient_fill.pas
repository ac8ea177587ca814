{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: registered: TGradient
  output: defaults: dUp 000000 to 0000FF, 200 x 200
  output: painted
  pel: 10 0 000000
  pel: 10 1 000001
  pel: 10 50 000040
  pel: 10 199 0000FE
  pel: 60 0 FF0000
  pel: 60 2 FF0000
  pel: 159 0 03FC00
  pel: 160 0 808080
  pel: 61 10 00FF00
  pel: 159 10 FA0500
  pel: 60 20 FFFF00
  pel: 60 21 808080
  pel: 60 30 808080
}
{ Gradients drawn in one-pel strips: a 200-pel-high dUp gradient from
  black to blue has blue 0 in the bottom row and 254 (199 steps of 255 /
  200, rounded) in the top one; dLeft runs from its start colour at the
  left to the end colour at the right and dRight the other way (set after
  the first paint: the change repaints); a gradient one pel high shows its
  start colour; a gradient of height 0 draws nothing and does not fail. }
program GradientFill;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Gradient, TestOut;

type
  TWatch = class(TGradient)
    procedure Redraw(const Rect: TRect); override;
  end;

var
  Painted: LongInt;

procedure TWatch.Redraw(const Rect: TRect);
begin
  inherited Redraw(Rect);
  Inc(Painted);
end;

function MakeGradient(Parent: TControl; L, B, W, H: LongInt; Dir: TGradientDirection; C1, C2: TColor): TGradient;
var
  G: TGradient;
begin
  G := TWatch.Create(nil);
  G.SetWindowPos(L, B, W, H);
  G.Direction := Dir;
  G.StartColor := C1;
  G.EndColor := C2;
  G.SetParent(Parent);
  MakeGradient := G;
end;

var
  Parent: TControl;
  G, Across: TGradient;
begin
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(50, 50, 200, 200);
  Parent.Color := $808080;
  Say('registered: ' + SearchClassByName('TGradient').ClassName);
  G := TGradient.Create(nil);
  Say('defaults: dUp ' + Copy(Hex(G.StartColor), 3, 6) + ' to ' + Copy(Hex(G.EndColor), 3, 6) + ', ' +
    Num(G.Width) + ' x ' + Num(G.Height) + Copy(' (not dUp)', 1, 10 * Ord(G.Direction <> dUp)));
  G.Free;
  MakeGradient(Parent, 0, 0, 50, 200, dUp, clBlack, clBlue);
  MakeGradient(Parent, 60, 0, 100, 5, dLeft, clRed, clLime);
  Across := MakeGradient(Parent, 60, 10, 100, 5, dLeft, clRed, clLime);
  MakeGradient(Parent, 60, 20, 100, 1, dUp, clYellow, clBlue);
  MakeGradient(Parent, 60, 30, 100, 0, dUp, clYellow, clBlue);
  Parent.Show;
  ProcessMessages;
  Across.Direction := dRight;
  ProcessMessages;
  if Painted >= 5 then Say('painted');
  Quit(Parent.Handle);
  RunLoop;
  Parent.Free;
end.
