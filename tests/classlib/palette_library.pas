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
  output: entry settings: heap 8388608, stack 65535, PM module yes
  output: attached by the loader: count 1
  output: a second attach: result 1, count 2
  output: a detach: result 1, count 1
  output: after the detach: found TCalendar, TGrid not found
}
{ A host loads the palette library as the development environment does:
  it imports the entries by ordinal, finds the registered classes by
  their names (a class that is not registered is not found), hands the library its heap, screen,
  application and clipboard (SETUPTVPAL) and lets the library make
  components of its classes, which set themselves up with the library's
  resources (the switch's named pictures).  The class record of each
  palette class points to its palette picture, an OS/2 1.x bitmap file
  behind its dword size; other classes hold 0 there.
  Last the host calls the library's own entry as the loader does: a second attach counts up, a detach
  that leaves an attachment counts down and ends nothing.  The settings
  the entry hands to the run-time's start-up and the attach count are
  read from the operands of the entry's own instructions. }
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


{ The library's initialisation and termination entry in memory: the one
  place of the library's code that takes the loader's two arguments
  (MOV EAX,[EBP+8]; MOV EBX,[EBP+12]) right after the frame and the I/O
  flag (PUSH EBP; MOV EBP,ESP; SUB ESP,n; MOV [ESP],EAX; MOV BYTE PTR
  [flag],1), searched in the code pages that hold export 1. }
function LibraryEntry(Module: LongWord): Pointer;
var
  Export1: Pointer;
  P: PChar;
  Start, Size, Flags, PageSize, PageFlags, I, J: LongWord;
begin
  Result := nil;
  if DosQueryProcAddr(Module, 1, nil, Export1) <> 0 then Exit;
  { The code pages around export 1: back while the page before has the
    same attributes, then forward to the end of the run. }
  Start := LongWord(Export1) div 4096 * 4096;
  Size := 4096;
  if DosQueryMem(Pointer(Start), Size, Flags) <> 0 then Exit;
  repeat
    PageSize := 4096;
    if (Start < 4096) or (DosQueryMem(Pointer(Start - 4096), PageSize, PageFlags) <> 0) or (PageFlags <> Flags) then
      Break;
    Start := Start - 4096;
  until False;
  Size := $7FFFFFFF;
  if DosQueryMem(Pointer(Start), Size, PageFlags) <> 0 then Exit;
  P := PChar(Start);
  I := 6;
  while (Result = nil) and (I + 6 <= Size) do begin
    if (P[I] = #$8B) and (P[I + 1] = #$45) and (P[I + 2] = #$08) and (P[I + 3] = #$8B) and (P[I + 4] = #$5D) and
      (P[I + 5] = #$0C) then
      for J := 6 to 24 do
        if (J <= I) and (P[I - J] = #$55) and (P[I - J + 1] = #$89) and (P[I - J + 2] = #$E5) then Result := @P[I - J];
    Inc(I);
  end;
end;

{ The entry as the loader calls it: the module handle nearest the return
  address, the flag above it, and the entry removes both. }
type
  TLibraryEntry = function(Flag, Module: LongWord): LongWord;

function CallEntry(Entry: Pointer; Module, Flag: LongWord): LongWord;
var
  E: TLibraryEntry;
begin
  Pointer(E) := Entry;
  Result := E(Flag, Module);
end;

function CodeDword(P: PChar; I: LongInt): LongInt;
begin
  Result := PLongInt(@P[I])^;
end;

{ The entry's start-up pushes the heap and stack settings (PUSH imm32
  twice, then PUSH of the thread-data size), marks the module a
  Presentation Manager one (MOV BYTE PTR [type],1) and counts the attach
  (INC BYTE PTR [count]). }
procedure ReadEntrySettings(Entry: Pointer; var Heap, Stack: LongInt; var PMModule: Boolean; var Count: PByte);
var
  P: PChar;
  I: LongInt;
begin
  P := Entry;
  Heap := -1;
  Stack := -1;
  PMModule := False;
  Count := nil;
  for I := 0 to 400 do begin
    if (Heap < 0) and (P[I] = #$68) and (P[I + 5] = #$68) and (P[I + 10] = #$FF) and (P[I + 11] = #$35) then begin
      Heap := CodeDword(P, I + 1);
      Stack := CodeDword(P, I + 6);
    end;
    if (Count = nil) and (P[I] = #$C6) and (P[I + 1] = #$05) and (P[I + 6] = #$01) and (P[I + 7] = #$FE) and
      (P[I + 8] = #$05) then begin
      PMModule := True;
      Count := PByte(CodeDword(P, I + 9));
    end;
  end;
end;

procedure AttachAndDetach;
var
  Module, R: LongWord;
  Entry: Pointer;
  Heap, Stack: LongInt;
  PMModule: Boolean;
  Count: PByte;
  C: TComponentClass;
  Line: String;
begin
  if DosLoadModule(nil, 0, 'TVPAL', Module) <> 0 then begin
    Say('TVPAL not loaded');
    Exit;
  end;
  Entry := LibraryEntry(Module);
  if Entry = nil then begin
    Say('no entry found');
    Exit;
  end;
  ReadEntrySettings(Entry, Heap, Stack, PMModule, Count);
  Say('entry settings: heap ' + Num(Heap) + ', stack ' + Num(Stack) + ', PM module ' + Yes(PMModule));
  if Count = nil then begin
    Say('no attach count found');
    Exit;
  end;
  Say('attached by the loader: count ' + Num(Count^));
  R := CallEntry(Entry, Module, 0);
  Say('a second attach: result ' + Num(R) + ', count ' + Num(Count^));
  R := CallEntry(Entry, Module, 1);
  Say('a detach: result ' + Num(R) + ', count ' + Num(Count^));
  Line := 'after the detach: ';
  C := LibrarySearchClass('TCalendar');
  if C = nil then Line := Line + 'TCalendar not found' else Line := Line + 'found ' + C.ClassName;
  if LibrarySearchClass('TGrid') = nil then Line := Line + ', TGrid not found' else Line := Line + ', TGrid found';
  Say(Line);
  DosFreeModule(Module);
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
  Say('a switch made by the library: ' + S.GetName + ' with its pictures ' + Num(TGlyphButton(S).GlyphOn.Width) +
    ' x ' + Num(TGlyphButton(S).GlyphOn.Height));
  S.Free;
  AttachAndDetach;
end.
