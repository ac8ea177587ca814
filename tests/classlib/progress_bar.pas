{ EXPECT
  options: -T1 -M
  resources: progress_bar.rc
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: desktop
  pel: 124 147 808080
  pel: 125 147 CCCCCC
  pel: 126 147 0000FF
  pel: 223 147 0000FF
  pel: 224 147 FFFFFF
  pel: 321 147 FFFFFF
  pel: 150 136 0000FF
  pel: 150 156 0000FF
  pel: 130 170 FFFF00
  pel: 222 170 FFFF00
  pel: 224 170 FFFFFF
  pel: 300 170 FFFFFF
  output: percent 50 of 0..100: 50
  output: percent -5 of 0..100: 0
  output: percent 150 of 0..100: 100
  output: percent 5 of 5..5: 100
  output: percent 4 of 5..5: 0
  output: percent 1500000000 of 0..2000000000: 75
  output: percent -1000000000 of -2000000000..2000000000: 25
  output: percent 1 of 0..3: 33
  output: text 0: "100 % done", text 1: " done", text 2: "150 done"
  output: Min above Max: min 0, changes 0
  output: Max below Min: max 100, changes 0
  output: same Position again: changes 2
  output: stored unchecked: 150
  output: bitmap copied: yes, the caller's kept: yes
}
{ The progress bar: the percentage truncates toward zero, is clamped to
  0..100, and keeps its value for ranges whose products leave 32 bits;
  Min equal to Max shows 0 below and 100 otherwise; the three texts;
  a Min above Max or a Max below Min changes nothing and fires nothing;
  Position is stored as given and fires OnChange also when unchanged.
  The picture: the bar of the form at 50 % (left half in its pen colour,
  blue here, the right half white), inside its 3-D frame; above it a bar
  at 50 % whose filled part shows its bitmap stretched over the whole
  bar (the bitmap's lower quarters, yellow then magenta, so only yellow
  in the left half). }
program ProgressBarTest;
{$R progress_bar}

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Graphics, ExtCtrls, ComCtrls, TestOut;

type
  TEvents = class
    Changes: LongInt;
    procedure Changed(Sender: TObject);
  end;

var
  Form: TForm;
  Bar, Pictured: TProgressBar;
  B: TBitmap;
  Events: TEvents;
  S0, S1, S2: String;

procedure TEvents.Changed(Sender: TObject);
begin
  if Sender = Bar then Inc(Changes);
end;

procedure Pct(P, Lo, Hi: LongInt);
begin
  Say('percent ' + Num(P) + ' of ' + Num(Lo) + '..' + Num(Hi) + ': ' + Num(ProgressPercent(P, Lo, Hi)));
end;

begin
  Pct(50, 0, 100);
  Pct(-5, 0, 100);
  Pct(150, 0, 100);
  Pct(5, 5, 5);
  Pct(4, 5, 5);
  Pct(1500000000, 0, 2000000000);
  Pct(-1000000000, -2000000000, 2000000000);
  Pct(1, 0, 3);

  Events := TEvents.Create;
  Form := TForm.Create(nil);
  Form.SetWindowPos(100, 100, 300, 140);
  Form.Color := clWhite;
  Bar := TProgressBar.Create(Form);
  Bar.SetWindowPos(20, 30, 200, 25);
  Bar.PenColor := clBlue;
  Bar.Caption := ' done';
  Bar.Parent := Form;
  Bar.Position := 150;
  Bar.ProgressString := 0;
  S0 := Bar.BarText;
  Bar.ProgressString := 1;
  S1 := Bar.BarText;
  Bar.ProgressString := 2;
  S2 := Bar.BarText;
  Say('text 0: "' + S0 + '", text 1: "' + S1 + '", text 2: "' + S2 + '"');
  Bar.OnChange := Events.Changed;
  Bar.Min := 101;
  Say('Min above Max: min ' + Num(Bar.Min) + ', changes ' + Num(Events.Changes));
  Bar.Max := -1;
  Say('Max below Min: max ' + Num(Bar.Max) + ', changes ' + Num(Events.Changes));
  Bar.Position := 150;
  Bar.Position := 150;
  Say('same Position again: changes ' + Num(Events.Changes));
  Say('stored unchecked: ' + Num(Bar.Position));
  Bar.ProgressString := 1;
  Bar.Caption := '';
  Bar.Position := 50;
  B := TBitmap.Create(nil);
  B.LoadFromResourceId(7);
  Pictured := TProgressBar.Create(Form);
  Pictured.SetWindowPos(20, 60, 200, 25);
  Pictured.ProgressString := 1;
  Pictured.Caption := '';
  Pictured.Bitmap := B;
  Pictured.Position := 50;
  Pictured.Parent := Form;
  Say('bitmap copied: ' + Yes(Pictured.Bitmap <> B) + ', the caller''s kept: ' + Yes(B.GetWidth = 16));
  B.Free;
  Form.Show;
  ProcessMessages;
  Quit(Form.Handle);
  RunLoop;
  Form.Free;
  Events.Free;
end.
