{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: group on: WS_GROUP yes; off: WS_GROUP no, other bits kept yes
  output: patterns: 6 6 0 1 2 3 4 5
  output: pen position after MoveTo(5, 6): 5,6
  output: pixel set and read: FF0000 yes
  output: font height is the font's yes
  output: an inserted control becomes a child: yes
  output: adopts children: no, then yes
}
{ The older build's control and canvas extras: SETGROUP changes only
  WS_GROUP of the window style, GETPATTERN gives the brush styles' order
  (6 for a solid or empty area), the pen position, a pel, the font
  height, INSERTCOMPONENT
  of a control makes an owned control its child, and the adopt-children
  state. }
program OldExtras;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

const
  QWL_STYLE = -2;

var
  Form: TForm;
  C, K: TControl;
  Style, Before: LongWord;
  B: TBrushStyle;
  S: String;
  P: TPoint;
begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 300, 200);
  Form.Show;
  C := TControl.Create(nil);
  C.SetWindowPos(10, 10, 100, 60);
  C.SetParent(Form);
  C.SetGroup(True);
  Before := WinQueryWindowULong(C.Handle, QWL_STYLE);
  C.SetGroup(False);
  Style := WinQueryWindowULong(C.Handle, QWL_STYLE);
  Say('group on: WS_GROUP ' + Yes((Before and WS_GROUP) <> 0) + '; off: WS_GROUP ' + Yes((Style and WS_GROUP) <> 0) +
    ', other bits kept ' + Yes(Style = Before and not LongWord(WS_GROUP)));

  S := 'patterns:';
  for B := bsSolid to bsDiagCross do begin
    C.Canvas.Brush.SetStyle(B);
    S := S + ' ' + Num(C.Canvas.GetPattern);
  end;
  Say(S);
  C.Canvas.Brush.SetStyle(bsSolid);
  C.Canvas.MoveTo(5, 6);
  P := C.Canvas.GetPenPosition;
  Say('pen position after MoveTo(5, 6): ' + Num(P.X) + ',' + Num(P.Y));
  C.Canvas.SetPixel(3, 3, clRed);
  Say('pixel set and read: ' + Copy(Hex(C.Canvas.GetPixel(3, 3)), 3, 6) + ' ' + Yes(C.Canvas.GetPixel(3, 3) = clRed));
  Say('font height is the font''s ' + Yes(C.Canvas.GetFontHeight = C.Canvas.Font.Height));
  K := TControl.Create(C);
  C.InsertComponent(K);
  Say('an inserted control becomes a child: ' + Yes(K.Parent = C));
  S := 'adopts children: ' + Yes(C.GetAdoptChildren);
  C.SetAdoptChildren(True);
  Say(S + ', then ' + Yes(C.GetAdoptChildren));
  Form.Free;
end.
