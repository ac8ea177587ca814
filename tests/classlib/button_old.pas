{ EXPECT
  options: -T1 -M
  units: old
  os2only: the class library runs on os2run's Presentation Manager
  output: ok button: "~Ok" 8032, stock glyph 16 x 16
  output: a bitmap of 10 x 3 pels: 44 bytes
}
{ The older build of the class library has the bitmap buttons and
  bitmaps too (the alias tool's dialogs use them). }
program ButtonOld;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, TestOut;

var
  B: TBitBtn;
  Bitmap: TBitmap;
begin
  B := TBitBtn.Create(nil);
  B.Kind := bkOk;
  Say('ok button: "' + B.Caption + '" ' + Copy(Hex(B.Command), 5, 4) + ', stock glyph ' +
    Num(GetStockGlyph(bkOk).Width) + ' x ' + Num(GetStockGlyph(bkOk).Height));
  Bitmap := TBitmap.Create(nil);
  Bitmap.CreateNew(10, 3, 2);
  Say('a bitmap of 10 x 3 pels: ' + Num(Bitmap.ImageSize) + ' bytes');
  Bitmap.Free;
  B.Free;
end.
