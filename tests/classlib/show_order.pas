{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  output: show without a window: made yes, OnShow 1, visible yes
  output: children shown at the first show: A yes, B no, C yes
  output: B shown later: yes
  output: hide: OnHide 1, visible no, Visible no
  output: shown again: OnShow 2, visible yes
  output: siblings from the top: B C A
  output: A to the top: A B C
  output: B to the bottom: A C B
  output: C with zoBottom moved: A B C
}
{ Showing and z-order: SHOW makes a missing window and fires OnShow; the
  first SHOW shows the visible children only (a child shown later comes
  to the top: zoTop is its default); HIDE fires OnHide and hides
  the window; TOTOP, TOBOTTOM and a ZOrder of zoBottom on a window move it
  among its siblings. }
program ShowOrder;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

const
  QW_NEXT = 0;
  QW_TOP = 2;

type
  TEvents = class
    Shows, Hides: LongInt;
    procedure Shown(Sender: TObject);
    procedure Hidden(Sender: TObject);
  end;

var
  Events: TEvents;
  P, A, B, C: TControl;

procedure TEvents.Shown(Sender: TObject);
begin
  if Sender = P then Inc(Shows);
end;

procedure TEvents.Hidden(Sender: TObject);
begin
  if Sender = P then Inc(Hides);
end;

function Child(const Name: String; L: LongInt): TControl;
var
  K: TControl;
begin
  K := TControl.Create(nil);
  K.SetName(Name);
  K.SetWindowPos(L, 10, 40, 40);
  K.SetParent(P);
  Child := K;
end;

function Visible(K: TControl): String;
begin
  Visible := Yes((K.Handle <> 0) and (WinIsWindowVisible(K.Handle) <> 0));
end;

function Order: String;
var
  W: LongWord;
  S: String;
begin
  S := '';
  W := WinQueryWindow(P.Handle, QW_TOP);
  while W <> 0 do begin
    if S <> '' then S := S + ' ';
    S := S + WindowToControl(W).GetName;
    W := WinQueryWindow(W, QW_NEXT);
  end;
  Order := S;
end;

begin
  Events := TEvents.Create;
  P := TControl.Create(nil);
  P.SetWindowPos(100, 100, 200, 100);
  P.OnShow := Events.Shown;
  P.OnHide := Events.Hidden;
  A := Child('A', 10);
  B := Child('B', 30);
  B.Visible := False;
  C := Child('C', 50);
  P.Show;
  Say('show without a window: made ' + Yes(P.Handle <> 0) + ', OnShow ' + Num(Events.Shows) + ', visible ' +
    Visible(P));
  Say('children shown at the first show: A ' + Visible(A) + ', B ' + Visible(B) + ', C ' + Visible(C));
  B.Show;
  Say('B shown later: ' + Visible(B));
  P.Hide;
  Say('hide: OnHide ' + Num(Events.Hides) + ', visible ' + Visible(P) + ', Visible ' + Yes(P.Visible));
  P.Show;
  Say('shown again: OnShow ' + Num(Events.Shows) + ', visible ' + Visible(P));
  Say('siblings from the top: ' + Order);
  A.ToTop;
  Say('A to the top: ' + Order);
  B.ToBottom;
  Say('B to the bottom: ' + Order);
  C.ZOrder := zoBottom;
  Say('C with zoBottom moved: ' + Order);
  P.Free;
  Events.Free;
end.
