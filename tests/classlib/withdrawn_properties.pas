{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: TGlyphButton withdraws with flags 2: Glyph Kind Caption
  output: TOnOffSwitch withdraws with flags 2: GlyphOn GlyphOff AllowDrawDown
  output: TBalloonHint withdraws with flags 2: Origin
  output: TExplorerButton withdraws with flags 4 each listed property an ancestor publishes: yes
  output: among them Cancel Caption Default Kind Layout Margin Spacing: yes
  output: TExplorerButton publishes Down, AllowAllUp and GroupIndex on: yes
  output: by name: TExplorerButton Caption flags 24, TOnOffSwitch GlyphOn flags 24, TBalloonHint Origin flags 24
}
{ The palette classes take inherited properties out of the designer: the
  class's property table lists each such name with the flags of the
  section that declares it again (2 private, 4 protected) and no detail
  record, so the designer, which shows what a class's table publishes,
  leaves them out.  Looked up by name (form data), the ancestor's
  published entry is still found. }
program WithdrawnProperties;

uses SysUtils, Classes, Forms, Buttons, GlyphBtn, Hints, XPLORBtn, TestOut;

type
  PByte = ^Byte;

const
  ExplorerNames: array[0..16] of String[16] = ('Cancel', 'Caption', 'Default', 'Font', 'Kind', 'Layout', 'Margin',
    'ParentFont', 'ParentPenColor', 'PenColor', 'Spacing', 'TabOrder', 'TabStop', 'ZOrder', 'OnFontChange',
    'OnKeyPress', 'OnScan');

{ The entry of Name in the class's own property table (behind its two
  dwords: name, flags byte, dword detail record or 0), or nil. }
function OwnEntry(C: TClass; const Name: String): PChar;
var
  P: PChar;
begin
  Result := nil;
  P := PChar(PLongInt(LongInt(C.GetClassInfo) + 12)^);
  if P = nil then Exit;
  P := @P[8];
  while P[0] <> #0 do begin
    if UpperCase(PString(P)^) = UpperCase(Name) then begin
      Result := P;
      Exit;
    end;
    P := @P[Ord(P[0]) + 6];
  end;
end;

function EntryFlags(E: PChar): LongInt;
begin
  Result := Ord(E[Ord(E[0]) + 1]);
end;

function EntryDetail(E: PChar): LongInt;
begin
  Result := PLongInt(@E[Ord(E[0]) + 2])^;
end;

{ The nearest ancestor that lists the name publishes it (flag 0x10 and a
  detail record). }
function PublishedAbove(C: TClass; const Name: String): Boolean;
var
  E: PChar;
begin
  Result := False;
  C := C.ClassParent;
  while C <> nil do begin
    E := OwnEntry(C, Name);
    if E <> nil then begin
      Result := ((EntryFlags(E) and $10) <> 0) and (EntryDetail(E) <> 0);
      Exit;
    end;
    C := C.ClassParent;
  end;
end;

function Withdrawn(C: TClass; const Name: String; Flags: LongInt): Boolean;
var
  E: PChar;
begin
  E := OwnEntry(C, Name);
  Result := (E <> nil) and (EntryFlags(E) = Flags) and (EntryDetail(E) = 0);
end;

procedure ShowWithdrawn(C: TClass; Flags: LongInt; const Names: array of String);
var
  I: LongInt;
  Line: String;
begin
  Line := C.ClassName + ' withdraws with flags ' + Num(Flags) + ':';
  for I := 0 to High(Names) do
    if not PublishedAbove(C, Names[I]) then Line := Line + ' (' + Names[I] + ' not published above)'
    else if Withdrawn(C, Names[I], Flags) then Line := Line + ' ' + Names[I]
    else Line := Line + ' (' + Names[I] + ' kept)';
  Say(Line);
end;

function FoundFlags(Instance: TObject; const Name: String): String;
var
  Info: TPublishedPropertyInfo;
begin
  if GetPropInfo(Instance, Name, Info) then Result := Num(Info.Flags) else Result := 'none';
end;

var
  I: LongInt;
  All, Published: Boolean;
  E: TExplorerButton;
  S: TOnOffSwitch;
  B: TBalloonHint;
begin
  ShowWithdrawn(TGlyphButton, 2, ['Glyph', 'Kind', 'Caption']);
  ShowWithdrawn(TOnOffSwitch, 2, ['GlyphOn', 'GlyphOff', 'AllowDrawDown']);
  ShowWithdrawn(TBalloonHint, 2, ['Origin']);
  All := True;
  for I := 0 to High(ExplorerNames) do
    if PublishedAbove(TExplorerButton, ExplorerNames[I]) and not Withdrawn(TExplorerButton, ExplorerNames[I], 4) then
    begin
      Say(ExplorerNames[I] + ' is not withdrawn');
      All := False;
    end;
  Say('TExplorerButton withdraws with flags 4 each listed property an ancestor publishes: ' + Yes(All));
  Say('among them Cancel Caption Default Kind Layout Margin Spacing: ' + Yes(Withdrawn(TExplorerButton, 'Cancel', 4) and
    Withdrawn(TExplorerButton, 'Caption', 4) and Withdrawn(TExplorerButton, 'Default', 4) and
    Withdrawn(TExplorerButton, 'Kind', 4) and Withdrawn(TExplorerButton, 'Layout', 4) and
    Withdrawn(TExplorerButton, 'Margin', 4) and Withdrawn(TExplorerButton, 'Spacing', 4)));
  { What the class does not withdraw stays its ancestor's, unlisted. }
  Published := (OwnEntry(TExplorerButton, 'Down') = nil) and PublishedAbove(TExplorerButton, 'Down') and
    PublishedAbove(TExplorerButton, 'AllowAllUp') and PublishedAbove(TExplorerButton, 'GroupIndex');
  Say('TExplorerButton publishes Down, AllowAllUp and GroupIndex on: ' + Yes(Published));
  E := TExplorerButton.Create(nil);
  S := TOnOffSwitch.Create(nil);
  B := TBalloonHint.Create(nil);
  Say('by name: TExplorerButton Caption flags ' + FoundFlags(E, 'Caption') + ', TOnOffSwitch GlyphOn flags ' +
    FoundFlags(S, 'GlyphOn') + ', TBalloonHint Origin flags ' + FoundFlags(B, 'Origin'));
  B.Free;
  S.Free;
  E.Free;
end.
