{ EXPECT
  options: -T1 -M
  os2only: the class library runs on os2run's Presentation Manager
  pmpicture: 5
  output: new grid: 5 x 4, selected -1 -1
  output: FixedRows set to 1 again: selected -1 1
  output: cells (0,0) 2 160 51 199, (1,1) 52 120 101 159, (4,3) 202 40 251 79, hidden 0 0 0 0
  output: widths after shrinking: 50 70 60; after growing: 50 70 60 50 50
  output: page down: 200, top row 5; again: 240, top row 6
  output: at 80: top row 2; one line up: 30, top row 1
  output: bars: horizontal yes, vertical yes; select row 9: top row 5, distance 180, bar at 180
  output: a grid that fits shows no bar: yes
  output: keys: right 2,1 left 1,1 left 1,1 up 1,1 down 1,2 page down 1,3; selections 5
  output: click on a cell: 3,2 fired yes
  output: registered: TCalendar; TGrid not registered: yes
  output: September 2024: offset 1, day 1 at 0,1, day 30 at 1,5, after it 0, before it 0
  output: selection of 1 September 2024: 0,1
  output: SelectCell past the last column: 0,1
  output: February 2000: 29 days, February 1900: 28 days, February 2023: 28 days
  output: painted
  pel: 120 45 808080
  pel: 140 45 FFFFFF
  pel: 40 182 CCCCCC
  pel: 12 182 FFFFFF
  pel: 10 100 000000
  pel: 60 100 FFFFFF
  pel: 330 190 CCCCCC
  pel: 350 30 808080
  pel: 350 8 CCCCCC
  pel: 495 110 808080
  pel: 470 110 FFFFFF
}
{ The cell grid and the calendar: a new grid selects nothing, and setting
  FixedRows selects the first non-fixed row in that dimension; the cell
  rectangles follow the layout from the top left (with the frame);
  shrinking the column count keeps the remaining widths and growing adds
  default ones; Page Down stops where the rest of the rows fits (above
  the horizontal scroll bar that shows); one line
  up after rows of different heights goes back exactly one row; a cell
  selected below the visible rows scrolls into view and the vertical bar
  follows; a grid that fits shows no bar; the keys
  move the selection but not into the fixed cells; a click selects a
  cell.  The calendar of a month beginning on a Sunday has day 1 in row 1,
  column 0, and nothing before it or after the last day; February has 29
  days in 2000 and 28 in 1900.  The picture is the calendar of February
  2000 with the 29th selected. }
program GridCalendar;

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms, Grids, Calendar, TestOut;

type
  TEvents = class
    Selections: LongInt;
    LastCol, LastRow: LongInt;
    procedure Selected(Sender: TObject; Col, Row: LongInt);
  end;

procedure TEvents.Selected(Sender: TObject; Col, Row: LongInt);
begin
  if Sender = nil then Exit;
  Inc(Selections);
  LastCol := Col;
  LastRow := Row;
end;

function RectText(const R: TRect): String;
begin
  RectText := Num(R.Left) + ' ' + Num(R.Bottom) + ' ' + Num(R.Right) + ' ' + Num(R.Top);
end;

function At(G: TGrid): String;
begin
  At := Num(G.SelectedCol) + ',' + Num(G.SelectedRow);
end;

procedure Key(G: TGrid; Code: TKeyCode; var Log: String; const Name: String);
var
  K: TKeyCode;
begin
  K := Code;
  G.ScanEvent(K, 1);
  Log := Log + ' ' + Name + ' ' + At(G);
end;

var
  Parent: TControl;
  G, Tall: TGrid;
  Cal: TCalendar;
  Events: TEvents;
  P, I: LongInt;
  Log: String;
  R: TRect;
  C: TComponentClass;
begin
  Events := TEvents.Create;
  Parent := TControl.Create(nil);
  Parent.WindowId := 5;
  Parent.SetWindowPos(20, 20, 520, 220);
  Parent.Color := $808080;
  Parent.FComponentState := Parent.FComponentState or StateAcceptsChildren;

  G := TGrid.Create(nil);
  G.SetWindowPos(300, 0, 200, 200);
  Say('new grid: ' + Num(G.ColCount) + ' x ' + Num(G.RowCount) + ', selected ' + Num(G.SelectedCol) + ' ' +
    Num(G.SelectedRow));
  G.FixedRows := 1;
  Say('FixedRows set to 1 again: selected ' + Num(G.SelectedCol) + ' ' + Num(G.SelectedRow));
  G.ColCount := 5;
  G.RowCount := 4;
  Say('cells (0,0) ' + RectText(G.GetCellRect(0, 0)) + ', (1,1) ' + RectText(G.GetCellRect(1, 1)) + ', (4,3) ' +
    RectText(G.GetCellRect(4, 3)) + ', hidden ' + RectText(G.GetCellRect(5, 0)));
  G.ColWidth[1] := 70;
  G.ColWidth[2] := 60;
  G.ColCount := 3;
  Log := 'widths after shrinking:';
  for I := 0 to G.ColCount - 1 do Log := Log + ' ' + Num(G.ColWidth[I]);
  G.ColCount := 5;
  Log := Log + '; after growing:';
  for I := 0 to G.ColCount - 1 do Log := Log + ' ' + Num(G.ColWidth[I]);
  Say(Log);

  Tall := TGrid.Create(nil);
  Tall.SetWindowPos(0, 0, 200, 200);
  Tall.RowCount := 10;
  P := 0;
  Tall.Scroll(nil, scPageDown, P);
  Log := 'page down: ' + Num(P) + ', top row ' + Num(Tall.TopRow);
  Tall.Scroll(nil, scPageDown, P);
  Say(Log + '; again: ' + Num(P) + ', top row ' + Num(Tall.TopRow));
  Tall.RowHeight[1] := 30;
  Tall.RowHeight[2] := 50;
  Tall.RowHeight[3] := 20;
  P := 80;
  Tall.Scroll(nil, scVertPosition, P);
  Log := 'at 80: top row ' + Num(Tall.TopRow);
  Tall.Scroll(nil, scLineUp, P);
  Say(Log + '; one line up: ' + Num(P) + ', top row ' + Num(Tall.TopRow));
  Tall.SelectCell(1, 9);
  Say('bars: horizontal ' + Yes(Tall.BarShows(Tall.HorzScrollBar)) + ', vertical ' +
    Yes(Tall.BarShows(Tall.VertScrollBar)) + '; select row 9: top row ' + Num(Tall.TopRow) + ', distance ' +
    Num(Tall.VertScrollPos) + ', bar at ' + Num(Tall.VertScrollBar.Position));
  Tall.RowCount := 4;
  Tall.ColCount := 3;
  Say('a grid that fits shows no bar: ' + Yes(not Tall.BarShows(Tall.HorzScrollBar) and
    not Tall.BarShows(Tall.VertScrollBar)));
  Tall.Free;

  G.OnSelectCell := Events.Selected;
  G.SelectedCol := 1;
  G.SelectCell(1, 1);
  { SelectedCol fired OnSelectCell once; SelectCell itself fires nothing. }
  Log := 'keys:';
  Key(G, kbCRight, Log, 'right');
  Key(G, kbCLeft, Log, 'left');
  Key(G, kbCLeft, Log, 'left');
  Key(G, kbCUp, Log, 'up');
  Key(G, kbCDown, Log, 'down');
  Key(G, kbPageDown, Log, 'page down');
  Say(Log + '; selections ' + Num(Events.Selections));

  G.SetParent(Parent);
  Cal := TCalendar.Create(nil);
  Cal.SetWindowPos(10, 10, 280, 196);
  { The window is sized as it is made, before the control hears of it. }
  Cal.Resize;
  Cal.SetParent(Parent);
  Parent.Show;
  ProcessMessages;
  R := G.GetCellRect(3, 2);
  Events.Selections := 0;
  G.MouseDown(mbLeft, [], R.Left + 5, R.Bottom + 5);
  Say('click on a cell: ' + At(G) + ' fired ' + Yes((Events.Selections = 1) and (Events.LastCol = 3)));

  C := SearchClassByName('TGrid');
  Say('registered: ' + SearchClassByName('TCalendar').ClassName + '; TGrid not registered: ' + Yes(C = nil));
  Cal.CalendarDate := EncodeDate(2024, 9, 1);
  Cal.UpdateCalendar;
  Say('September 2024: offset ' + Num(Cal.FirstDayOffset) + ', day 1 at 0,1, day ' + Num(Cal.DayAt(1, 5)) +
    ' at 1,5, after it ' + Num(Cal.DayAt(2, 5)) + ', before it ' + Num(Cal.DayAt(6, 0)) +
    Copy(' (day 1 elsewhere)', 1, 20 * Ord(Cal.DayAt(0, 1) <> 1)));
  Say('selection of 1 September 2024: ' + At(Cal));
  Cal.SelectCell(Cal.ColCount, 1);
  Say('SelectCell past the last column: ' + At(Cal));
  Cal.CalendarDate := EncodeDate(1900, 2, 1);
  I := Cal.DaysInMonth;
  Cal.CalendarDate := EncodeDate(2023, 2, 1);
  P := Cal.DaysInMonth;
  Cal.CalendarDate := EncodeDate(2000, 2, 29);
  Say('February 2000: ' + Num(Cal.DaysInMonth) + ' days, February 1900: ' + Num(I) + ' days, February 2023: ' +
    Num(P) + ' days');
  Cal.UpdateCalendar;
  Say('painted');
  Quit(Parent.Handle);
  RunLoop;
  Parent.Free;
  Events.Free;
end.
