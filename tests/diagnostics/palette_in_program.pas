{ EXPECT
  compile: fail
  diag: Fatal Error at [12,35] in PALETTE_IN_PROGRAM.PAS  "You can only export components from a unit"
}
PROGRAM PaletteInProgram;

TYPE
  TWidget = CLASS
  END;

EXPORTS
  TWidget, 'Samples', 'widget.bmp';

BEGIN
END.
