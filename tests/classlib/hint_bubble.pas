{ EXPECT
  options: -T1 -M
  pmscript: hint_bubble.pms
  pmpicture: desktop
  os2only: the class library runs on os2run's Presentation Manager
  output: bubble ends at the screen's edge: yes; below the pointer: yes
  output: outline black: yes; filled: yes
  output: after removal, pels changed: 0
  output: removed twice, pels changed: 0
  output: widened bubble: 160 wide at 600
  output: after removal, pels changed: 0
  output: long hint "Opens a file", without bar "Plain"
  pel: 1000 370 FFFFFF
  pel: 1022 360 FFFFFF
  pel: 700 380 FFFFFF
  pel: 755 390 FFFFFF
}
{ The hint bubble: drawn on the screen next to the pointer after the
  pause, shifted left to end at the right edge of the screen, outlined
  and filled; removing it (also twice) puts back exactly what was under
  it; a bubble that OnShowHint moves and widens is restored as well; the
  short part of a hint is shown, the long part is what status lines
  get. }
program HintBubble;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  THandlers = class
    State: LongInt;
    procedure Poll(Sender: TObject);
    procedure ShowHint(var HintText: String; var CanShow: Boolean; var HintInfo: THintShowInfo);
  end;

var
  Form: TForm;
  Target: TControl;
  H: THandlers;
  Timer: TTimer;

function PelAt(X, Y: LongInt): LongInt;
var
  Ps: LongWord;
  P: POINTL;
begin
  Ps := WinGetScreenPS(HWND_DESKTOP);
  GpiCreateLogColorTable(Ps, LCOL_RESET, LCOLF_RGB, 0, 0, nil);
  P.x := X;
  P.y := Y;
  PelAt := GpiQueryPel(Ps, P);
  WinReleasePS(Ps);
end;

{ The pels of the rectangle (right and top exclusive) that are not white. }
function Changed(const R: TRect): LongInt;
var
  X, Y, N: LongInt;
begin
  N := 0;
  for Y := R.Bottom to R.Top - 1 do
    for X := R.Left to R.Right - 1 do
      if PelAt(X, Y) <> $FFFFFF then Inc(N);
  Changed := N;
end;

procedure THandlers.ShowHint(var HintText: String; var CanShow: Boolean; var HintInfo: THintShowInfo);
begin
  if HintText <> 'Open' then CanShow := False;
  HintInfo.HintPos.X := 600;
  HintInfo.HintMaxWidth := 160;
end;

procedure THandlers.Poll(Sender: TObject);
var
  R: TRect;
  E: TShowHintEvent;
begin
  if (Sender <> Timer) or (Application.FHINTWINDOW = nil) then Exit;
  R := Application.FHINTREC;
  if State = 0 then begin
    Say('bubble ends at the screen''s edge: ' + Yes(R.Right = Screen.Width) + '; below the pointer: ' +
      Yes(R.Top <= Screen.MousePos.Y - 15));
    Say('outline black: ' + Yes((PelAt(R.Left, R.Bottom) = 0) and (PelAt(R.Right - 1, R.Top - 1) = 0)) +
      '; filled: ' + Yes(PelAt(R.Left + 1, R.Top - 2) = ColorToRGB(clInfo)));
    Application.RemoveHint;
    Say('after removal, pels changed: ' + Num(Changed(R)));
    Application.RemoveHint;
    Say('removed twice, pels changed: ' + Num(Changed(R)));
    E := H.ShowHint;
    System.Move(E, Application.FONSHOWHINT, SizeOf(E));
    State := 1;
  end else begin
    Say('widened bubble: ' + Num(R.Right - R.Left) + ' wide at ' + Num(R.Left));
    Application.RemoveHint;
    R.Right := R.Left + 160;
    Say('after removal, pels changed: ' + Num(Changed(R)));
    Say('long hint "' + GetLongHint(Target.Hint) + '", without bar "' + GetLongHint('Plain') + '"');
    Timer.Stop;
    Quit(Form.Handle);
  end;
end;

begin
  Application := TApplication.Create;
  Application.FHINTPAUSE := 300;
  H := THandlers.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(10, 10, 200, 100);
  Form.Show;
  { A white window on the desktop up to the screen's right edge. }
  Target := TControl.Create(nil);
  Target.SetWindowPos(524, 250, 500, 250);
  Target.Color := clWhite;
  Target.Hint := 'Open|Opens a file';
  Target.ShowHint := True;
  Target.Show;
  Timer := TTimer.Create(Form);
  Timer.Interval := 50;
  Timer.OnTimer := H.Poll;
  Timer.Start;
  RunLoop;
  Target.Free;
  Form.Free;
  H.Free;
  Application.Free;
end.
