{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: Cursor 16 Handle 20 Caption 29 Left 37 ZOrder 69 Font 83
  output: TabOrder 91 HelpContext 114 DeadKey 126 Command 133 OwnPresParamChange 141
  output: DragMode 142 DragCursor 150 MouseCaptured 154 LastMsg 155 CurrentMsg 159
  output: PopupMenu 166, behind the 23 events 354
}
{ The fields of a control lie where form data and the palette library's
  host expect them: offsets from the first field (Parent) of TControl. }
program ControlLayout;

uses SysUtils, Classes, Forms, TestOut;

var
  C: TControl;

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
  C.Free;
end.
