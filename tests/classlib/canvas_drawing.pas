{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  output: painted 3 windows
  output: wide pen uses paths: yes, pen of 2: no
  output: a clear brush turns white: yes
  pel: 120 120 FF0000
  pel: 159 159 FF0000
  pel: 119 120 FFFFFF
  pel: 160 159 FFFFFF
  pel: 120 119 FFFFFF
  pel: 159 160 FFFFFF
  pel: 270 160 0000FF
  pel: 270 159 FFFFFF
  pel: 270 161 FFFFFF
  pel: 270 128 0000FF
  pel: 270 132 0000FF
  pel: 270 127 FFFFFF
  pel: 270 133 FFFFFF
  pel: 220 130 0000FF
  pel: 320 130 0000FF
  pel: 219 130 FFFFFF
  pel: 321 130 FFFFFF
  pel: 133 262 000000
  pel: 136 262 000000
  pel: 124 262 FFFFFF
  pel: 140 262 FFFFFF
  pel: 136 263 FFFFFF
  pel: 130 187 000000
  pel: 141 187 000000
  pel: 146 187 CCCCCC
  pel: 150 203 FFFFFF
  pel: 150 180 808080
  pel: 120 180 FFFFFF
  pel: 189 203 808080
  pel: 150 190 CCCCCC
  pel: 302 260 000000
  pel: 302 259 FFFFFF
  pel: 367 130 008000
  pel: 342 170 FFFFFF
  pel: 392 170 FFFFFF
  pel: 345 195 000080
  pel: 367 217 FFFFFF
  pel: 390 240 000080
  pel: 335 240 FFFFFF
}
{ A panel with two button-like children, drawn through the canvas in the
  panel's window co-ordinates: a red fill clipped to a square, a blue line
  one pel wide and one five pels wide (a stroked path), a shadowed border,
  and captions whose "~" underscores the next character.  The pel lines
  probe the desktop (the panel lies at 100,100): the clipped square's
  edges, both lines' widths and the wide one's ends, the underscore under
  the "l" of "Fi~le" only, under the "O" of "~OK" only, and the border of
  the OK button (light top and left, dark bottom and right), the lowest
  descender of text drawn at Y lying on Y, a fill clipped to a triangle's
  path, and one clipped to a square less a hole. }
program CanvasDrawing;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TPainter = class
    Painted: LongInt;
    WidePath, NarrowPath, ClearWhite: Boolean;
    procedure PaintPanel(Sender: TObject; const rec: TRect);
    procedure PaintButton(Sender: TObject; const rec: TRect);
  end;

var
  Panel, Ok, Cancel: TControl;
  Painter: TPainter;

procedure Done(P: TPainter);
begin
  Inc(P.Painted);
  if P.Painted = 3 then Quit(Panel.Handle);
end;

procedure TPainter.PaintPanel(Sender: TObject; const rec: TRect);
var
  C: TCanvas;
begin
  C := TControl(Sender).Canvas;
  C.FillArea(rec, clWhite);
  { Only the square 20..59 of the red area shows. }
  C.SetClipRect(Rect(20, 20, 59, 59));
  C.FillArea(Rect(0, 0, 99, 99), clRed);
  C.DeleteClipRegion;
  C.Pen.Color := clBlue;
  C.Pen.Width := 1;
  C.DrawLine(120, 60, 220, 60);
  C.Pen.Width := 5;
  WidePath := C.FUSEPATH;
  C.DrawLine(120, 30, 220, 30);
  C.Pen.Width := 2;
  NarrowPath := C.FUSEPATH;
  C.Pen.Width := 1;
  C.Pen.Color := clBlack;
  C.DrawMnemoStringXY(20, 160, 'Fi~le');
  C.DrawMnemoStringXY(20, 130, 'Tilde~');
  C.DrawStringXY(200, 160, 'gjpqy');
  { A triangle's path as the clip region: a green fill shows inside it. }
  C.BeginPath;
  C.DrawPolygon([Point(240, 20), Point(295, 20), Point(267, 75)]);
  C.EndPath;
  C.PathToClipRegion(2);
  C.FillArea(Rect(230, 10, 299, 80), clGreen);
  C.DeleteClipRegion;
  { A square with a hole cut out of its clip region. }
  C.SetClipRect(Rect(240, 90, 295, 145));
  C.ExcludeClipRect(Rect(255, 105, 280, 130));
  C.FillArea(Rect(230, 85, 299, 150), clNavy);
  C.DeleteClipRegion;
  C.Brush.Color := clRed;
  C.Brush.Style := bsClear;
  ClearWhite := C.Brush.Color = clWhite;
  C.Brush.Style := bsSolid;
  Done(Self);
end;

procedure TPainter.PaintButton(Sender: TObject; const rec: TRect);
var
  C: TCanvas;
  B: TControl;
  R: TRect;
begin
  B := TControl(Sender);
  C := B.Canvas;
  R := B.ClientRect;
  C.FillArea(rec, clLtGray);
  C.DrawShadowedBorder(R, clWhite, clDkGray);
  C.Brush.Mode := bmTransparent;
  C.DrawMnemoStringXY(10, 5, B.Caption);
  Done(Self);
end;

function Button(const Name, Caption: String; L: LongInt): TControl;
var
  B: TControl;
begin
  B := TControl.Create(nil);
  B.SetName(Name);
  B.SetCaption(Caption);
  B.SetWindowPos(L, 80, 70, 24);
  B.OnPaint := Painter.PaintButton;
  B.SetParent(Panel);
  Button := B;
end;

begin
  Painter := TPainter.Create;
  Panel := TControl.Create(nil);
  Panel.SetName('Panel');
  Panel.SetWindowPos(100, 100, 300, 200);
  Panel.OnPaint := Painter.PaintPanel;
  Ok := Button('OK', '~OK', 20);
  Cancel := Button('Cancel', '~Cancel', 110);
  Panel.Show;
  RunLoop;
  Say('painted ' + Num(Painter.Painted) + ' windows');
  Say('wide pen uses paths: ' + Yes(Painter.WidePath) + ', pen of 2: ' + Yes(Painter.NarrowPath));
  Say('a clear brush turns white: ' + Yes(Painter.ClearWhite));
  Panel.Free;
  Painter.Free;
end.
