{ EXPECT
  options: -T1 -M
  units: old
  pmscript: old_listbox.pms
  os2only: the older build is an OS/2 build
  output: before the window: index -1 selcount 0 top 0
  output: after creation: 3 items, index 1, top 0, texts a|c|b
  output: add of a present text: 1, sent SEARCHSTRING
  output: add with duplicates: 3, sent INSERTITEM
  output: Get(4): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Get(-1): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Put(4): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Delete(4): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Objects[4]: Invalid listbox item index, sent QUERYITEMCOUNT
  output: Exchange(0, 4): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Insert(5): Invalid listbox item index, sent QUERYITEMCOUNT
  output: Insert(4): accepted, sent QUERYITEMCOUNT INSERTITEM
  output: exchange with itself: sent QUERYITEMCOUNT
  output: exchange 0 and 2: b|c|a|c|z, object moved with it: yes
  output: find is exact: A no, c 1
  output: 255 characters kept: 255 yes
  output: same option: same window yes; new option: same window no, items b|c|a|c|z|Z, index 1
  output: sorted add: 1 -> a|b|c
  output: insert ignores sorting: zz|a|b|c
  output: multi-select: selcount 2, index 2 deselects first: selcount 1, sent SELECTITEM(-1,0) SELECTITEM(2,1) QUERYITEMCOUNT
  output: window gone and back: items x|y|z index 2 top 0
  output: rows by point: 0 1 2 -1; row 1 spans 163..180 = height - 3 - 2h .. height - 3 - h: yes
  output: drag over row 1: rectangle yes at 1; refused: rectangle no at -1; left: rectangle no
  output: update count blocks notifications: nothing fired
  output: focused 1 by ListBox
  output: selected 1 y by ListBox
}
{ The list box of the older build: its items live in a string list until
  the window exists and in PM's list box after; every item operation is
  a message (logged here by a subclass of the list's window, selection
  queries left out), and a bad index is refused before the operation's
  own message is sent.  Rows are found by point from the top (17-pel
  items in a list 200 high); a drag that is accepted outlines its row.  The notification of a new selection checks the
  item count. }
program OldListBox;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

type
  TEvents = class
    Fired: Boolean;
    AcceptDrop: Boolean;
    procedure DragOver(Sender: TObject; Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean);
    procedure Focused(Sender: TObject; Index: LongInt);
    procedure Selected(Sender: TObject; Index: LongInt);
  end;
  TWndProc = function(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;

var
  Form: TForm;
  L: TListBox;
  Events: TEvents;
  Log: String;
  Previous: Pointer;
  Logging: Boolean;

function LMName(Msg: LongWord): String;
begin
  case Msg of
    LM_QUERYITEMCOUNT: Result := 'QUERYITEMCOUNT';
    LM_INSERTITEM: Result := 'INSERTITEM';
    LM_DELETEITEM: Result := 'DELETEITEM';
    LM_SELECTITEM: Result := 'SELECTITEM';
    LM_SETITEMTEXT: Result := 'SETITEMTEXT';
    LM_QUERYITEMTEXT: Result := 'QUERYITEMTEXT';
    LM_SETITEMHANDLE: Result := 'SETITEMHANDLE';
    LM_QUERYITEMHANDLE: Result := 'QUERYITEMHANDLE';
    LM_SEARCHSTRING: Result := 'SEARCHSTRING';
    LM_DELETEALL: Result := 'DELETEALL';
  else
    Result := '';
  end;
end;

function LogProc(Window, Msg, Param1, Param2: LongWord): LongWord; APIENTRY;
var
  N: String;
  Proc: TWndProc;
begin
  N := LMName(Msg);
  if Logging and (N <> '') then begin
    if Log <> '' then Log := Log + ' ';
    Log := Log + N;
    if Msg = LM_SELECTITEM then Log := Log + '(' + Num(SmallInt(Param1 and $FFFF)) + ',' + Num(Param2) + ')';
  end;
  System.Move(Previous, Proc, SizeOf(Proc));
  Result := Proc(Window, Msg, Param1, Param2);
end;

procedure StartLog;
begin
  Log := '';
  Logging := True;
end;

function Sent: String;
begin
  Logging := False;
  Result := 'sent ' + Log;
end;

procedure WatchWindow;
begin
  Previous := WinSubclassWindow(L.Handle, @LogProc);
end;

function Texts(S: TStrings): String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to S.Count - 1 do begin
    if I > 0 then Result := Result + '|';
    Result := Result + S.Get(I);
  end;
end;

procedure TEvents.DragOver(Sender: TObject; Source: TObject; X, Y: LongInt; State: TDragState; var Accept: Boolean);
begin
  Accept := AcceptDrop and (Sender = L) and (Source = nil) and (X >= 0) and (Y >= 0) and (State <= dsDragLeave);
end;

procedure TEvents.Focused(Sender: TObject; Index: LongInt);
begin
  Fired := True;
  Say('focused ' + Num(Index) + ' by ' + TComponent(Sender).GetName);
end;

procedure TEvents.Selected(Sender: TObject; Index: LongInt);
begin
  Fired := True;
  Say('selected ' + Num(Index) + ' ' + L.Items.Get(Index) + ' by ' + TComponent(Sender).GetName);
  Quit(Form.Handle);
end;

type
  TBadCall = (bcGet, bcGetNeg, bcPut, bcDelete, bcObject, bcExchange, bcInsert);

procedure TryBad(Call: TBadCall; const Name: String);
var
  S: String;
  O: TObject;
begin
  StartLog;
  try
    case Call of
      bcGet: S := L.Items.Get(4);
      bcGetNeg: S := L.Items.Get(-1);
      bcPut: L.Items.Put(4, 'x');
      bcDelete: L.Items.Delete(4);
      bcObject: O := L.Items.GetObject(4);
      bcExchange: L.Items.Exchange(0, 4);
      bcInsert: L.Items.Insert(5, 'x');
    end;
    Say(Name + ': accepted, ' + Sent);
  except
    on E: EListBoxIndexError do Say(Name + ': ' + E.GetMessage + ', ' + Sent);
  end;
end;

var
  I, N, Before: LongInt;
  S, Long: String;
  H: LongWord;
  R: TRect;
  Accept: Boolean;
begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 300, 300);
  L := TListBox.Create(nil);
  L.SetWindowPos(10, 10, 200, 200);
  Say('before the window: index ' + Num(L.ItemIndex) + ' selcount ' + Num(L.SelCount) + ' top ' + Num(L.TopIndex));
  L.Items.Add('a');
  L.Items.Add('c');
  L.Items.Add('b');
  L.ItemIndex := 1;
  L.SetParent(Form);
  Form.Show;
  WatchWindow;
  Say('after creation: ' + Num(L.Items.Count) + ' items, index ' + Num(L.ItemIndex) + ', top ' + Num(L.TopIndex) +
    ', texts ' + Texts(L.Items));

  L.Duplicates := False;
  StartLog;
  N := L.Items.Add('c');
  Say('add of a present text: ' + Num(N) + ', ' + Sent);
  L.Duplicates := True;
  StartLog;
  N := L.Items.Add('c');
  Say('add with duplicates: ' + Num(N) + ', ' + Sent);

  TryBad(bcGet, 'Get(4)');
  TryBad(bcGetNeg, 'Get(-1)');
  TryBad(bcPut, 'Put(4)');
  TryBad(bcDelete, 'Delete(4)');
  TryBad(bcObject, 'Objects[4]');
  TryBad(bcExchange, 'Exchange(0, 4)');
  TryBad(bcInsert, 'Insert(5)');
  StartLog;
  L.Items.Insert(4, 'z');
  Say('Insert(4): accepted, ' + Sent);

  StartLog;
  L.Items.Exchange(1, 1);
  Say('exchange with itself: ' + Sent);
  L.Items.PutObject(2, Events);
  L.Items.Exchange(0, 2);
  Say('exchange 0 and 2: ' + Texts(L.Items) + ', object moved with it: ' + Yes(L.Items.GetObject(0) = Events));

  S := 'find is exact: A ';
  if TListBoxStrings(L.Items).Find('A', N) then S := S + 'yes ' + Num(N) else S := S + 'no';
  if TListBoxStrings(L.Items).Find('c', N) then S := S + ', c ' + Num(N) else S := S + ', c no';
  Say(S);

  Long := '';
  for I := 1 to 255 do Long := Long + Chr(Ord('a') + I mod 26);
  N := L.Items.Add(Long);
  S := L.Items.Get(N);
  Say('255 characters kept: ' + Num(Length(S)) + ' ' + Yes(S = Long));
  L.Items.Delete(N);

  L.Items.Add('Z');
  H := L.Handle;
  L.ItemIndex := 1;
  L.Sorted := False;
  L.MultiSelect := False;
  L.IntegralHeight := False;
  S := 'same option: same window ' + Yes(L.Handle = H);
  L.HorzScroll := True;
  Previous := nil;
  WatchWindow;
  Say(S + '; new option: same window ' + Yes(L.Handle = H) + ', items ' + Texts(L.Items) + ', index ' +
    Num(L.ItemIndex));

  L.Items.Clear;
  L.Sorted := True;
  WatchWindow;
  L.Items.Add('c');
  L.Items.Add('a');
  N := L.Items.Add('b');
  Say('sorted add: ' + Num(N) + ' -> ' + Texts(L.Items));
  L.Items.Insert(0, 'zz');
  Say('insert ignores sorting: ' + Texts(L.Items));

  L.Sorted := False;
  L.MultiSelect := True;
  WatchWindow;
  L.Selected[0] := True;
  L.Selected[1] := True;
  S := 'multi-select: selcount ' + Num(L.SelCount);
  StartLog;
  L.ItemIndex := 2;
  Logging := False;
  S := S + ', index 2 deselects first: selcount ' + Num(L.SelCount) + ', ';
  Say(S + Sent);

  L.MultiSelect := False;
  L.Items.Clear;
  L.Items.Add('x');
  L.Items.Add('y');
  L.Items.Add('z');
  L.ItemIndex := 2;
  L.SetParent(nil);
  L.SetParent(Form);
  Say('window gone and back: items ' + Texts(L.Items) + ' index ' + Num(L.ItemIndex) + ' top ' + Num(L.TopIndex));

  H := L.ItemHeight;
  S := 'rows by point:';
  for I := 0 to 3 do S := S + ' ' + Num(L.GetIndexFromPoint(Point(20, L.Height - 4 - I * H), R));
  N := L.GetIndexFromPoint(Point(20, L.Height - 4 - H), R);
  Say(S + '; row 1 spans ' + Num(R.Bottom) + '..' + Num(R.Top) + ' = height - 3 - 2h .. height - 3 - h: ' +
    Yes((R.Top = L.Height - 3 - H) and (R.Bottom = L.Height - 3 - 2 * H) and (R.Left = 2) and (R.Right = L.Width - 4)));
  L.ShowDragRects := True;
  L.OnDragOver := Events.DragOver;
  Events.AcceptDrop := True;
  L.DragOver(nil, 20, L.Height - 4 - H, dsDragEnter, Accept);
  S := 'drag over row 1: rectangle ' + Yes(L.FDRAGRECTVALID) + ' at ' + Num(L.FDRAGSELECTED);
  Events.AcceptDrop := False;
  L.DragOver(nil, 20, L.Height - 4 - H, dsDragMove, Accept);
  S := S + '; refused: rectangle ' + Yes(L.FDRAGRECTVALID) + ' at ' + Num(L.FDRAGSELECTED);
  Events.AcceptDrop := True;
  L.DragOver(nil, 20, L.Height - 4, dsDragMove, Accept);
  L.DragOver(nil, 20, L.Height - 4, dsDragLeave, Accept);
  Say(S + '; left: rectangle ' + Yes(L.FDRAGRECTVALID));

  L.OnItemFocused := Events.Focused;
  L.OnItemSelected := Events.Selected;
  L.BeginUpdate;
  Events.Fired := False;
  L.ItemIndex := 0;
  if not Events.Fired then Say('update count blocks notifications: nothing fired');
  L.EndUpdate;
  L.ItemIndex := 1;
  L.Focus;
  RunLoop;
  Form.Free;
  Events.Free;
end.
