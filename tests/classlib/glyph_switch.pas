{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: registered: TGlyphButton TOnOffSwitch
  output: new glyph button: GlyphOn empty yes, group 1, AllowAllUp yes, draws down yes
  output: switch: OnOffSwitch 30 x 42, pictures 28 x 40 and 28 x 40, draws down no
  output: switch set down: latched yes, drawn down no
  output: painted
  pel: 24 5 FF0000
  pel: 24 35 FFFFFF
  pel: 64 35 00FF00
  pel: 64 5 FFFFFF
  pel: 50 20 FFFFFF
  pel: 10 20 FFFFFF
  pel: 105 15 FF0000
  pel: 90 20 FFFFFF
  pel: 145 14 0000FF
  pel: 130 20 808080
}
{ Glyph buttons and on/off switches: a new glyph button's GlyphOn reads
  as an empty bitmap; the switch carries its two built-in pictures (named
  bitmaps, found without regard to case).  Up, a button shows GlyphOff;
  down, GlyphOn; the switch never looks pressed although it latches.  The
  picture: the switch off (its red light at the bottom) and on (green
  light at the top), both with raised frames; a glyph button up with its
  red glyph and one down with its blue glyph, moved one pel, in a sunken
  frame. }
program GlyphSwitch;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, GlyphBtn, TestOut;

type
  TWatch = class(TOnOffSwitch)
    procedure Redraw(const Rect: TRect); override;
  end;

var
  Painted: LongInt;
  Parent: TControl;

procedure TWatch.Redraw(const Rect: TRect);
begin
  inherited Redraw(Rect);
  Inc(Painted);
end;

function Square(Color: TColor): TBitmap;
var
  B: TBitmap;
begin
  B := TBitmap.Create(nil);
  B.CreateNew(16, 16, 16);
  B.Canvas.FillArea(Forms.Rect(0, 0, 15, 15), Color);
  B.Update;
  Square := B;
end;

function Place(B: TGlyphButton; L, W, H: LongInt): TGlyphButton;
begin
  B.SetWindowPos(L, 0, W, H);
  B.SetParent(Parent);
  Place := B;
end;

var
  G, G1, G2: TGlyphButton;
  S1, S2: TOnOffSwitch;
  Red, Blue: TBitmap;
begin
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(50, 50, 200, 50);
  Parent.Color := $CCCCCC;
  { The parent's own painting leaves its children alone. }
  Parent.FComponentState := Parent.FComponentState or StateAcceptsChildren;
  Say('registered: ' + SearchClassByName('TGlyphButton').ClassName + ' ' +
    SearchClassByName('TOnOffSwitch').ClassName);
  G := TGlyphButton.Create(nil);
  Say('new glyph button: GlyphOn empty ' + Yes((G.GlyphOn <> nil) and G.GlyphOn.Empty) + ', group ' +
    Num(G.GroupIndex) + ', AllowAllUp ' + Yes(G.AllowAllUp) + ', draws down ' + Yes(G.AllowDrawDown));
  G.Free;

  S1 := TOnOffSwitch(Place(TWatch.Create(nil), 10, 30, 42));
  S2 := TOnOffSwitch(Place(TOnOffSwitch.Create(nil), 50, 30, 42));
  { The switch keeps its glyph button's pictures to itself. }
  G := S1;
  Say('switch: ' + S1.GetName + ' ' + Num(S1.Width) + ' x ' + Num(S1.Height) + ', pictures ' +
    Num(G.GlyphOn.Width) + ' x ' + Num(G.GlyphOn.Height) + ' and ' + Num(G.GlyphOff.Width) + ' x ' +
    Num(G.GlyphOff.Height) + ', draws down ' + Yes(G.AllowDrawDown));
  Red := Square(clRed);
  Blue := Square(clBlue);
  G1 := Place(TGlyphButton.Create(nil), 90, 30, 30);
  G1.GroupIndex := 2;
  G2 := Place(TGlyphButton.Create(nil), 130, 30, 30);
  G2.GroupIndex := 3;
  G1.GlyphOff := Red;
  G1.GlyphOn := Blue;
  G2.GlyphOff := Red;
  G2.GlyphOn := Blue;
  Parent.Show;
  ProcessMessages;
  S2.Down := True;
  G2.Down := True;
  Say('switch set down: latched ' + Yes(S2.FDOWN) + ', drawn down ' + Yes(TGlyphButton(S2).AllowDrawDown and S2.Down));
  if Painted >= 1 then Say('painted');
  Quit(Parent.Handle);
  RunLoop;
  Red.Free;
  Blue.Free;
  Parent.Free;
end.
