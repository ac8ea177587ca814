{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: bitmap: rnBitmap 714 bytes, read back 28 x 40
  output: a bitmap with an image keeps it: 28 x 40
  output: bit button: rnGlyph 202 bytes, read back 16 x 16, kind custom yes
  output: glyph button: rnGlyph yes, rnGlyphOn yes, GlyphOn read back 16 x 16
  output: switch: rnGlyph no, rnGlyphOn no; read back with a bitmap: pictures 28 x 40 and 28 x 40
}
{ Pictures in form data: a bitmap writes its stored image as "rnBitmap"
  and reads one only while it has none; a bitmap button writes its
  custom glyph as "rnGlyph", a glyph button also GlyphOn as "rnGlyphOn";
  the on/off switch writes neither, ignores a bitmap read back, and keeps
  its built-in pictures. }
program PictureResources;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, GlyphBtn, TestOut;

type
  TDirEntry = record
    Name: String[32];
    DataOffset: LongWord;
    Size: LongWord;
  end;
  PDirEntry = ^TDirEntry;

var
  Stream: TUFDResourceStream;

procedure Fresh;
begin
  Stream.Free;
  Stream := TUFDResourceStream.Create;
  Stream.FPropertyStream := TMemoryStream.Create;
end;

function Entry(const Name: String): PDirEntry;
var
  I: LongInt;
  E: PDirEntry;
begin
  Entry := nil;
  if Stream.FDirList = nil then Exit;
  for I := 0 to Stream.FDirList.Count - 1 do begin
    E := Stream.FDirList.Get(I);
    if E^.Name = Name then Entry := E;
  end;
end;

function DataOf(E: PDirEntry): Pointer;
begin
  DataOf := Pointer(LongWord(Stream.PBuffer) + E^.DataOffset);
end;

function Square(Color: TColor): TBitmap;
var
  B: TBitmap;
begin
  B := TBitmap.Create(nil);
  B.CreateNew(16, 16, 16);
  B.Canvas.FillArea(Forms.Rect(0, 0, 15, 15), Color);
  Square := B;
end;

var
  Digit, Back, Red: TBitmap;
  E: PDirEntry;
  B, B2: TBitBtn;
  G, G2: TGlyphButton;
  S, S2: TOnOffSwitch;
  Ok: Boolean;
begin
  Stream := nil;
  Fresh;
  Digit := TBitmap.Create(nil);
  Digit.LoadFromResourceName('TOnOffSwitch_On');
  Ok := Digit.WriteUFDResource(Stream);
  E := Entry('rnBitmap');
  Back := TBitmap.Create(nil);
  Back.ReadUFDResource('rnBitmap', DataOf(E), E^.Size);
  Say('bitmap: rnBitmap ' + Num(E^.Size) + ' bytes, read back ' + Num(Back.Width) + ' x ' + Num(Back.Height) +
    Copy(' (write failed)', 1, 15 * Ord(not Ok)));
  Red := Square(clRed);
  Red.Update;
  Back.ReadUFDResource('rnBitmap', Red.FBITMAPMEM, Red.FBITMAPMEMLENGTH);
  Say('a bitmap with an image keeps it: ' + Num(Back.Width) + ' x ' + Num(Back.Height));

  Fresh;
  B := TBitBtn.Create(nil);
  B.Glyph := Red;
  Ok := B.WriteUFDResource(Stream);
  E := Entry('rnGlyph');
  B2 := TBitBtn.Create(nil);
  B2.Kind := bkOk;
  B2.ReadUFDResource('rnGlyph', DataOf(E), E^.Size);
  Say('bit button: rnGlyph ' + Num(E^.Size) + ' bytes, read back ' + Num(B2.Glyph.Width) + ' x ' +
    Num(B2.Glyph.Height) + ', kind custom ' + Yes(Ok and (B.Kind = bkCustom)));

  Fresh;
  G := TGlyphButton.Create(nil);
  G.GlyphOff := Red;
  G.GlyphOn := Red;
  Ok := G.WriteUFDResource(Stream);
  G2 := TGlyphButton.Create(nil);
  E := Entry('rnGlyphOn');
  if E <> nil then G2.ReadUFDResource('rnGlyphOn', DataOf(E), E^.Size);
  Say('glyph button: rnGlyph ' + Yes(Entry('rnGlyph') <> nil) + ', rnGlyphOn ' + Yes(E <> nil) +
    ', GlyphOn read back ' + Num(G2.GlyphOn.Width) + ' x ' + Num(G2.GlyphOn.Height) +
    Copy(' (write failed)', 1, 15 * Ord(not Ok)));

  Fresh;
  S := TOnOffSwitch.Create(nil);
  Ok := S.WriteUFDResource(Stream);
  S2 := TOnOffSwitch.Create(nil);
  S2.ReadUFDResource('rnBitmap', Red.FBITMAPMEM, Red.FBITMAPMEMLENGTH);
  Say('switch: rnGlyph ' + Yes(Entry('rnGlyph') <> nil) + ', rnGlyphOn ' + Yes(Entry('rnGlyphOn') <> nil) +
    '; read back with a bitmap: pictures ' + Num(TGlyphButton(S2).GlyphOn.Width) + ' x ' +
    Num(TGlyphButton(S2).GlyphOn.Height) + ' and ' + Num(TGlyphButton(S2).GlyphOff.Width) + ' x ' +
    Num(TGlyphButton(S2).GlyphOff.Height) + Copy(' (write failed)', 1, 15 * Ord(not Ok)));
  Stream.Free;
end.
