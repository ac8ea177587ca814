{ Unit Calendar: TCalendar, a 7 x 7 grid showing the days of one month
  under a row of short day names (column 0 Sunday).  FirstDayOffset is
  2 minus the weekday of the month's first day (1 Sunday .. 7 Saturday),
  so the cell (Col, Row) below the names holds day FirstDayOffset + Col +
  (Row - 1) * 7 when that lies within the month. }
unit Calendar;

interface

uses SysUtils, Classes, Forms, Grids;

type
  TCalendar = class(TGrid)
  public
    CalendarDate: TDateTime;
    FirstDayOffset: SmallInt;
    FOnChange: TNotifyEvent;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure Resize; override;
    procedure DrawCell(Col, Row: LongInt; const Rect: TRect; State: LongWord); override;
    procedure Change; virtual;
    procedure UpdateCalendar;
    function DaysInMonth: LongInt;
    function DayAt(Col, Row: LongInt): LongInt;
  published
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

implementation

procedure TCalendar.SetupComponent;
begin
  inherited SetupComponent;
  SetName('Calendar');
  SetColCount(7);
  SetRowCount(7);
  SetFixedCols(0);
  SetFixedRows(1);
  CalendarDate := Date;
  SetGridOptions((FGridOptions and not LongWord(goMouseSelect)) or goHighlightUnfocused);
  UpdateCalendar;
end;

destructor TCalendar.Destroy;
begin
  inherited Destroy;
end;

procedure TCalendar.Change;
begin
  if Assigned(FOnChange) then FOnChange(Self);
end;

procedure TCalendar.UpdateCalendar;
var
  Y, M, D: Word;
begin
  if CalendarDate <> 0 then begin
    DecodeDate(CalendarDate, Y, M, D);
    FirstDayOffset := 2 - DayOfWeek(EncodeDate(Y, M, 1));
    SetSelectedRow((D - FirstDayOffset) div 7 + 1);
    SetSelectedCol((D - FirstDayOffset) mod 7);
  end;
  Refresh;
end;

function TCalendar.DaysInMonth: LongInt;
const
  Days: array[1..12] of Byte = (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31);
var
  Y, M, D: Word;
begin
  Result := 0;
  if CalendarDate = 0 then Exit;
  DecodeDate(CalendarDate, Y, M, D);
  Result := Days[M];
  if (M = 2) and ((Y mod 4 = 0) and (Y mod 100 <> 0) or (Y mod 400 = 0)) then Result := 29;
end;

{ The day shown at a cell below the names, 0 for none. }
function TCalendar.DayAt(Col, Row: LongInt): LongInt;
begin
  Result := FirstDayOffset + Col + (Row - 1) * 7;
  if (Row < 1) or (Result < 1) or (Result > DaysInMonth) then Result := 0;
end;

procedure TCalendar.Resize;
begin
  inherited Resize;
  SetDefaultColWidth(GetWidth div 7);
  SetDefaultRowHeight(GetHeight div 7);
end;

{ The text stands 2 pels right of the cell's left edge with its top 2
  pels below the cell's top; the cell is filled around it. }
procedure TCalendar.DrawCell(Col, Row: LongInt; const Rect: TRect; State: LongWord);
var
  Text: String;
  Pen, Back: TColor;
  W, H, Day: LongInt;
begin
  if Row = 0 then Text := ShortDayNames[Col + 1]
  else begin
    Day := DayAt(Col, Row);
    if Day = 0 then Text := '' else Str(Day, Text);
  end;
  if Text <> '' then begin
    GetCellColors(Col, Row, State, Pen, Back);
    FCanvas.GetTextExtent(Text, W, H);
    FCanvas.Pen.SetColor(Pen);
    FCanvas.Brush.SetColor(Back);
    FCanvas.DrawStringXY(Rect.Left + 2, Rect.Top - 2 - H + 1, Text);
    FCanvas.ExcludeClipRect(Forms.Rect(Rect.Left + 2, Rect.Top - 1 - H, Rect.Left + 1 + W, Rect.Top - 2));
  end;
  inherited DrawCell(Col, Row, Rect, State);
end;

{ The designer's palette shows each class with its picture. }
exports
  TCalendar, 'Samples', 'palette\TCALENDAR.BMP';

initialization
  RegisterClasses([TCalendar]);
end.
