{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: alNone 20,10 50x30 -> 20,10 50x30 same
  output: alTop 0,70 200x30 -> 0,130 300x30 same
  output: alBottom 0,0 200x30 -> 0,0 300x30 same
  output: alLeft 0,0 50x100 -> 0,0 50x160 same
  output: alRight 150,0 50x100 -> 250,0 50x160 same
  output: alClient 0,0 200x100 -> 0,0 300x160 same
  output: alFrame 20,10 50x30 -> 20,10 150x90 same
  output: alScale 20,10 50x30 -> 30,16 75x48 same
  output: alCenter 75,35 50x30 -> 125,65 50x30 same
  output: alCenterX 75,10 50x30 -> 125,10 50x30 same
  output: alCenterY 20,35 50x30 -> 20,65 50x30 same
  output: alFixedLeftTop 20,10 50x30 -> 20,70 50x30 same
  output: alFixedLeftBottom 20,10 50x30 -> 20,10 50x30 same
  output: alFixedRightTop 20,10 50x30 -> 120,70 50x30 same
  output: alFixedRightBottom 20,10 50x30 -> 120,10 50x30 same
  output: window of the last one: 120,10 50x30
  output: SetTop(0): top 0 bottom 130
  output: bottom 0: top 130
  output: alScale 50 wide 100 -> left 100 width 200
  output: alCenter without parent: 487,369
  output: Align 20 keeps the rules: yes
  output: SetHeight(50) keeps Bottom 10: top 100
  output: dsNoRealSizing: field 5 window 20
}
{ Alignment: each Align value sets four rules that place a child when its
  parent's size changes (the parent's client area grows from 200 x 100 to
  300 x 160 here); Top and Right are derived from the parent's client
  size; a design-only resize moves no window. }
program AlignRules;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

const
  AlignNames: array[TAlign] of String[20] = ('alNone', 'alTop', 'alBottom', 'alLeft', 'alRight', 'alClient',
    'alFrame', 'alScale', 'alCenter', 'alCenterX', 'alCenterY', 'alFixedLeftTop', 'alFixedLeftBottom',
    'alFixedRightTop', 'alFixedRightBottom');

var
  Parent, Child, Lone: TControl;
  A: TAlign;
  Before: String;
  Pos: SWP;

function Geometry(C: TControl): String;
begin
  Geometry := Num(C.Left) + ',' + Num(C.Bottom) + ' ' + Num(C.Width) + 'x' + Num(C.Height);
end;

function NewChild(L, B, W, H: LongInt): TControl;
var
  C: TControl;
begin
  C := TControl.Create(nil);
  C.SetWindowPos(L, B, W, H);
  C.SetParent(Parent);
  NewChild := C;
end;

begin
  Parent := TControl.Create(nil);
  Parent.SetWindowPos(100, 100, 200, 100);
  Parent.Show;
  for A := alNone to alFixedRightBottom do begin
    Parent.SetWindowPos(100, 100, 200, 100);
    Child := NewChild(20, 10, 50, 30);
    Child.Align := A;
    Before := Geometry(Child);
    Parent.SetWindowPos(100, 100, 300, 160);
    if Child.Align = A then Say(AlignNames[A] + ' ' + Before + ' -> ' + Geometry(Child) + ' same')
    else Say(AlignNames[A] + ' ' + Before + ' -> ' + Geometry(Child) + ' differs');
    if A <> alFixedRightBottom then Child.Free;
  end;
  WinQueryWindowPos(Child.Handle, Pos);
  Say('window of the last one: ' + Num(Pos.x) + ',' + Num(Pos.y) + ' ' + Num(Pos.cx) + 'x' + Num(Pos.cy));
  Child.Free;

  Child := NewChild(20, 10, 50, 30);
  Child.Top := 0;
  Say('SetTop(0): top ' + Num(Child.Top) + ' bottom ' + Num(Child.Bottom));
  Child.Bottom := 0;
  Say('bottom 0: top ' + Num(Child.Top));
  Child.Free;

  Parent.SetWindowPos(100, 100, 200, 100);
  Child := NewChild(50, 10, 100, 30);
  Child.Align := alScale;
  Parent.SetWindowPos(100, 100, 400, 100);
  Say('alScale 50 wide 100 -> left ' + Num(Child.Left) + ' width ' + Num(Child.Width));
  Child.Free;

  Lone := TControl.Create(nil);
  Lone.SetWindowPos(0, 0, 50, 30);
  Lone.Align := alCenter;
  Lone.SetWindowPos(0, 0, 50, 30);
  Say('alCenter without parent: ' + Num(Lone.Left) + ',' + Num(Lone.Bottom));
  Lone.SetAlignValue(20);
  Say('Align 20 keeps the rules: ' + Yes(Lone.Align = alCenter));
  Lone.Free;

  Parent.SetWindowPos(100, 100, 200, 160);
  Child := NewChild(20, 10, 50, 30);
  Child.Height := 50;
  Say('SetHeight(50) keeps Bottom ' + Num(Child.Bottom) + ': top ' + Num(Child.Top));
  Child.DesignerState := Child.DesignerState + [dsNoRealSizing];
  Child.Left := 5;
  WinQueryWindowPos(Child.Handle, Pos);
  Say('dsNoRealSizing: field ' + Num(Child.Left) + ' window ' + Num(Pos.x));
  Child.Free;
  Parent.Free;
end.
