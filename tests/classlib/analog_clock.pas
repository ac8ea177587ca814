{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: registered: TAnalogClock
  output: hour position at 3:00 15, at 7:48 39, at 12:59 4
  output: resized before it was shown: scales 300 x 300
  output: shown at 300 x 150: scales 149 x 149
  output: a tick within the same second changes no pel: yes
  output: painted
  pel: 185 75 FF0000
  pel: 194 75 FF0000
  pel: 195 75 000080
  pel: 139 75 FF0000
  pel: 138 75 000080
  pel: 150 120 00FF00
  pel: 150 134 00FF00
  pel: 150 135 000080
  pel: 150 75 FF0000
  pel: 152 142 FFFFFF
  pel: 217 75 FFFFFF
  pel: 83 75 FFFFFF
  pel: 150 8 FFFFFF
  pel: 30 75 000080
}
{ The analog clock: the hour hand's position moves on every 12 minutes;
  a resize before the control has its resolutions does not divide by
  zero; on a 300 x 150 control the face is about 150 pels across (the
  scales come from the resolution in pels per metre, 3937 at 100 dpi:
  149), centred horizontally (the dots at 12, 3, 6 and 9 o'clock lie 67
  pels from the centre); a tick within the same second redraws the hands and erases
  nothing that shows.  The picture: 3:00:00, the red hour hand pointing
  right, the green minute hand up (the second hand lies under it), the
  white dots, on the parent's navy. }
program AnalogClock;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, DosStyleUnit, Forms, Clocks, TestOut;

type
  TWatch = class(TAnalogClock)
    procedure Redraw(const Rect: TRect); override;
  end;

var
  Painted: LongInt;

procedure TWatch.Redraw(const Rect: TRect);
begin
  inherited Redraw(Rect);
  Inc(Painted);
end;

{ A sum over every pel of the clock's window. }
function PelSum(C: TAnalogClock): LongWord;
var
  P: POINTL;
  Sum: LongWord;
begin
  Sum := 0;
  P.y := 0;
  while P.y < C.Height do begin
    P.x := 0;
    while P.x < C.Width do begin
      Sum := Sum * 31 + LongWord(GpiQueryPel(C.Canvas.Handle, P));
      P.x := P.x + 1;
    end;
    P.y := P.y + 1;
  end;
  PelSum := Sum;
end;

var
  Parent: TControl;
  C: TAnalogClock;
  H, M, S, S100: Word;
  Before: LongWord;
  Same: Boolean;
  Tries: LongInt;
begin
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(50, 50, 300, 150);
  Parent.Color := $000080;
  Say('registered: ' + SearchClassByName('TAnalogClock').ClassName);
  C := TWatch.Create(nil);
  Say('hour position at 3:00 ' + Num(C.HourHandPosition(3, 0)) + ', at 7:48 ' + Num(C.HourHandPosition(7, 48)) +
    ', at 12:59 ' + Num(C.HourHandPosition(12, 59)));
  C.SetWindowPos(0, 0, 300, 300);
  C.Resize;
  Say('resized before it was shown: scales ' + Num(C.ScaleX) + ' x ' + Num(C.ScaleY));
  C.SetWindowPos(0, 0, 300, 150);
  C.HourColor := clRed;
  C.MinuteColor := clLime;
  C.SecondColor := clYellow;
  C.PenColor := clWhite;
  C.SetParent(Parent);
  Parent.Show;
  ProcessMessages;
  Say('shown at 300 x 150: scales ' + Num(C.ScaleX) + ' x ' + Num(C.ScaleY));

  C.Timer.Stop;
  { The clock is the host's: a tick that meets the next second is tried
    again. }
  Same := False;
  Tries := 0;
  repeat
    GetTime(H, M, S, S100);
    C.HandHour := C.HourHandPosition(H, M);
    C.HandMinute := M;
    C.HandSecond := S;
    C.Redraw(C.ClientRect);
    C.Canvas.DeleteClipRegion;
    Before := PelSum(C);
    C.Tick(C.Timer);
    if (C.HandSecond = S) and (C.HandMinute = M) then Same := PelSum(C) = Before
    else Inc(Tries);
  until (C.HandSecond = S) and (C.HandMinute = M) or (Tries > 5);
  Say('a tick within the same second changes no pel: ' + Yes(Same));

  C.HandHour := 15;
  C.HandMinute := 0;
  C.HandSecond := 0;
  C.Invalidate;
  ProcessMessages;
  if Painted >= 2 then Say('painted');
  Quit(Parent.Handle);
  RunLoop;
  Parent.Free;
end.
