{ EXPECT
  options: -T1 -M
  library: ../../classlib/TVPAL.pas
  os2only: the class library runs on os2run's Presentation Manager
  output: TControl: found TControl
  output: TGradient: found TGradient
  output: TAnalogClock: found TAnalogClock
  output: TGlyphButton: found TGlyphButton
  output: TOnOffSwitch: found TOnOffSwitch
  output: TSevenSegDisplay: found TSevenSegDisplay
  output: TExplorerButton: found TExplorerButton
  output: TCalendar: found TCalendar
  output: TBalloonHint: found TBalloonHint
  output: TGrid: not found
  output: TControl: no palette bitmap
  output: TGradient: palette bitmap of 362 bytes, BM, hot spot 0, 0, 24 x 24, 4 bits
  output: TAnalogClock: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TGlyphButton: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TOnOffSwitch: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TSevenSegDisplay: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TExplorerButton: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TCalendar: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: TBalloonHint: palette bitmap of 362 bytes, BM, hot spot 12, 12, 24 x 24, 4 bits
  output: the library's class is not the program's: yes
  output: experts: none
  output: a gradient made by the library on the host's heap: Gradient 200 x 200
  output: a switch made by the library: OnOffSwitch with its pictures 28 x 40
}
{ A host loads the palette library as the development environment does:
  it imports the entries by ordinal, finds the registered classes by
  their names (a class that is not registered is not found), hands the library its heap, screen,
  application and clipboard (SETUPTVPAL) and lets the library make
  components of its classes, which set themselves up with the library's
  resources (the switch's named pictures).  The class record of each
  palette class points to its palette picture, an OS/2 1.x bitmap file
  behind its dword size; other classes hold 0 there. }
program PaletteLibrary;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Gradient, GlyphBtn, TestOut;

procedure LibrarySetup(var Setup: TPaletteSetupRecord); external 'TVPAL' index 1;
function LibrarySearchClass(const Name: String): TComponentClass; external 'TVPAL' index 2;
function LibraryExperts: TList; external 'TVPAL' index 5;

const
  Names: array[0..9] of String[16] = ('TControl', 'TGradient', 'TAnalogClock', 'TGlyphButton', 'TOnOffSwitch',
    'TSevenSegDisplay', 'TExplorerButton', 'TCalendar', 'TBalloonHint', 'TGrid');

type
  PByte = ^Byte;

{ The class record: class name, unit name, then per published method
  its address and name up to a dword 0; the palette bitmap follows. }
function PaletteBitmap(C: TClass): PChar;
var
  A: LongInt;
begin
  A := LongInt(C.GetClassInfo) + 16;
  A := A + 1 + PByte(A)^;
  A := A + 1 + PByte(A)^;
  while PLongInt(A)^ <> 0 do
    A := A + 5 + PByte(A + 4)^;
  Result := PChar(PLongInt(A + 4)^);
end;

function Word16(P: PChar): LongInt;
begin
  Result := Ord(P[0]) + Ord(P[1]) * 256;
end;

procedure ShowPaletteBitmap(C: TClass);
var
  B: PChar;
begin
  B := PaletteBitmap(C);
  if B = nil then begin
    Say(C.ClassName + ': no palette bitmap');
    Exit;
  end;
  Say(C.ClassName + ': palette bitmap of ' + Num(PLongInt(B)^) + ' bytes, ' + B[4] + B[5] + ', hot spot ' +
    Num(Word16(@B[10])) + ', ' + Num(Word16(@B[12])) + ', ' + Num(Word16(@B[22])) + ' x ' + Num(Word16(@B[24])) +
    ', ' + Num(Word16(@B[28])) + ' bits');
end;

var
  I: LongInt;
  C: TComponentClass;
  Setup: TPaletteSetupRecord;
  G: TControl;
  Experts: TList;
  S: TOnOffSwitch;
  Own: TComponentClass;
begin
  for I := 0 to High(Names) do begin
    C := LibrarySearchClass(Names[I]);
    if C = nil then Say(Names[I] + ': not found') else Say(Names[I] + ': found ' + C.ClassName);
  end;
  for I := 0 to High(Names) do begin
    C := LibrarySearchClass(Names[I]);
    if C <> nil then ShowPaletteBitmap(C);
  end;
  Own := TGradient;
  C := LibrarySearchClass('TGradient');
  Say('the library''s class is not the program''s: ' + Yes(Pointer(C) <> Pointer(Own)));
  Experts := LibraryExperts;
  if (Experts = nil) or (Experts.Count = 0) then Say('experts: none') else Say('experts: ' + Num(Experts.Count));

  FillPaletteSetup(Setup);
  LibrarySetup(Setup);
  C := LibrarySearchClass('TGradient');
  G := TControl(C.Create(nil));
  Say('a gradient made by the library on the host''s heap: ' + G.GetName + ' ' + Num(G.Width) + ' x ' +
    Num(G.Height));
  G.Free;
  C := LibrarySearchClass('TOnOffSwitch');
  S := TOnOffSwitch(C.Create(nil));
  Say('a switch made by the library: ' + S.GetName + ' with its pictures ' + Num(S.GlyphOn.Width) + ' x ' +
    Num(S.GlyphOn.Height));
  S.Free;
end.
