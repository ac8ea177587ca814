{ EXPECT
  options: -T1 -M
  resources: bitmap_draw.rc
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: resource 300: 8 x 6, 4 bits, 16 colours
  output: resource 301: EInvalidBitmap
  output: named DRAWN: 8 x 6
  output: named missing: EInvalidBitmap
  output: new 1-bit 10 x 3: image 44 bytes, bits at 32, colours 2
  output: new icon 40 x 16 x 256: 32 x 16, 16 colours, image 490 bytes, pointer yes
  output: copy: TIcon 32 x 16, pointer yes
  output: painted
  pel: 5 5 0000FF
  pel: 12 5 FFFF00
  pel: 5 10 FF0000
  pel: 5 11 00FF00
  pel: 13 5 00FF00
  pel: 20 5 0000FF
  pel: 35 5 FFFF00
  pel: 20 16 FF0000
  pel: 20 14 0000FF
  pel: 20 15 FF0000
  pel: 36 5 00FF00
  pel: 40 5 00FF00
  pel: 40 6 0000FF
  pel: 40 8 00FF00
  pel: 45 6 FFFF00
  pel: 60 5 00FF00
  pel: 75 20 00FF00
  pel: 76 5 FF0000
  pel: 91 20 FF0000
  pel: 76 21 00FF00
  pel: 92 5 00FF00
  pel: 100 5 00FF00
  pel: 116 12 FF0000
  pel: 131 20 FF0000
  pel: 132 5 00FF00
}
{ Bitmaps drawn into a control: a bitmap resource at its size and
  stretched to twice its size, the same greyed (DRAWDISABLED), and an
  icon made empty (CREATENEW), painted through its canvases (right half
  red and opaque, left half transparent) and drawn over the control's
  background, with a copy of it made from its rebuilt stored image.  A
  bitmap resource that is missing, and a named bitmap that is missing,
  raise the invalid-bitmap exception; an empty 1-bit bitmap of 10 x 3
  pels stores 44 bytes with its bits at 32; an icon asked for at 40 x 16
  with 256 colours becomes 32 x 16 with 16. }
program BitmapDraw;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, TestOut;

{$R bitmap_draw}

type
  TProbe = class(TControl)
    Picture: TBitmap;
    Icon, IconCopy: TIcon;
    procedure Redraw(const Rect: TRect); override;
  end;

var
  Probe: TProbe;
  Painted: Boolean;

procedure TProbe.Redraw(const Rect: TRect);
begin
  inherited Redraw(Rect);
  FCanvas.DrawGraphic(5, 5, Picture);
  FCanvas.DrawStretchedGraphic(20, 5, 16, 12, Picture);
  Picture.DrawDisabled(FCanvas, Forms.Rect(40, 5, 48, 11));
  FCanvas.DrawGraphic(60, 5, Icon);
  FCanvas.DrawGraphic(100, 5, IconCopy);
  Painted := True;
end;

function Outcome(B: TBitmap; Id: LongWord): String;
begin
  try
    B.LoadFromResourceId(Id);
    Outcome := Num(B.Width) + ' x ' + Num(B.Height) + ', ' + Num(B.FORIGBITCOUNT) + ' bits, ' +
      Num(B.FCOLORCOUNT) + ' colours';
  except
    on E: Exception do Outcome := E.ClassName;
  end;
end;

function NamedOutcome(B: TBitmap; const Name: String): String;
begin
  try
    B.LoadFromResourceName(Name);
    NamedOutcome := Num(B.Width) + ' x ' + Num(B.Height);
  except
    on E: Exception do NamedOutcome := E.ClassName;
  end;
end;

{ A named bitmap block of one entry, "DRAWN", holding Source's image. }
function MakeBlock(Source: TBitmap): Pointer;
var
  Block: PByteArray;
  N: LongInt;
  Name: String[5];
begin
  N := Source.FBITMAPMEMLENGTH;
  GetMem(Block, 4 + 6 + N + 4);
  FillChar(Block^, 4 + 6 + N + 4, 0);
  Move(N, Block^[0], 4);
  Name := 'DRAWN';
  Move(Name, Block^[4], 6);
  Move(Source.FBITMAPMEM^, Block^[10], N);
  MakeBlock := Block;
end;

var
  B, Named: TBitmap;
  C: TCanvas;
  Stream: TMemoryStream;
begin
  Probe := TProbe.Create(nil);
  Probe.WindowId := 5;
  Probe.CanvasOnCreate := True;
  Probe.SetWindowPos(100, 100, 140, 40);
  Probe.Color := $00FF00;
  Probe.Picture := TBitmap.Create(nil);
  Say('resource 300: ' + Outcome(Probe.Picture, 300));
  B := TBitmap.Create(nil);
  Say('resource 301: ' + Outcome(B, 301));

  AddBitmapRes(MakeBlock(Probe.Picture));
  Named := TBitmap.Create(nil);
  Say('named DRAWN: ' + NamedOutcome(Named, 'drawn'));
  Say('named missing: ' + NamedOutcome(Named, 'Drawing'));

  B.CreateNew(10, 3, 2);
  Say('new 1-bit 10 x 3: image ' + Num(B.ImageSize) + ' bytes, bits at ' + Num(PLongInt(@B.FBITMAPMEM^[10])^) +
    ', colours ' + Num(B.FCOLORCOUNT));

  Probe.Icon := TIcon.Create(nil);
  Probe.Icon.CreateNew(40, 16, 256);
  Say('new icon 40 x 16 x 256: ' + Num(Probe.Icon.Width) + ' x ' + Num(Probe.Icon.Height) + ', ' +
    Num(Probe.Icon.FCOLORCOUNT) + ' colours, image ' + Num(Probe.Icon.ImageSize) + ' bytes, pointer ' +
    Yes(Probe.Icon.Handle <> 0));
  { Right half red and opaque (AND bits 0 in the mask's upper half). }
  C := Probe.Icon.Canvas;
  C.FillArea(Forms.Rect(16, 0, 31, 15), $FF0000);
  Probe.Icon.MaskCanvas.FillArea(Forms.Rect(16, 16, 31, 31), clBlack);
  Stream := TMemoryStream.Create;
  Probe.Icon.SaveToStream(Stream);
  Probe.IconCopy := TIcon(Probe.Icon.Copy);
  Say('copy: ' + Probe.IconCopy.ClassName + ' ' + Num(Probe.IconCopy.Width) + ' x ' +
    Num(Probe.IconCopy.Height) + ', pointer ' + Yes(Probe.IconCopy.Handle <> 0));
  Stream.Free;

  Probe.Show;
  ProcessMessages;
  if Painted then Say('painted') else Say('not painted');
  Quit(Probe.Handle);
  RunLoop;
  B.Free;
  Named.Free;
end.
