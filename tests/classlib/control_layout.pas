{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: Cursor 16 Handle 20 Caption 29 Left 37 ZOrder 69 Font 83
  output: TabOrder 91 HelpContext 114 DeadKey 126 Command 133 OwnPresParamChange 141
  output: DragMode 142 DragCursor 150 MouseCaptured 154 LastMsg 155 CurrentMsg 159
  output: PopupMenu 166, behind the 23 events 354
  output: Parent behind TComponent's fields: 69
  output: slots: TControl 123, TMenuPopupWindow 126, TCanvas 29, TFont 21, TGraphic 39, TTimer 22
  output: TControl table: 0420=21 0421=22 032E=23 032D=24 032F=25 0030=26 0071=27 0074=28 0007=29 0006=30 0023=31 004F=32
  output: TControl table: 002F=33 007A=34 00B0=35 0020=36 000F=37 0072=38 0075=39 0413=40 0073=41 0416=42 0076=43 0070=44
  output: TControl table: 0032=45 0031=46 0002=47 0024=48 1001=49 0022=50 0037=51 0036=52 8070=55 806E=56 806F=57
  output: TMenuPopupWindow repeats TControl's table: yes, and adds 0033=123 0034=125 0035=124
}
{ The fields of a control lie where form data and the palette library's
  host expect them (offsets from its first field, Parent, which follows
  TComponent's); the classes have their slot counts, and the message table
  maps each message to its handler's slot (stored as slot + 5) in its
  fixed order, which a descendant repeats before its own entries. }
program ControlLayout;

uses SysUtils, Classes, Forms, TestOut;

type
  PLong = ^LongWord;
  PShort = ^Word;

var
  C: TControl;
  Line, Extra: String;
  I, N, K: LongWord;

function Slots(AClass: TClass): String;
begin
  Slots := Num(PLong(LongWord(AClass) + 16)^);
end;

{ Entry I of the class's message table: its message and slot. }
function Entry(AClass: TClass; I: LongWord): String;
var
  Table, Count: LongWord;
begin
  Table := PLong(LongWord(AClass))^;
  Count := PLong(Table)^;
  Entry := Copy(Hex(PShort(Table + 4 + I * 2)^), 5, 4) + '=' + Num(PLong(Table + 4 + Count * 2 + I * 4)^ - 5);
end;

function Entries(AClass: TClass): LongWord;
begin
  Entries := PLong(PLong(LongWord(AClass))^)^;
end;

function At(P: Pointer): String;
begin
  At := Num(LongInt(LongWord(P) - LongWord(@C.FParent)));
end;

begin
  C := TControl.Create(nil);
  Say('Cursor ' + At(@C.FCursor) + ' Handle ' + At(@C.FHandle) + ' Caption ' + At(@C.FCaption) + ' Left ' +
    At(@C.FLeft) + ' ZOrder ' + At(@C.FZOrder) + ' Font ' + At(@C.FFont));
  Say('TabOrder ' + At(@C.FTabOrder) + ' HelpContext ' + At(@C.FHelpContext) + ' DeadKey ' + At(@C.FDeadKey) +
    ' Command ' + At(@C.FCommand) + ' OwnPresParamChange ' + At(@C.FOwnPresParamChange));
  Say('DragMode ' + At(@C.FDragMode) + ' DragCursor ' + At(@C.FDragCursor) + ' MouseCaptured ' +
    At(@C.FMouseCaptured) + ' LastMsg ' + At(@C.FLastMsg) + ' CurrentMsg ' + At(@C.FCurrentMsg));
  { The events (8 bytes each) follow PopupMenu; the framework's own
    fields come behind them. }
  Say('PopupMenu ' + At(@C.FPopupMenu) + ', behind the 23 events ' + At(@C.FKeyRepeat));
  Say('Parent behind TComponent''s fields: ' + Num(LongInt(LongWord(@C.FParent) - LongWord(C))));
  C.Free;
  Say('slots: TControl ' + Slots(TControl) + ', TMenuPopupWindow ' + Slots(TMenuPopupWindow) + ', TCanvas ' +
    Slots(TCanvas) + ', TFont ' + Slots(TFont) + ', TGraphic ' + Slots(TGraphic) + ', TTimer ' + Slots(TTimer));
  N := Entries(TControl);
  Line := '';
  for I := 0 to N - 1 do begin
    Line := Line + ' ' + Entry(TControl, I);
    if (I mod 12 = 11) or (I = N - 1) then begin
      Say('TControl table:' + Line);
      Line := '';
    end;
  end;
  Line := 'yes';
  for I := 0 to N - 1 do
    if Entry(TMenuPopupWindow, I) <> Entry(TControl, I) then Line := 'no';
  { Its own three, in message order. }
  Extra := '';
  for K := $33 to $35 do
    for I := N to Entries(TMenuPopupWindow) - 1 do
      if Copy(Entry(TMenuPopupWindow, I), 1, 4) = '00' + Copy(Hex(K), 7, 2) then
        Extra := Extra + ' ' + Entry(TMenuPopupWindow, I);
  Say('TMenuPopupWindow repeats TControl''s table: ' + Line + ', and adds' + Extra);
end.
