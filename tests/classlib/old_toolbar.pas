{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  output: new: alignment 2 height 50 colour 00CCCCCC bevel 0
  output: two at the top: - - Top/50 - -; the second a child yes
  output: own slot: - - Top/50 - -
  output: all: Left/30 Right/40 Top/50 Low/15 Inner/25; past the last: yes
  output: client 34,44 322x182
  output: top 4,226 392x50 left 4,44 30x182 right 356,44 40x182
  output: low 4,4 392x15 inner 4,19 392x25
  output: bottoms: low -40 inner -25 top 182; lefts: left -30 right 322 top -30
  output: top resized: Left/30 Right/40 Top/60 Low/15 Inner/25 at 4,216 392x60, client 34,44 322x172
  output: the child resized: Left/30 Right/40 Top/60 Low/15 Inner/25
  output: inner freed: Left/30 Right/40 Top/60 Low/15 -, client 34,19 322x197, low 4,4 392x15
  output: low moved: Left/30 Right/40 Top/60 - Low/15 at 4,4 392x15
  output: disabled 100 and 0: no yes yes
  output: enabled 100: yes
  output: moved early: - Early/10 - - - alignment 1 width 10
  output: early freed: - - - - -
}
{ The older build's tool bars in the five slots of their form: a new bar
  is docked at the top, 50 high, grey, raised; a second bar for a taken
  slot stays a plain child, and moving a bar to its own slot changes
  nothing; the frame lays out all five (the left and right bars between
  the bottom bars and the top bar, the top and bottom bars across the
  whole width, slot 3 below slot 4) and the client in what is left; the
  positions the bars compute; a top bar takes only a new height; the
  plain child's size leaves the docked bar's slot alone; a freed bar
  leaves its slot; the commands of the bar's buttons; a slot past the
  last is empty; before the form has a window a docked bar moved to
  another slot leaves its old one and keeps its thickness. }
program OldToolBar;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Buttons, TestOut;

var
  Form: TForm;

function Place(W: LongWord): String;
var
  P: SWP;
begin
  WinQueryWindowPos(W, P);
  Result := Num(P.x) + ',' + Num(P.y) + ' ' + Num(P.cx) + 'x' + Num(P.cy);
end;

function Bar(Alignment, Size: LongInt): TToolBar;
begin
  Result := TToolBar.Create(Form);
  Result.FALIGNMENT := Alignment;
  if Alignment >= 2 then Result.FHeight := Size else Result.FWidth := Size;
  Form.InsertComponent(Result);
end;

function Slots: String;
var
  I: LongInt;
begin
  Result := '';
  for I := 0 to 4 do begin
    if I > 0 then Result := Result + ' ';
    if Form.GetToolBar(I) = nil then Result := Result + '-'
    else Result := Result + Form.GetToolBar(I).GetName + '/' + Num(Form.FTOOLBARSIZES[I]);
  end;
end;

function Button(Owner: TToolBar; Command: TCommand): TButton;
begin
  Result := TButton.Create(Owner);
  Result.Command := Command;
  Owner.InsertComponent(Result);
end;

var
  Top, Second, Left, Right, Low, Inner, Early: TToolBar;
  B1, B2, B3: TButton;
begin
  Application := TApplication.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(100, 100, 400, 300);
  Top := TToolBar.Create(Form);
  Say('new: alignment ' + Num(Top.FALIGNMENT) + ' height ' + Num(Top.GetHeight) + ' colour ' + Hex(Top.FColor) +
    ' bevel ' + Num(Top.FBEVELSTYLE));
  Form.InsertComponent(Top);
  Top.SetName('Top');
  Second := Bar(2, 20);
  Second.SetName('Second');
  Say('two at the top: ' + Slots + '; the second a child ' + Yes(Second.FParent = Form));
  Top.SetAlignment(2);
  Say('own slot: ' + Slots);
  Left := Bar(0, 30);
  Left.SetName('Left');
  Right := Bar(1, 40);
  Right.SetName('Right');
  Low := Bar(3, 15);
  Low.SetName('Low');
  Inner := Bar(4, 25);
  Inner.SetName('Inner');
  Say('all: ' + Slots + '; past the last: ' + Yes(Form.GetToolBar(5) = nil));
  Form.Show;
  ProcessMessages;
  Say('client ' + Place(Form.Handle));
  Say('top ' + Place(Top.Handle) + ' left ' + Place(Left.Handle) + ' right ' + Place(Right.Handle));
  Say('low ' + Place(Low.Handle) + ' inner ' + Place(Inner.Handle));
  Say('bottoms: low ' + Num(Low.GetBottom) + ' inner ' + Num(Inner.GetBottom) + ' top ' + Num(Top.GetBottom) +
    '; lefts: left ' + Num(Left.GetLeft) + ' right ' + Num(Right.GetLeft) + ' top ' + Num(Top.GetLeft));
  Top.Width := 100;
  Top.Height := 60;
  ProcessMessages;
  Say('top resized: ' + Slots + ' at ' + Place(Top.Handle) + ', client ' + Place(Form.Handle));
  Second.Height := 33;
  Say('the child resized: ' + Slots);
  Inner.Free;
  ProcessMessages;
  Say('inner freed: ' + Slots + ', client ' + Place(Form.Handle) + ', low ' + Place(Low.Handle));
  Low.SetAlignment(4);
  ProcessMessages;
  Say('low moved: ' + Slots + ' at ' + Place(Low.Handle));
  B1 := Button(Top, 100);
  B2 := Button(Top, 200);
  B3 := Button(Top, 0);
  Top.DisableCommands([100, 0]);
  Say('disabled 100 and 0: ' + Yes(B1.Enabled) + ' ' + Yes(B2.Enabled) + ' ' + Yes(B3.Enabled));
  Top.EnableCommands([300, 100]);
  Say('enabled 100: ' + Yes(B1.Enabled));
  Form.Free;

  { Before the form has a window: a docked bar moved to a free slot
    leaves its old one. }
  Form := TForm.Create(nil);
  Early := Bar(3, 10);
  Early.SetName('Early');
  Early.SetAlignment(1);
  Say('moved early: ' + Slots + ' alignment ' + Num(Early.FALIGNMENT) + ' width ' + Num(Early.GetWidth));
  Early.Free;
  Say('early freed: ' + Slots);
  Form.Free;
  Application.Free;
end.
