{ EXPECT
  options: -T1 -M
  pmscript: menus.pms
  pmpicture: desktop
  os2only: the class library runs on os2run's Presentation Manager
  output: ids 00001000 00001001, after both were freed 00001000
  output: ids up to 0000FFFF, then EOutOfMenuIds
  output: "Ctrl+F1" "Alt+X" "Shift+Del" "Ctrl+Shift+A" "Ctrl+Alt+Enter" "F12" "Ctrl+9" ""
  output: stored with a tab: yes; read back "~Open\tCtrl+O"; on the action bar "~File"
  output: break: "-" then ""
  output: sub-items after Submenu False: 0
  output: ids: bar 00001001 save 00001002 open 00001003 exit 00001005 popup 00001008
  output: short cuts: 0073 006F 0053 004F
  output: Open's short cut removed: 0073 0053
  output: Save's short cut replaced: 006E 004E
  output: focus: File hint ""
  output: menu init: File
  output: focus: Save hint ""
  output: focus: Open hint "Opens a file"
  output: hint "Opens a file"
  output: menu key 00000124 on Open repeat 1
  output: focus: Open hint "Opens a file"
  output: hint ""
  output: menu end
  output: clicked Open
  output: command 00008002
  output: command 00008002
  output: popup
  output: popup menu init
  pel: 200 536 408080
  pel: 112 510 000000
  pel: 290 374 000000
}
{ Menus: internal command ids are reused once freed; ShortCutText; a
  caption's "\t" is a tab (dropped with what follows on the action bar);
  Break and Submenu; the items' short cuts become the form's accelerators
  and follow the items (none removes only the item's own entries, a new
  one replaces them); opening the action bar's pull-down, moving over its
  items (the long hint becomes the application's hint text), a key in the
  open menu (the form's hook), choosing an item (OnClick, then the
  item's command to the form), the accelerator of a changed short cut,
  and a popup menu shown by the right button, whose opening reaches the
  form through the screen's popup-menu window. }
program Menus;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TMenuForm = class(TForm)
    procedure MenuScanEvent(AMenu: TMenu; Entry: TMenuItem; var KeyCode: TKeyCode; RepeatCount: Byte);
      override;
  end;

  THandlers = class
    procedure Init(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
    procedure Ended(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
    procedure Focused(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
    procedure Hinted(Sender: TObject);
    procedure Clicked(Sender: TObject);
    procedure Command(Sender: TObject; var Cmd: TCommand);
    procedure Popped(Sender: TObject);
    procedure Later(Sender: TObject);
  end;

var
  H: THandlers;
  Form: TMenuForm;
  Bar: TMainMenu;
  Popup: TPopupMenu;
  FileItem, SaveItem, OpenItem, SepItem, ExitItem, EditItem, P1, P2: TMenuItem;
  Timer: TTimer;

procedure TMenuForm.MenuScanEvent(AMenu: TMenu; Entry: TMenuItem; var KeyCode: TKeyCode; RepeatCount: Byte);
begin
  if AMenu <> Bar then Exit;
  Say('menu key ' + Hex(KeyCode) + ' on ' + Entry.Name + ' repeat ' + Num(RepeatCount));
  KeyCode := kbNull;
end;

procedure THandlers.Init(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
begin
  if (Sender = Form) and (AMenu = Bar) and (Entry <> nil) then Say('menu init: ' + Entry.Name);
  if (Sender = Form) and (AMenu = Popup) then Say('popup menu init');
end;

procedure THandlers.Ended(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
begin
  if (Sender = Form) and (AMenu = Bar) and (Entry = nil) then Say('menu end');
end;

procedure THandlers.Focused(Sender: TObject; AMenu: TMenu; Entry: TMenuItem);
begin
  if (Sender = Form) and (AMenu = Bar) and (Entry <> nil) then
    Say('focus: ' + Entry.Name + ' hint "' + GetLongHint(Entry.Hint) + '"');
end;

procedure THandlers.Hinted(Sender: TObject);
begin
  if Sender = Application then Say('hint "' + Application.FHINT + '"');
end;

procedure THandlers.Clicked(Sender: TObject);
begin
  Say('clicked ' + TMenuItem(Sender).Name);
end;

procedure THandlers.Command(Sender: TObject; var Cmd: TCommand);
begin
  if Sender = Form then Say('command ' + Hex(Cmd));
  Cmd := cmNull;
end;

procedure THandlers.Popped(Sender: TObject);
begin
  if Sender <> Popup then Exit;
  Say('popup');
  Timer.Start;
end;

procedure THandlers.Later(Sender: TObject);
begin
  if Sender = Timer then Quit(Form.Handle);
end;

function Item(const Name, Caption: String): TMenuItem;
var
  M: TMenuItem;
begin
  M := TMenuItem.Create(Form);
  M.Name := Name;
  M.Caption := Caption;
  M.OnClick := H.Clicked;
  Item := M;
end;

procedure ShowShortCuts(const Title: String);
var
  Buffer: array[0..63] of Word;
  I: LongInt;
  S: String;
begin
  FillChar(Buffer, SizeOf(Buffer), 0);
  WinCopyAccelTable(Form.AccelTable, @Buffer, SizeOf(Buffer));
  S := Title + ':';
  for I := 0 to Buffer[0] - 1 do S := S + ' ' + Copy(Hex(Buffer[3 + I * 3]), 5, 4);
  Say(S);
end;

var
  A, B, C, Loose: TMenuItem;
  S1: String;
  Many: TList;
  M: Pointer;
begin
  Application := TApplication.Create;
  H := THandlers.Create;
  A := TMenuItem.Create(nil);
  B := TMenuItem.Create(nil);
  S1 := Hex(A.InternalCommand) + ' ' + Hex(B.InternalCommand);
  A.Free;
  B.Free;
  C := TMenuItem.Create(nil);
  Say('ids ' + S1 + ', after both were freed ' + Hex(C.InternalCommand));
  C.Free;
  { Ids end at $FFFF: the item after the last one is refused. }
  Many := TList.Create;
  try
    while Many.Count < $10000 do Many.Add(TMenuItem.Create(nil));
    Say('no end of ids');
  except
    on E: Exception do begin
      M := Many.List^[Many.Count - 1];
      Say('ids up to ' + Hex(TMenuItem(M).InternalCommand) + ', then ' + E.ClassName);
    end;
  end;
  while Many.Count > 0 do begin
    M := Many.List^[Many.Count - 1];
    TMenuItem(M).Free;
    Many.Delete(Many.Count - 1);
  end;
  Many.Free;
  Say('"' + ShortCutText(kbCtrlF1) + '" "' + ShortCutText(kbAltX) + '" "' + ShortCutText(kbShiftDel) + '" "' +
    ShortCutText(kbCtrlBit or kbShiftBit or kbCharBit or Ord('a')) + '" "' +
    ShortCutText(kbEnter or kbCtrlBit or kbAltBit) + '" "' + ShortCutText(kbF12) + '" "' +
    ShortCutText(kbCtrl9) + '" "' + ShortCutText($109) + '"');

  Form := TMenuForm.Create(nil);
  Form.Caption := 'Menus';
  Form.SetWindowPos(100, 300, 400, 250);
  Form.OnMenuInit := H.Init;
  Form.OnMenuEnd := H.Ended;
  Form.OnMenuItemFocus := H.Focused;
  Form.OnCommand := H.Command;
  Application.FONHINT := H.Hinted;

  Bar := TMainMenu.Create(Form);
  FileItem := Item('File', '~File\tX');
  SaveItem := Item('Save', '~Save');
  SaveItem.Command := cmOpen;
  SaveItem.ShortCut := kbCtrlS;
  OpenItem := Item('Open', '~Open\tCtrl+O');
  OpenItem.Command := cmOpen;
  OpenItem.ShortCut := kbCtrlO;
  OpenItem.Hint := 'Open|Opens a file';
  SepItem := Item('Sep', '');
  SepItem.Break := mbSeparator;
  ExitItem := Item('Exit', 'E~xit');
  ExitItem.Command := cmUser + 3;
  EditItem := Item('Edit', '~Edit');
  Bar.Items.Add(FileItem);
  FileItem.Caption := '~File\tX';
  FileItem.Add(SaveItem);
  FileItem.Add(OpenItem);
  FileItem.Add(SepItem);
  FileItem.Add(ExitItem);
  Bar.Items.Add(EditItem);
  EditItem.Add(Item('Undo', '~Undo'));
  EditItem.Add(Item('Redo', '~Redo'));
  Say('stored with a tab: ' + Yes(Pos(#9, OpenItem.FCAPTION^) > 0) + '; read back "' + OpenItem.Caption +
    '"; on the action bar "' + FileItem.Caption + '"');
  Loose := TMenuItem.Create(nil);
  Loose.Caption := 'Tmp';
  Loose.Break := mbSeparator;
  S1 := Loose.Caption;
  Loose.Break := mbNone;
  Say('break: "' + S1 + '" then "' + Loose.Caption + '"');
  Loose.Free;
  EditItem.Submenu := False;
  Say('sub-items after Submenu False: ' + Num(EditItem.Count));
  Form.Menu := Bar;

  Popup := TPopupMenu.Create(Form);
  P1 := Item('Cut', 'Cu~t');
  P2 := Item('Paste', '~Paste');
  Popup.Items.Add(P1);
  Popup.Items.Add(P2);
  Popup.OnPopup := H.Popped;
  Form.PopupMenu := Popup;
  Timer := TTimer.Create(Form);
  Timer.Interval := 50;
  Timer.OnTimer := H.Later;
  Say('ids: bar ' + Hex(FileItem.InternalCommand) + ' save ' + Hex(SaveItem.InternalCommand) + ' open ' +
    Hex(OpenItem.InternalCommand) + ' exit ' + Hex(ExitItem.InternalCommand) + ' popup ' +
    Hex(P1.InternalCommand));

  Form.Show;
  ShowShortCuts('short cuts');
  OpenItem.ShortCut := kbNull;
  ShowShortCuts('Open''s short cut removed');
  SaveItem.ShortCut := kbCtrlN;
  ShowShortCuts('Save''s short cut replaced');
  RunLoop;
  Form.Free;
  H.Free;
  Application.Free;
end.
