{ EXPECT
  options: -T1 -M
  pmscript: quick_buttons.pms
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: Q4 without group set down: down no
  output: Q2 set down: Q1 no Q2 yes Q3 no
  output: Q1 set down: Q1 yes Q2 no Q3 no
  output: Q1 set up without AllowAllUp: Q1 yes
  output: Q3 AllowAllUp shared: Q1 yes Q2 yes Q3 yes
  output: Q3 AllowAllUp cleared: Q1 no Q2 no Q3 no
  output: report 1: Q1 down yes state 2 clicks 0; Q2 down no state 0 clicks 0
  output: report 2: Q1 down yes state 2 clicks 0; Q2 down no state 1 clicks 0
  output: click Q2
  output: report 3: Q1 down no state 0 clicks 0; Q2 down yes state 2 clicks 1
  output: click Q5
  output: Q5 after the first click: latched yes
  output: click Q5
  output: report 4: Q5 latched no state 0 clicks 2
  output: click B6
  output: report 5: Q3 latched yes, Q2 latched no, B6 clicks 1
  output: report 6: Q2 after Space and Esc: latched no, drawn down no, clicks 1
  pel: 10 20 FFFFFF
  pel: 20 39 FFFFFF
  pel: 39 20 000000
  pel: 38 20 808080
  pel: 90 20 808080
  pel: 91 20 000000
  pel: 100 39 808080
  pel: 119 20 FFFFFF
  pel: 100 10 FFFFFF
}
{ The flat tool-bar button's group rules: a button without group never
  stays down; within a group of one parent one button is down, setting
  another down raises it, and a down button is not raised by SETDOWN
  without AllowAllUp; AllowAllUp set on one button reaches the group.
  With the mouse: clicking the down button of a group without AllowAllUp
  keeps it down and fires nothing; pressing an up group button and
  releasing it outside leaves it up (drawn up, state 1) and fires
  nothing; clicking it latches it, raises the other and fires OnClick;
  with AllowAllUp a second click raises the button again.  Space on a
  focused group button latches it; Esc while Space is held cancels the
  press, and the button is drawn up again.  A click on a bitmap button fires its
  OnClick once (PM's click notification names the button's window).  The picture shows the latched Q3
  with the sunken frame (shadow at the upper left) beside the raised Q1
  and Q2. }
program QuickButtons;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, TestOut;

type
  TEvents = class
    Reports: LongInt;
    procedure Click(Sender: TObject);
    procedure Report(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
  end;

var
  Parent: TControl;
  Q1, Q2, Q3, Q4, Q5: TQuickButton;
  Clicks: array[1..6] of LongInt;
  B6: TBitBtn;
  Events: TEvents;
  Reporter: TControl;

function Quick(Id, L, Group: LongInt): TQuickButton;
var
  Q: TQuickButton;
begin
  Q := TQuickButton.Create(nil);
  Q.SetName('Q' + Num(Id - 10));
  Q.WindowId := Id;
  Q.SetWindowPos(L, 10, 30, 30);
  Q.GroupIndex := Group;
  Q.Tag := Id - 10;
  Q.OnClick := Events.Click;
  Q.SetParent(Parent);
  Quick := Q;
end;

function Downs: String;
begin
  Downs := 'Q1 ' + Yes(Q1.FDOWN) + ' Q2 ' + Yes(Q2.FDOWN) + ' Q3 ' + Yes(Q3.FDOWN);
end;

function State(Q: TQuickButton): String;
begin
  State := Q.GetName + ' down ' + Yes(Q.Down) + ' state ' + Num(Q.FSTATE) + ' clicks ' + Num(Clicks[Q.Tag]);
end;

procedure TEvents.Click(Sender: TObject);
begin
  Say('click ' + TComponent(Sender).GetName);
  Inc(Clicks[TComponent(Sender).Tag]);
  if (Sender = Q5) and (Clicks[5] = 1) then Say('Q5 after the first click: latched ' + Yes(Q5.FDOWN));
end;

procedure TEvents.Report(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: LongInt);
begin
  if (Sender <> Reporter) or (Button <> mbLeft) or (ssAlt in Shift) or (X < 0) or (Y < 0) then Exit;
  Inc(Reports);
  case Reports of
    1, 2, 3: Say('report ' + Num(Reports) + ': ' + State(Q1) + '; ' + State(Q2));
    4: begin
         Say('report 4: Q5 latched ' + Yes(Q5.FDOWN) + ' state ' + Num(Q5.FSTATE) + ' clicks ' + Num(Clicks[5]));
         Q3.Focus;
       end;
    5: begin
         Say('report 5: Q3 latched ' + Yes(Q3.FDOWN) + ', Q2 latched ' + Yes(Q2.FDOWN) + ', B6 clicks ' +
           Num(Clicks[6]));
         Q2.Focus;
       end;
    6: begin
         Say('report 6: Q2 after Space and Esc: latched ' + Yes(Q2.FDOWN) + ', drawn down ' + Yes(Q2.Down) +
           ', clicks ' + Num(Clicks[2]));
         Quit(Parent.Handle);
       end;
  end;
end;

begin
  Events := TEvents.Create;
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(100, 100, 300, 50);
  Parent.Color := $CCCCCC;
  Q1 := Quick(11, 10, 1);
  Q2 := Quick(12, 50, 1);
  Q3 := Quick(13, 90, 1);
  Q4 := Quick(14, 130, 0);
  Q5 := Quick(15, 170, 2);
  Q5.AllowAllUp := True;
  B6 := TBitBtn.Create(nil);
  B6.SetName('B6');
  B6.WindowId := 17;
  B6.SetWindowPos(210, 10, 35, 30);
  B6.Tag := 6;
  B6.OnClick := Events.Click;
  B6.SetParent(Parent);
  Reporter := TControl.Create(nil);
  Reporter.WindowId := 16;
  Reporter.SetWindowPos(250, 10, 30, 30);
  Reporter.OnMouseUp := Events.Report;
  Reporter.SetParent(Parent);
  Parent.Show;

  Q4.Down := True;
  Say('Q4 without group set down: down ' + Yes(Q4.FDOWN));
  Q2.Down := True;
  Say('Q2 set down: ' + Downs);
  Q1.Down := True;
  Say('Q1 set down: ' + Downs);
  Q1.Down := False;
  Say('Q1 set up without AllowAllUp: Q1 ' + Yes(Q1.FDOWN));
  Q3.AllowAllUp := True;
  Say('Q3 AllowAllUp shared: Q1 ' + Yes(Q1.AllowAllUp) + ' Q2 ' + Yes(Q2.AllowAllUp) + ' Q3 ' +
    Yes(Q3.AllowAllUp));
  Q3.AllowAllUp := False;
  Say('Q3 AllowAllUp cleared: Q1 ' + Yes(Q1.AllowAllUp) + ' Q2 ' + Yes(Q2.AllowAllUp) + ' Q3 ' +
    Yes(Q3.AllowAllUp));
  RunLoop;
  Parent.Free;
  Events.Free;
end.
