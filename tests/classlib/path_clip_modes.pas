{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  output: painted
  pel: 150 150 FF0000
  pel: 120 120 FF0000
  pel: 250 150 FFFFFF
  pel: 220 120 FF0000
  pel: 350 150 FFFFFF
  pel: 320 120 FF0000
  pel: 450 150 FF0000
  pel: 420 120 FFFFFF
  pel: 550 150 FFFFFF
  pel: 520 120 FF0000
  pel: 505 105 FFFFFF
}
{ A path made the clip region while no clip region is in force: all of
  the space counts as the region in force.  Five squares of 40 pels are
  made paths in five panels of 100 (the panel lies at 100,100), each
  followed by a red fill of the 80 pels around it: mode 0 (OR) clips
  nothing, mode 1 (XOR) and 3 (DIFF) keep the square white in red, mode 4
  (AND) shows only the square; the last panel clips to the fill's 80
  pels first, so mode 3 there leaves white both the square and the rim
  of a larger fill outside the clip. }
program PathClipModes;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  TPainter = class
    procedure Paint(Sender: TObject; const rec: TRect);
  end;

var
  Panel: TControl;
  Painter: TPainter;

procedure TPainter.Paint(Sender: TObject; const rec: TRect);
const
  Modes: array[0..4] of LongInt = (0, 1, 3, 4, 3);
var
  C: TCanvas;
  K, X: LongInt;
begin
  C := TControl(Sender).Canvas;
  C.FillArea(rec, clWhite);
  for K := 0 to 4 do begin
    X := K * 100;
    C.DeleteClipRegion;
    if K = 4 then C.SetClipRect(Rect(X + 10, 10, X + 89, 89));
    C.BeginPath;
    C.DrawPolygon([Point(X + 30, 30), Point(X + 69, 30), Point(X + 69, 69), Point(X + 30, 69)]);
    C.EndPath;
    C.PathToClipRegion(Modes[K]);
    if K = 4 then C.FillArea(Rect(X, 0, X + 99, 99), clRed)
    else C.FillArea(Rect(X + 10, 10, X + 89, 89), clRed);
  end;
  C.DeleteClipRegion;
  Quit(Panel.Handle);
end;

begin
  Painter := TPainter.Create;
  Panel := TControl.Create(nil);
  Panel.SetName('Panel');
  Panel.SetWindowPos(100, 100, 500, 100);
  Panel.OnPaint := Painter.Paint;
  Panel.Show;
  RunLoop;
  Say('painted');
  Panel.Free;
  Painter.Free;
end.
