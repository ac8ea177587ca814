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
  resources (the switch's named pictures). }
program PaletteLibrary;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Gradient, GlyphBtn, TestOut;

procedure LibrarySetup(var Setup: TPaletteSetupRecord); external 'TVPAL' index 1;
function LibrarySearchClass(const Name: String): TComponentClass; external 'TVPAL' index 2;
function LibraryExperts: TList; external 'TVPAL' index 5;

const
  Names: array[0..9] of String[16] = ('TControl', 'TGradient', 'TAnalogClock', 'TGlyphButton', 'TOnOffSwitch',
    'TSevenSegDisplay', 'TExplorerButton', 'TCalendar', 'TBalloonHint', 'TGrid');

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
