{ EXPECT
  options: -T1 -M
  pmpicture: desktop
  os2only: the class library runs on os2run's Presentation Manager
  output: scale 3.05194 last 32767 usable 100000
  output: position 100000 shows 32767
  output: position 1 shows 1
  output: position 0 shows 0
  output: position 99999 shows 32766
  output: bad ranges change nothing: 0 100000 1
  output: line right at the end: no scroll
  output: scroll code 4 position 99999
  output: scroll code 8 position 50000
  output: changed 50000
  output: scroll code 12 position 50000
  output: both bars: yes yes
  output: not movable: 0; not sizable, right edge: 0
  output: right edge: 1 fs 00000084 min 120 x 80 max 600 x 400 boundary -32768 32767
  output: docked left: 30 more
  pel: 788 112 CCCCCC
  pel: 650 198 FFFFFF
}
{ The scroll bar's 32-bit range scaled into PM's 16 bits: its last and
  first positions are exact, a position just inside them never shows as
  the end; bad ranges are ignored; a line step at the end does nothing,
  other steps and the slider report their code and position; a form with
  both bars fills the corner between them; the frame refuses moving and
  sizing as the form's flags say and reports the form's tracking limits;
  a docked tool bar narrows the frame's client rectangle. }
program ScrollBars;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, TestOut;

type
  THandlers = class
    procedure Scrolled(Sender: TObject; Code: TScrollCode; var Pos: LongInt);
    procedure Changed(Sender: TObject);
  end;

var
  Form, Both: TForm;
  Bar: TScrollBar;
  H: THandlers;

procedure THandlers.Scrolled(Sender: TObject; Code: TScrollCode; var Pos: LongInt);
begin
  if Sender = Bar then Say('scroll code ' + Num(Ord(Code)) + ' position ' + Num(Pos));
end;

procedure THandlers.Changed(Sender: TObject);
begin
  if Sender = Form then Say('changed ' + Num(Bar.Position));
end;

procedure Shows(Value: LongInt);
begin
  Bar.Position := Value;
  Say('position ' + Num(Bar.Position) + ' shows ' + Num(WinSendMsg(Bar.Handle, SBM_QUERYPOS, 0, 0)));
end;

procedure Scroll(Code, Slider: LongWord);
begin
  Form.Perform(WM_HSCROLL, Bar.WindowId, (Code shl 16) or Slider);
end;

var
  S: String;
  Info: TRACKINFO;
  R: LongWord;
  Dock: TControl;
  Base: LongInt;
begin
  Application := TApplication.Create;
  H := THandlers.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(50, 400, 400, 200);
  Form.MinTrackWidth := 120;
  Form.MinTrackHeight := 80;
  Form.MaxTrackWidth := 600;
  Form.MaxTrackHeight := 400;
  Bar := TScrollBar.Create(nil);
  Bar.SetWindowPos(10, 10, 300, 16);
  Bar.SetParent(Form);
  Bar.OnScroll := H.Scrolled;
  Bar.OnChange := H.Changed;
  Form.Show;
  Bar.SetScrollRange(0, 100000, 1);
  Str(Bar.Scale: 0: 5, S);
  Say('scale ' + S + ' last ' + Num(Bar.ThumbLast) + ' usable ' + Num(Bar.UsableMax));
  Shows(100000);
  Shows(1);
  Shows(0);
  Shows(99999);
  Bar.SetScrollRange(10, 5, 1);
  Bar.SetScrollRange(0, 50, 0);
  Say('bad ranges change nothing: ' + Num(Bar.Min) + ' ' + Num(Bar.Max) + ' ' + Num(Bar.SliderSize));

  Bar.Position := Bar.UsableMax;
  Scroll(SB_LINEDOWN, 0);
  Say('line right at the end: no scroll');
  Bar.OnChange := nil;
  Scroll(SB_LINEUP, 0);
  Bar.OnChange := H.Changed;
  Scroll(SB_SLIDERTRACK, 16383);
  Bar.OnChange := nil;
  Scroll(SB_ENDSCROLL, 0);
  Bar.OnScroll := nil;

  Both := TForm.Create(nil);
  Both.SetWindowPos(500, 100, 300, 200);
  Both.Color := clWhite;
  Both.ScrollBars := ssBoth;
  Both.Show;
  Say('both bars: ' + Yes(Both.HorzScrollBar <> nil) + ' ' + Yes(Both.VertScrollBar <> nil));

  Form.FMOVEABLE := False;
  R := WinSendMsg(Form.FrameControl.Handle, WM_QUERYTRACKINFO, TF_MOVE, LongWord(@Info));
  Form.FMOVEABLE := True;
  Form.FSIZEABLE := False;
  S := 'not movable: ' + Num(R) + '; not sizable, right edge: ' +
    Num(WinSendMsg(Form.FrameControl.Handle, WM_QUERYTRACKINFO, 4, LongWord(@Info)));
  Say(S);
  Form.FSIZEABLE := True;
  R := WinSendMsg(Form.FrameControl.Handle, WM_QUERYTRACKINFO, 4, LongWord(@Info));
  Say('right edge: ' + Num(R) + ' fs ' + Hex(Info.fs) + ' min ' + Num(Info.ptlMinTrackSize.x) + ' x ' +
    Num(Info.ptlMinTrackSize.y) + ' max ' + Num(Info.ptlMaxTrackSize.x) + ' x ' + Num(Info.ptlMaxTrackSize.y) +
    ' boundary ' + Num(Info.rclBoundary.xLeft) + ' ' + Num(Info.rclBoundary.yTop));

  { A tool bar docked at the left edge (the list alone; no window). }
  Base := Form.FrameControl.ClientRect.Left;
  Dock := TControl.Create(nil);
  Dock.SetWindowPos(0, 0, 30, 100);
  Form.FTOOLBARS[tbLeft] := TList.Create;
  Form.FTOOLBARS[tbLeft].Add(Dock);
  S := 'docked left: ' + Num(Form.FrameControl.ClientRect.Left - Base) + ' more';
  Dock.Visible := False;
  if Form.FrameControl.ClientRect.Left <> Base then S := S + ', also when hidden';
  Say(S);
  Form.FTOOLBARS[tbLeft].Free;
  Form.FTOOLBARS[tbLeft] := nil;
  Dock.Free;

  Quit(Form.Handle);
  RunLoop;
  Both.Free;
  Form.Free;
  H.Free;
  Application.Free;
end.
