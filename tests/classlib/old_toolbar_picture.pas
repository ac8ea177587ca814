{ EXPECT
  options: -T1 -M
  units: old
  os2only: the older build is an OS/2 build
  pmpicture: desktop
  output: drawn
  pel: 100 174 FFFFFF
  pel: 4 150 FFFFFF
  pel: 100 136 808080
  pel: 294 150 808080
  pel: 100 32 808080
  pel: 100 4 FFFFFF
  pel: 4 80 CCCCCC
  pel: 53 80 CCCCCC
  pel: 54 80 FFFFFF
}
{ The older build's tool bars on the desktop: a form at (0, 0) of 300 by
  200 with a raised bar at the top (40 high), a lowered bar at the bottom
  (30 high) and a bar without bevel at the left (50 wide), grey over the
  form's own colour.  The pels: the top bar light at its upper and left
  edges and dark at its lower and right ones, the bottom bar the other
  way round, the left bar's edges only its grey, and the white client
  beginning right of it. }
program OldToolBarPicture;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

var
  Form: TForm;

procedure Dock(Alignment, Size, Bevel: LongWord);
var
  B: TToolBar;
begin
  B := TToolBar.Create(Form);
  B.FALIGNMENT := Alignment;
  B.FBEVELSTYLE := Bevel;
  if Alignment >= 2 then B.FHeight := Size else B.FWidth := Size;
  Form.InsertComponent(B);
end;

begin
  Form := TForm.Create(nil);
  Form.SetWindowPos(0, 0, 300, 200);
  Form.SetColor($FFFFFF);
  Dock(2, 40, 0);
  Dock(3, 30, 1);
  Dock(0, 50, 2);
  Form.Show;
  ProcessMessages;
  Say('drawn');
  Quit(Form.Handle);
  RunLoop;
end.
