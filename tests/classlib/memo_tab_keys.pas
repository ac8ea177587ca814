{ EXPECT
  options: -T1 -M
  pmscript: memo_tab_keys.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: M1 changed, modified yes
  output: enter M2
  output: M2 changed, modified yes
  output: M2 changed, modified yes
  output: M2 changed, modified yes
  output: selected Beta
  output: selected Alpha
  output: selected ~Omega
  output: M1 "a", M2 "b|TAB|c", tab index 3, focus index 3
}
{ Keys of the memo and the tab set: with WantTabs False, Tab moves the
  focus on (M1 to M2); with WantTabs True it is typed into the text; every
  change fires OnChange and sets Modified.  A tab set that is a tab stop
  moves its focus tab with the cursor keys without selecting (from no tab:
  right, right stands on the second), selects it with Enter and the space
  bar, and selects the tab whose mnemonic is typed. }
program MemoTabKeys;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, ExtCtrls, StdCtrls, TabCtrls, TestOut;

type
  TEvents = class
    procedure Changed(Sender: TObject);
    procedure Enter(Sender: TObject);
    procedure TabClick(Sender: TObject);
  end;

var
  Form: TForm;
  M1, M2: TMemo;
  TS: TTabSet;
  Events: TEvents;
  Clicks: LongInt;
  Started: Boolean;

function Shown(const S: String): String;
var
  I: LongInt;
  R: String;
begin
  R := '';
  for I := 1 to Length(S) do
    if Ord(S[I]) = 9 then R := R + '|TAB|' else R := R + S[I];
  Shown := R;
end;

procedure TEvents.Changed(Sender: TObject);
var
  M: TMemo;
begin
  if not Started then Exit;
  M := TMemo(Sender);
  Say(M.GetName + ' changed, modified ' + Yes(M.Modified));
  { The last letter for the memos: the keys go to the tab set now. }
  if (M = M2) and (M2.Lines.Count > 0) and (Pos('c', M2.Lines.Strings[0]) > 0) then TS.Focus;
end;

procedure TEvents.Enter(Sender: TObject);
begin
  if Sender = M2 then begin
    Say('enter M2');
    M2.OnEnter := nil;
  end;
end;

procedure TEvents.TabClick(Sender: TObject);
begin
  if Sender <> TS then Exit;
  Say('selected ' + TS.Tabs.Strings[TS.TabIndex]);
  Inc(Clicks);
  if Clicks = 3 then begin
    Say('M1 "' + M1.Lines.Strings[0] + '", M2 "' + Shown(M2.Lines.Strings[0]) + '", tab index ' + Num(TS.TabIndex) +
      ', focus index ' + Num(TS.FocusIndex));
    Quit(Form.Handle);
  end;
end;

function NewMemo(const Name: String; L: LongInt; Tabs: Boolean): TMemo;
var
  M: TMemo;
begin
  M := TMemo.Create(Form);
  M.SetName(Name);
  M.SetWindowPos(L, 100, 150, 80);
  M.WordWrap := False;
  M.WantTabs := Tabs;
  M.OnChange := Events.Changed;
  M.OnEnter := Events.Enter;
  M.Parent := Form;
  NewMemo := M;
end;

begin
  Events := TEvents.Create;
  Application := TApplication.Create;
  Application.CreateForm(TForm, Form);
  Form.SetWindowPos(20, 20, 420, 250);
  M1 := NewMemo('M1', 10, False);
  M2 := NewMemo('M2', 170, True);
  TS := TTabSet.Create(Form);
  TS.SetWindowPos(10, 40, 380, 25);
  TS.Tabs.Add('Alpha');
  TS.Tabs.Add('Beta');
  TS.Tabs.Add('Gamma');
  TS.Tabs.Add('~Omega');
  TS.OnClick := Events.TabClick;
  TS.TabStop := True;
  TS.Parent := Form;
  Form.Show;
  M1.Focus;
  M1.Modified := False;
  M2.Modified := False;
  Started := True;
  Application.Run;
  Application.Free;
  Events.Free;
end.
