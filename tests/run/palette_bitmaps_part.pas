{ The unit of palette_bitmaps: classes exported to the palette with a
  bitmap file each (two naming the same file in different case), one
  without a bitmap, one by a constant's name, and a class not exported. }
UNIT Palette_Bitmaps_Part;

INTERFACE

TYPE
  TPaletteA = CLASS
  PUBLISHED
    PROCEDURE Click;
    PROCEDURE DoubleClick;
  END;
  TPaletteB = CLASS(TPaletteA)
  END;
  TPaletteC = CLASS
  END;
  TPaletteD = CLASS
  PUBLISHED
    PROCEDURE Paint;
  END;
  TPlain = CLASS
  END;

IMPLEMENTATION

CONST
  SecondBitmap = 'palette_two.bmp';

PROCEDURE TPaletteA.Click;
BEGIN
END;

PROCEDURE TPaletteA.DoubleClick;
BEGIN
END;

PROCEDURE TPaletteD.Paint;
BEGIN
END;

EXPORTS
  TPaletteA, 'Samples', 'palette_one.bmp',
  TPaletteB, 'Samples', 'PALETTE_ONE.BMP',
  TPaletteC, 'Samples', '',
  TPaletteD, 'Other', SecondBitmap;

END.
