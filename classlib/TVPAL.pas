{ The palette library: the class library and the palette components in
  one DLL, which the development environment loads for its form designer
  and the programs of the designer share.  Its entries, by ordinal:
  1 SETUPTVPAL (the host's heap, screen, application and clipboard),
  2 SEARCHCLASSBYNAME, 3 CALLCLASSPROPERTYEDITOR, 4 CALLPROPERTYEDITOR,
  5 GETEXPERTS.  The units start in the order of the uses list; each
  palette unit registers its classes (and binds its named bitmaps) as it
  starts. }
library TVPAL;

{ The run-time's start-up gets the heap setting 8388608 and a stack of
  65535 bytes; the library is a Presentation Manager module (-T1). }
{$M 65535,8388608}

uses SysUtils, Classes, Forms, Graphics, Buttons, SqlCli, DBBase, Grids, Calendar, Clocks, Gradient, GlyphBtn, Seven,
  Hints, XPLORBtn;

exports
  SetupTVPal index 1,
  SearchClassByName index 2,
  CallClassPropertyEditor index 3,
  CallPropertyEditor index 4,
  GetExperts index 5;

begin
end.
