{ EXPECT
  options: -T1 -M
  pmscript: explorer_button.pms
  os2only: the class library runs on os2run's Presentation Manager
  output: registered: TExplorerButton, 40 x 40
  output: E1 erased
  output: E2 erased
  output: E1 raised
  output: moves over it: 4, frames redrawn by them: 1
  output: E1 erased
  output: E2 disabled under the pointer: erased, highlighted yes
  output: E1 raised
  output: E1 sunken
  output: E1 raised
  output: pressed and moved off: still raised
  output: E1 erased
}
{ The explorer button: no frame until the pointer rests on it, then
  raised, sunken while pressed; several moves over it draw the frame
  once; the timer takes the frame away once the pointer has left; a
  disabled button under the pointer shows no raised frame; a pressed
  button keeps its raised frame while the pointer is off it, until the
  button is released and the pointer has left. }
program ExplorerButton;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, Buttons, XPLORBtn, TestOut;

type
  TWatch = class(TExplorerButton)
    LastKind: String[8];
    Moves, Frames: LongInt;
    procedure DrawFrame(Down: Boolean); override;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
  end;

var
  Parent: TControl;
  E1, E2: TWatch;

procedure TWatch.DrawFrame(Down: Boolean);
var
  Kind: String[8];
begin
  inherited DrawFrame(Down);
  Inc(Frames);
  if Down then Kind := 'sunken'
  else if (Highlighted or Pressed) and GetEnabled then Kind := 'raised'
  else Kind := 'erased';
  if Kind <> LastKind then Say(GetName + ' ' + Kind);
  LastKind := Kind;
end;

procedure TWatch.MouseMove(Shift: TShiftState; X, Y: LongInt);
begin
  Inc(Moves);
  inherited MouseMove(Shift, X, Y);
end;

function Explorer(const Name: String; Id, L: LongInt): TWatch;
var
  E: TWatch;
begin
  E := TWatch.Create(nil);
  E.SetName(Name);
  E.WindowId := Id;
  E.SetWindowPos(L, 5, 40, 40);
  E.SetParent(Parent);
  Explorer := E;
end;

type
  TScanner = class(TControl)
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
  end;

var
  Step: LongInt;
  MovesBefore, FramesBefore: LongInt;

{ F2 marks the script's checkpoints, whichever control has the focus. }
procedure Checkpoint(KeyCode: TKeyCode);
begin
  if KeyCode <> kbF2 then Exit;
  Inc(Step);
  case Step of
    1: begin
         MovesBefore := E1.Moves;
         FramesBefore := E1.Frames;
       end;
    2: Say('moves over it: ' + Num(E1.Moves - MovesBefore) + ', frames redrawn by them: ' +
         Num(E1.Frames - FramesBefore));
    3: begin
         E2.MouseMove([], 5, 5);
         Say('E2 disabled under the pointer: ' + E2.LastKind + ', highlighted ' + Yes(E2.Highlighted));
       end;
    4: begin
         if E1.LastKind = 'raised' then Say('pressed and moved off: still raised')
         else Say('pressed and moved off: ' + E1.LastKind);
       end;
    5: Quit(Parent.Handle);
  end;
end;

procedure TScanner.ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt);
begin
  if RepeatCount > 0 then Checkpoint(KeyCode);
end;

procedure TWatch.ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt);
begin
  if RepeatCount > 0 then Checkpoint(KeyCode);
end;

begin
  Parent := TScanner.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(100, 100, 200, 50);
  Parent.Color := $CCCCCC;
  Parent.FComponentState := Parent.FComponentState or StateAcceptsChildren;
  E1 := Explorer('E1', 11, 10);
  E2 := Explorer('E2', 12, 100);
  E2.Enabled := False;
  Say('registered: ' + SearchClassByName('TExplorerButton').ClassName + ', ' + Num(E1.Width) + ' x ' +
    Num(E1.Height));
  Parent.Show;
  Parent.Focus;
  RunLoop;
  Parent.Free;
end.
