{ EXPECT
  options: -T1 -M
  pmscript: drag_drop.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: can drag at 50 25
  output: over Target from Source state 0
  output: over Target from Source state 1
  output: dropped on Target from Source at 81 44
  output: end of Source's drag on Target at 385 358, operation 4
  output: file over: external, mechanism 3, type 2, "C:\DOCS" "NOTES.TXT", ops 1
  output: file dropped: external "NOTES.TXT" at 81 44
  output: end of conversation 00000001
  output: binary file over: mechanism 3, type 3, "NOTES.TXT"
  output: file dropped: external "NOTES.TXT" at 75 40
  output: end of conversation 00000001
  output: forged object: dropped no; the handler saw it no
}
{ Drag and drop: a control in automatic drag mode is dragged by the
  input script onto another control of the program, which gets the
  source control itself (states 0 then 1, the drop, the end of the drag);
  a file dragged in as by another program (the DRAGINFO is built here)
  arrives as the external object with its mechanism, type and names, and
  the drop ends the conversation successfully; a binary file is type 3;
  an item that claims to be a control of this program but carries a
  pointer this program did not register is refused, and its drop fails. }
program DragDrop;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  { A window that drags as another program would: items it describes
    itself, through DrgDrag. }
  TPartner = class(TControl)
    Drags: LongInt;
    procedure WMBeginDrag(var Msg: TMessageRec); virtual WM_BEGINDRAG;
    procedure DMEndConversation(var Msg: TMessageRec); virtual DM_ENDCONVERSATION;
  end;

  THandlers = class
    Seen: Boolean;
    procedure CanDrag(Sender: TObject; X, Y: LongInt; var Accept: Boolean);
    procedure Over(Sender, Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean);
    procedure Dropped(Sender, Source: TObject; X, Y: LongInt);
    procedure Ended(Sender, Target: TObject; X, Y: LongInt);
  end;

var
  DragForm: TForm;
  Src, Dst: TControl;
  Partner: TPartner;
  H: THandlers;
  Pending: String;

procedure Write_(const S: String);
begin
  Pending := S;
end;

procedure TPartner.DMEndConversation(var Msg: TMessageRec);
begin
  Say('end of conversation ' + Hex(Msg.Param2));
  Msg.Handled := 1;
end;

function NameOf(O: TObject): String;
begin
  if O = ExternalDragDropObject then NameOf := 'external'
  else if O is TComponent then NameOf := TComponent(O).Name
  else NameOf := '?';
end;

procedure THandlers.CanDrag(Sender: TObject; X, Y: LongInt; var Accept: Boolean);
begin
  Say('can drag at ' + Num(X) + ' ' + Num(Y));
  Accept := Sender = Src;
end;

procedure THandlers.Over(Sender, Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean);
var
  D: TDragDropData;
begin
  Seen := True;
  Accept := X >= 0;
  if Y < 0 then Exit;
  if Source <> ExternalDragDropObject then begin
    Say('over ' + NameOf(Sender) + ' from ' + NameOf(Source) + ' state ' + Num(Ord(State)));
    Exit;
  end;
  D := ExternalDragDropObject.FDragData;
  if (D.DataType = 3) and (Pending = '') then
    Write_('binary file over: mechanism ' + Num(D.Mechanism) + ', type 3, "' + D.SourceName + '"')
  else if Pending = '' then Write_('file over: external, mechanism ' + Num(D.Mechanism) + ', type ' + Num(D.DataType) + ', "' +
    D.ContainerName + '" "' + D.SourceName + '", ops ' + Num(D.SupportedOps));
end;

procedure THandlers.Dropped(Sender, Source: TObject; X, Y: LongInt);
begin
  if Pending <> '' then Say(Pending);
  Pending := '';
  if Source = ExternalDragDropObject then
    Say('file dropped: external "' + ExternalDragDropObject.FDragData.SourceName + '" at ' + Num(X) + ' ' + Num(Y))
  else Say('dropped on ' + NameOf(Sender) + ' from ' + NameOf(Source) + ' at ' + Num(X) + ' ' + Num(Y));
end;

procedure THandlers.Ended(Sender, Target: TObject; X, Y: LongInt);
begin
  Say('end of ' + NameOf(Sender) + '''s drag on ' + NameOf(Target) + ' at ' + Num(X) + ' ' + Num(Y) +
    ', operation ' + Num(Src.FDragOperation));
end;

{ A DRAGINFO as another program would send it: one item of the given
  type and mechanism. }
function ForeignDrag(const TypeName, Rmf: String; ItemId: LongWord): Pointer;
var
  Info: PDRAGINFO;
  Item: DRAGITEM;
  Z: array[0..255] of Char;

  function Handle(const S: String): LongWord;
  var
    I: LongInt;
  begin
    for I := 1 to Length(S) do Z[I - 1] := S[I];
    Z[Length(S)] := #0;
    Handle := DrgAddStrHandle(@Z[0]);
  end;

begin
  Info := DrgAllocDraginfo(1);
  Info^.hwndSource := Partner.Handle;
  Info^.usOperation := DO_COPY;
  FillChar(Item, SizeOf(Item), 0);
  Item.hwndItem := Partner.Handle;
  Item.ulItemID := ItemId;
  Item.hstrType := Handle(TypeName);
  Item.hstrRMF := Handle(Rmf);
  Item.hstrContainerName := Handle('C:\DOCS');
  Item.hstrSourceName := Handle('NOTES.TXT');
  Item.fsSupportedOps := 1;
  DrgSetDragitem(Info, @Item, SizeOf(Item), 0);
  ForeignDrag := Info;
end;

procedure TPartner.WMBeginDrag(var Msg: TMessageRec);
var
  Info: Pointer;
  Image: DRAGIMAGE;
  R: LongWord;
begin
  Msg.Handled := 1;
  Inc(Drags);
  case Drags of
    1: Info := ForeignDrag('DRT_TEXT', '<DRM_OS2FILE,DRF_TEXT>', 7);
    2: Info := ForeignDrag('DRT_BINDATA', '<DRM_OS2FILE,DRF_UNKNOWN>', 8);
  else
    { The control pointer in the item is one the program never dragged. }
    H.Seen := False;
    Info := ForeignDrag('DRT_ULMOROBJECT' + HexAddrStr(GetThreadAnchorBlock), '<DRM_ULMOROBJECT,DRF_ULMOROBJECT>',
      LongWord(H));
  end;
  FillChar(Image, SizeOf(Image), 0);
  Image.cb := SizeOf(Image);
  Image.hImage := WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, 0);
  Image.fl := DRG_ICON;
  R := DrgDrag(Handle, Info, @Image, 1, VK_ENDDRAG, nil);
  if Pending <> '' then Say(Pending);
  Pending := '';
  if Drags = 3 then Say('forged object: dropped ' + Yes(R <> 0) + '; the handler saw it ' + Yes(H.Seen));
  DrgDeleteDraginfoStrHandles(Info);
  DrgFreeDraginfo(Info);
  if Drags = 3 then Quit(DragForm.Handle);
end;

begin
  Application := TApplication.Create;
  H := THandlers.Create;
  DragForm := TForm.Create(nil);
  DragForm.Caption := 'Drags';
  DragForm.SetWindowPos(100, 300, 400, 200);
  Src := TControl.Create(nil);
  Src.Name := 'Source';
  Src.SetWindowPos(10, 10, 100, 50);
  Src.DragMode := dmAutomatic;
  Src.OnCanDrag := H.CanDrag;
  Src.OnEndDrag := H.Ended;
  Src.SetParent(DragForm);
  Dst := TControl.Create(nil);
  Dst.Name := 'Target';
  Dst.SetWindowPos(200, 10, 150, 80);
  Dst.OnDragOver := H.Over;
  Dst.OnDragDrop := H.Dropped;
  Dst.SetParent(DragForm);
  Partner := TPartner.Create(nil);
  Partner.SetWindowPos(600, 300, 100, 100);
  Partner.Show;
  DragForm.Show;
  RunLoop;
  Partner.Free;
  DragForm.Free;
  H.Free;
  Application.Free;
end.
