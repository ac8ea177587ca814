{ EXPECT
  options: -M
  output: TPaletteA: 62 bytes, BM, file size 62, 2 x 1, first pel 16
  output: TPaletteB: 62 bytes, BM, file size 62, 2 x 1, first pel 16
  output: TPaletteC: no bitmap
  output: TPaletteD: 66 bytes, BM, file size 66, 3 x 1, first pel 1
  output: TPlain: no bitmap
  output: one file, one block: True
  output: two files, two blocks: True
}
{ The class record of a class a unit exports to the palette points to
  the component's bitmap: a dword size, then the whole bitmap file.  The
  field lies behind the published methods; classes exported without a
  bitmap and classes not exported hold 0 there. }
PROGRAM PaletteBitmaps;
USES Palette_Bitmaps_Part;

TYPE
  PLongInt = ^LongInt;
  PByte = ^Byte;

FUNCTION Dword(A: LongInt): LongInt;
BEGIN
  Dword := PLongInt(Pointer(A))^;
END;

FUNCTION ByteAt(A: LongInt): LongInt;
BEGIN
  ByteAt := PByte(Pointer(A))^;
END;

{ Class name and unit name, then per published method its address and
  name up to a dword 0: the bitmap's address follows. }
FUNCTION BitmapOf(C: TClass): LongInt;
VAR
  A: LongInt;
BEGIN
  A := LongInt(C.GetClassInfo) + 16;
  A := A + 1 + ByteAt(A);
  A := A + 1 + ByteAt(A);
  WHILE Dword(A) <> 0 DO
    A := A + 5 + ByteAt(A + 4);
  BitmapOf := Dword(A + 4);
END;

PROCEDURE Show(C: TClass);
VAR
  B, Size: LongInt;
BEGIN
  B := BitmapOf(C);
  IF B = 0 THEN BEGIN
    WriteLn(C.ClassName, ': no bitmap');
    Exit;
  END;
  Size := Dword(B);
  B := B + 4;
  WriteLn(C.ClassName, ': ', Size, ' bytes, ', Chr(ByteAt(B)), Chr(ByteAt(B + 1)), ', file size ', Dword(B + 2),
    ', ', Dword(B + 18), ' x ', Dword(B + 22), ', first pel ', ByteAt(B + Dword(B + 10)));
END;

BEGIN
  Show(TPaletteA);
  Show(TPaletteB);
  Show(TPaletteC);
  Show(TPaletteD);
  Show(TPlain);
  WriteLn('one file, one block: ', BitmapOf(TPaletteA) = BitmapOf(TPaletteB));
  WriteLn('two files, two blocks: ', BitmapOf(TPaletteA) <> BitmapOf(TPaletteD));
END.
