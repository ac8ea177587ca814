{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: align 0: left 0 right 2 fit 1 active P0 shown P0; active tab 0,122 110x27; buttons shown yes/yes enabled no/yes at 175,137 12x12 and 187,137 12x12
  output: align 1: left 0 right 2 fit 1 active P0 shown P0; active tab 0,0 110x27; buttons shown yes/yes enabled no/yes at 175,0 12x12 and 187,0 12x12
  output: align 2: left 0 right 0 fit 5 active P0 shown P0 P1 P2; active tab 73,125 126x24; buttons shown no/no enabled no/no at 187,12 12x12 and 187,0 12x12
  output: right: left 1 right 1 fit 1 active P1 shown P1 tab 0,122 110x27; fired P1/NoteBook; buttons shown yes/yes enabled yes/yes at 175,137 12x12 and 187,137 12x12
  output: right twice more: left 2 right 0 fit 1 active P2 shown P2; fired P2/NoteBook; right enabled no
  output: left: left 1 right 1 fit 1 active P1 shown P1 tab 0,122 110x27; fired P1/NoteBook
  output: active removed: left 0 right 1 fit 1 active P0 shown P0 pages 2 tab 0,122 110x27; fired P0/NoteBook; buttons shown yes/yes enabled no/yes at 175,137 12x12 and 187,137 12x12
  output: page 1 active: its control in the notebook yes shown yes, page 0's hidden yes; tabs 0,122 110x24 and 110,122 110x27
  output: page 1 removed: pages left 1, fired P0/NoteBook, left 0 right 0 fit 3 active P0 shown P0
  output: Enter on P2: left 0 right 0 fit 3 active P2 shown P0 P1 P2 handled yes fired P2/NoteBook; again: fired
  output: focus P0 right P1 right P2 right P2 up P1 left P0 left P0
  output: design drop: owner is the active page yes, parent the notebook yes; no page: ignored yes
}
{ The older build's button-page notebook: a 200-pixel notebook with
  110-pixel tabs shows one tab of three and both scroll buttons (the
  left one disabled); the buttons' commands scroll the row and activate
  the page that comes into view (right) or the first visible one (left);
  removing the active page activates the first and scrolls back; the
  tab of the active page is larger towards the page on every side;
  Enter on a tab activates its page and the arrow keys walk the tabs
  without wrapping; at design time a dropped control joins the active
  page, and with no page it is ignored.  Only the active page's
  components are shown. }
program OldNoteBook;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, StdCtrls, TestOut;

type
  TEvents = class
    Log: String;
    procedure Activated(Sender: TObject; Page: TNoteBookPage);
  end;

var
  Form: TForm;
  Events: TEvents;

procedure TEvents.Activated(Sender: TObject; Page: TNoteBookPage);
begin
  Log := Log + ' ' + Page.GetName + '/' + TComponent(Sender).GetName;
end;

function Place(C: TControl): String;
begin
  Result := Num(C.GetLeft) + ',' + Num(C.GetBottom) + ' ' + Num(C.GetWidth) + 'x' + Num(C.GetHeight);
end;

function Book(Width, Pages, Align: LongInt): TNoteBook;
var
  I: LongInt;
  P: TNoteBookPage;
begin
  Result := TNoteBook.Create(nil);
  Result.SetWindowPos(10, 10, Width, 150);
  Result.TabAlign := Align;
  for I := 0 to Pages - 1 do begin
    P := TNoteBookPage.Create(Result);
    P.SetName('P' + Num(I));
    Result.InsertComponent(P);
  end;
  Result.OnActivatePage := Events.Activated;
  Result.SetParent(Form);
end;

function State(N: TNoteBook): String;
var
  I: LongInt;
begin
  Result := 'left ' + Num(N.FLEFTPAGES) + ' right ' + Num(N.FRIGHTPAGES) + ' fit ' + Num(N.FPAGECOUNT) + ' active ';
  if N.ActivePage = nil then Result := Result + 'none' else Result := Result + N.ActivePage.GetName;
  Result := Result + ' shown';
  for I := 0 to N.PageCount - 1 do
    if N.Pages[I].GetVisible then Result := Result + ' ' + N.Pages[I].GetName;
end;

function Buttons(N: TNoteBook): String;
begin
  Result := 'buttons shown ' + Yes(N.FLEFTSCROLL.GetVisible) + '/' + Yes(N.FRIGHTSCROLL.GetVisible) +
    ' enabled ' + Yes(N.FLEFTSCROLL.GetEnabled) + '/' + Yes(N.FRIGHTSCROLL.GetEnabled) + ' at ' +
    Place(N.FLEFTSCROLL) + ' and ' + Place(N.FRIGHTSCROLL);
end;

procedure Geometry;
var
  N: TNoteBook;
  A: LongInt;
begin
  { Client 200x150 (no frame): the tab strip along each side. }
  for A := 0 to 2 do begin
    N := Book(200, 3, A);
    Say('align ' + Num(A) + ': ' + State(N) + '; active tab ' + Place(N.Pages[0]) + '; ' + Buttons(N));
    N.Free;
  end;
end;

procedure Scrolling;
var
  N: TNoteBook;
begin
  N := Book(200, 3, 0);
  Events.Log := '';
  N.FRIGHTSCROLL.Click;
  Say('right: ' + State(N) + ' tab ' + Place(N.Pages[1]) + '; fired' + Events.Log + '; ' + Buttons(N));
  Events.Log := '';
  N.FRIGHTSCROLL.Click;
  N.FRIGHTSCROLL.Click;
  Say('right twice more: ' + State(N) + '; fired' + Events.Log + '; right enabled ' + Yes(N.FRIGHTSCROLL.GetEnabled));
  Events.Log := '';
  N.FLEFTSCROLL.Click;
  Say('left: ' + State(N) + ' tab ' + Place(N.Pages[1]) + '; fired' + Events.Log);
  Events.Log := '';
  N.RemoveComponent(N.Pages[1]);
  Say('active removed: ' + State(N) + ' pages ' + Num(N.PageCount) + ' tab ' + Place(N.Pages[0]) + '; fired' +
    Events.Log + '; ' + Buttons(N));
  N.Free;
end;

procedure Contents;
var
  N: TNoteBook;
  E0, E1: TControl;
begin
  N := Book(400, 2, 0);
  E0 := TControl.Create(N.Pages[0]);
  N.Pages[0].InsertComponent(E0);
  E1 := TControl.Create(N.Pages[1]);
  N.Pages[1].InsertComponent(E1);
  E1.FVisible := True;
  N.ActivePage := N.Pages[1];
  Say('page 1 active: its control in the notebook ' + Yes(E1.Parent = N) + ' shown ' + Yes(E1.GetVisible) +
    ', page 0''s hidden ' + Yes(not E0.GetVisible) + '; tabs ' + Place(N.Pages[0]) + ' and ' + Place(N.Pages[1]));
  Events.Log := '';
  N.RemoveComponent(N.Pages[1]);
  Say('page 1 removed: pages left ' + Num(N.PageCount) + ', fired' + Events.Log + ', ' + State(N));
  N.Free;
end;

procedure Keys;
var
  N: TNoteBook;
  K: TKeyCode;
  I: LongInt;
  S: String;

  function FocusedName: String;
  var
    J: LongInt;
  begin
    Result := 'none';
    for J := 0 to N.PageCount - 1 do
      if N.Pages[J].Focused then Result := N.Pages[J].GetName;
  end;

begin
  N := Book(400, 3, 0);
  Events.Log := '';
  K := kbCR;
  N.Pages[2].ScanEvent(K, 1);
  S := 'Enter on P2: ' + State(N) + ' handled ' + Yes(K = kbNull) + ' fired' + Events.Log;
  K := kbEnter;
  Events.Log := '';
  N.Pages[2].ScanEvent(K, 1);
  Say(S + '; again: fired' + Events.Log);
  N.Pages[0].Focus;
  S := 'focus ' + FocusedName;
  for I := 1 to 3 do begin
    K := kbCRight;
    if N.Pages[0].Focused then N.Pages[0].ScanEvent(K, 1)
    else if N.Pages[1].Focused then N.Pages[1].ScanEvent(K, 1)
    else if N.Pages[2].Focused then N.Pages[2].ScanEvent(K, 1);
    S := S + ' right ' + FocusedName;
  end;
  K := kbCUp;
  N.Pages[2].ScanEvent(K, 1);
  S := S + ' up ' + FocusedName;
  K := kbCLeft;
  N.Pages[1].ScanEvent(K, 1);
  S := S + ' left ' + FocusedName;
  K := kbCLeft;
  N.Pages[0].ScanEvent(K, 1);
  Say(S + ' left ' + FocusedName);
  N.Free;
end;

procedure Design;
var
  N, Empty: TNoteBook;
  C, D: TControl;
begin
  N := Book(400, 2, 0);
  N.SetDesigning(True);
  N.ActivePage := N.Pages[1];
  C := TControl.Create(nil);
  N.InsertComponent(C);
  Empty := Book(400, 0, 0);
  Empty.SetDesigning(True);
  D := TControl.Create(nil);
  Empty.InsertComponent(D);
  Say('design drop: owner is the active page ' + Yes(C.Owner = N.Pages[1]) + ', parent the notebook ' +
    Yes(C.Parent = N) + '; no page: ignored ' + Yes((D.Owner = nil) and (Empty.GetComponentCount = 0)));
  N.Free;
  Empty.Free;
  D.Free;
end;

begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 500, 400);
  Form.Show;
  Geometry;
  Scrolling;
  Contents;
  Keys;
  Design;
  Form.Free;
  Events.Free;
end.
