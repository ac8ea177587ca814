{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: three tabs fit: 3 visible, scrollers no
  output: twelve tabs: scrollers yes, left enabled no, right enabled yes
  output: same, -1 and count: index 1, clicks 1
  output: forbidden change: index 1, clicks 1, asked 1
  output: first index 2: tab at the first tab 0, beside the tabs -1
  output: click beside the tabs: index 0
  output: click on the second visible tab: index 3
  output: typed b: index 11, first index shows it yes
  output: read before the tabs: index 5
  output: new notebook: 1 page "Default", index 0
  output: index -1 and count: index 0, events 0
  output: two added: 3 pages, index 2, active "B"
  output: moved 0 to 2: B A Default
  output: deleted the current page: index 0 "B", visible yes, others hidden yes
  output: deleted the last page of two: index 0 "B", 1 page
  output: deleted every page: index -1, active ""
  output: cleared: index -1
  output: focus stays on the tab set: yes, page 1 shown yes
}
{ The tab set: the layout of tabs that fit and of tabs that need the scroll
  buttons (the left one disabled at the start); SetTabIndex ignores the
  current index, -1 and the count, and an OnChange that forbids the change
  leaves the index and fires no OnClick; TabAtPoint counts from the first
  visible tab; a click beside the tabs selects nothing (with the row
  scrolled, the position -1 must not become the tab before it); a typed
  mnemonic selects its tab and scrolls it into view; while the set is
  read from form data the index is kept without tabs.  The notebook: its
  first page, ignored indexes, pages added, moved (an exchange), deleted
  (PageIndex always names a live page, or -1 when none is left) and
  cleared; a page switch leaves the focus on a tab set that has it. }
program TabsPages;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, TabCtrls, TestOut;

type
  TEvents = class
    Clicks, Asked, PageEvents: LongInt;
    Forbid: Boolean;
    procedure Clicked(Sender: TObject);
    procedure Changing(Sender: TObject; NewTab: LongInt; var AllowChange: Boolean);
    procedure PageChanged(Sender: TObject);
  end;

var
  Form: TForm;
  TS: TTabSet;
  NB, NB2: TNoteBook;
  Events: TEvents;
  I: LongInt;
  R: TRect;
  Key: Char;
  AllHidden: Boolean;

procedure TEvents.Clicked(Sender: TObject);
begin
  if Sender = TS then Inc(Clicks);
end;

procedure TEvents.Changing(Sender: TObject; NewTab: LongInt; var AllowChange: Boolean);
begin
  if (Sender <> TS) or (NewTab < 0) then Exit;
  Inc(Asked);
  if Forbid then AllowChange := False;
end;

procedure TEvents.PageChanged(Sender: TObject);
begin
  if Sender = NB then Inc(PageEvents);
end;

function Names(N: TNoteBook): String;
var
  S: String;
  K: LongInt;
begin
  S := '';
  for K := 0 to N.Pages.Count - 1 do begin
    if K > 0 then S := S + ' ';
    S := S + N.Pages.Strings[K];
  end;
  Names := S;
end;

begin
  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(20, 20, 500, 350);
  TS := TTabSet.Create(Form);
  TS.SetWindowPos(10, 300, 300, 25);
  TS.Parent := Form;
  TS.OnClick := Events.Clicked;
  TS.OnChange := Events.Changing;
  NB := TNoteBook.Create(Form);
  NB.SetWindowPos(10, 10, 300, 280);
  NB.Parent := Form;
  Form.Show;
  ProcessMessages;

  TS.Tabs.Add('One');
  TS.Tabs.Add('Two');
  TS.Tabs.Add('Three');
  Say('three tabs fit: ' + Num(TS.VisibleTabs) + ' visible, scrollers ' + Yes(TS.FLeftScroller <> nil));
  for I := 4 to 11 do TS.Tabs.Add('Tab' + Num(I));
  TS.Tabs.Add('~Bar');
  Say('twelve tabs: scrollers ' + Yes(TS.FLeftScroller <> nil) + ', left enabled ' +
    Yes(TS.FLeftScroller.Enabled) + ', right enabled ' + Yes(TS.FRightScroller.Enabled));

  TS.TabIndex := 1;
  TS.TabIndex := 1;
  TS.TabIndex := -1;
  TS.TabIndex := TS.Tabs.Count;
  Say('same, -1 and count: index ' + Num(TS.TabIndex) + ', clicks ' + Num(Events.Clicks));
  Events.Forbid := True;
  TS.TabIndex := 2;
  Events.Forbid := False;
  Say('forbidden change: index ' + Num(TS.TabIndex) + ', clicks ' + Num(Events.Clicks) + ', asked ' +
    Num(Events.Asked - 1));

  TS.TabIndex := 0;
  TS.FirstIndex := 2;
  TS.GetTabRect(0, R);
  Say('first index 2: tab at the first tab ' + Num(TS.TabAtPoint(Point(R.Left + 6, R.Bottom + 3))) +
    ', beside the tabs ' + Num(TS.TabAtPoint(Point(2, R.Bottom + 3))));
  TS.MouseDown(mbLeft, [], 2, R.Bottom + 3);
  Say('click beside the tabs: index ' + Num(TS.TabIndex));
  TS.GetTabRect(1, R);
  TS.MouseDown(mbLeft, [], R.Left + 6, R.Bottom + 3);
  Say('click on the second visible tab: index ' + Num(TS.TabIndex));
  Key := 'b';
  TS.CharEvent(Key, 1);
  Say('typed b: index ' + Num(TS.TabIndex) + ', first index shows it ' +
    Yes((TS.FirstIndex <= 11) and (11 < TS.FirstIndex + TS.VisibleTabs)));
  TS.FComponentState := TS.FComponentState or 4;
  TS.Tabs.Clear;
  TS.TabIndex := 5;
  TS.FComponentState := TS.FComponentState and not LongWord(4);
  Say('read before the tabs: index ' + Num(TS.TabIndex));

  Say('new notebook: ' + Num(NB.Pages.Count) + ' page "' + NB.Pages.Strings[0] + '", index ' + Num(NB.PageIndex));
  NB.OnPageChanged := Events.PageChanged;
  NB.PageIndex := -1;
  NB.PageIndex := NB.Pages.Count;
  Say('index -1 and count: index ' + Num(NB.PageIndex) + ', events ' + Num(Events.PageEvents));
  NB.Pages.Add('A');
  NB.Pages.Add('B|the second');
  Say('two added: ' + Num(NB.Pages.Count) + ' pages, index ' + Num(NB.PageIndex) + ', active "' + NB.ActivePage + '"');
  NB.Pages.Move(0, 2);
  Say('moved 0 to 2: ' + Names(NB));
  NB.PageIndex := 1;
  NB.Pages.Delete(1);
  AllHidden := True;
  for I := 1 to NB.Pages.Count - 1 do
    if NB.Page[I].Visible then AllHidden := False;
  Say('deleted the current page: index ' + Num(NB.PageIndex) + ' "' + NB.ActivePage + '", visible ' +
    Yes(NB.Page[0].Visible) + ', others hidden ' + Yes(AllHidden));
  NB.PageIndex := 1;
  NB.Pages.Delete(1);
  Say('deleted the last page of two: index ' + Num(NB.PageIndex) + ' "' + NB.ActivePage + '", ' +
    Num(NB.Pages.Count) + ' page');
  NB.Pages.Delete(0);
  Say('deleted every page: index ' + Num(NB.PageIndex) + ', active "' + NB.ActivePage + '"');
  NB.Pages.Add('X');
  NB.Pages.Clear;
  Say('cleared: index ' + Num(NB.PageIndex));

  NB2 := TNoteBook.Create(Form);
  NB2.SetWindowPos(320, 10, 150, 150);
  NB2.Parent := Form;
  NB2.Pages.Add('Second');
  NB2.PageIndex := 0;
  TS.TabStop := True;
  TS.Focus;
  NB2.PageIndex := 1;
  Say('focus stays on the tab set: ' + Yes(WinQueryFocus(HWND_DESKTOP) = TS.Handle) + ', page 1 shown ' +
    Yes(NB2.Page[1].Visible));
  Form.Free;
  Events.Free;
end.
