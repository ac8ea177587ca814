{ Unit Grids: TGrid, a table of cells with fixed (header) rows and
  columns, per-column widths and per-row heights, one selected cell,
  keyboard navigation, scrolling by whole columns and rows and sizing of
  columns and rows with the mouse in the fixed area.  A base class: it is
  not registered and draws empty cells.

  Cell geometry: the origin is at the lower left, the grid is laid out
  from the top.  x starts at 1 with the frame bit (GridOptions 0x01), else
  0; y at Height - 1 with the frame bit, else Height.  Columns go left to
  right, a column showing when it is fixed or when its rank among the
  non-fixed columns (from 1) exceeds LeftCol; rows likewise with TopRow.
  A visible cell of width w and height h occupies (x + 1, y - h + 1,
  x + w, y); y decreases by h down a column (while y > 0), and x grows by
  w after it.  The column boundary is drawn at x, the row boundary in the
  cell's lowest row.

  What this unit decides itself:
  - A hidden scroll bar takes nothing off the visible size (only a bar
    that shows does).
  - "rnGridSize" records whose index lies outside the grid, whose kind is
    neither 1 nor 2, or that are cut short are skipped. }
unit Grids;

interface

uses SysUtils, Classes, ApiUnit10, Forms;

const
  goFrame = $01;
  goRowSizing = $02;
  goColSizing = $04;
  goHighlight = $08;
  goNoFocusHighlight = $10;
  goHighlight2 = $20;
  goHighlightUnfocused = $40;
  goMouseSelect = $80;

  csSelected = 1;
  csFocusedSelected = 2;
  csFixed = 4;

type
  TLongArray = array[0..$1FFFFFF0] of LongInt;
  PLongArray = ^TLongArray;
  TSelectCellEvent = procedure(Sender: TObject; Col, Row: LongInt) of object;

  TGrid = class(TControl)
  public
    RedrawLocked: Boolean;
    FFixedColor: TColor;
    FFixedRows: LongInt;
    FFixedCols: LongInt;
    FDefaultColWidth: LongInt;
    FDefaultRowHeight: LongInt;
    FColCount: LongInt;
    FRowCount: LongInt;
    ColWidths: PLongArray;
    RowHeights: PLongArray;
    FScrollBars: LongInt;
    SizingCol, SizingRow: LongInt;
    SizingKind: LongInt;
    SizingStart, SizingLimit: LongInt;
    SizingX, SizingY: LongInt;
    FGridOptions: LongWord;
    FCellColor: TColor;
    PaintLocked: Boolean;
    FSelectedCol, FSelectedRow: LongInt;
    FOnSelectCell: TSelectCellEvent;
    FOnCellClick: TNotifyEvent;
    VertScrollBar, HorzScrollBar: TScrollBar;
    HorzScrollPos, VertScrollPos: LongInt;
    LeftCol, TopRow: LongInt;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure Scroll(ScrollBar: TControl; Code: TScrollCode; var Position: LongInt); override;
    procedure ScanEvent(var KeyCode: TKeyCode; RepeatCount: LongInt); override;
    procedure MouseDown(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseUp(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseMove(Shift: TShiftState; X, Y: LongInt); override;
    procedure MouseClick(Button: TMouseButton; Shift: TShiftState; X, Y: LongInt); override;
    procedure Resize; override;
    procedure SetFocus; override;
    procedure KillFocus; override;
    procedure Show; override;
    procedure Redraw(const Rect: TRect); override;
    procedure ClearSelection; virtual;
    function SelectCell(Col, Row: LongInt): Boolean; virtual;
    procedure SetGridSize(Cols, Rows: LongInt); virtual;
    procedure UpdateScrollPosition(ScrollBar: TControl; Position: LongInt); virtual;
    procedure DrawCell(Col, Row: LongInt; const Rect: TRect; State: LongWord); virtual;
    procedure GetCellColors(Col, Row: LongInt; State: LongWord; var PenColor, BackColor: TColor); virtual;

    procedure Changed;
    function ColVisible(Col: LongInt): Boolean;
    function RowVisible(Row: LongInt): Boolean;
    function ColumnLeft(Col: LongInt): LongInt;
    function RowTop(Row: LongInt): LongInt;
    function GetCellRect(Col, Row: LongInt): TRect;
    procedure InvalidateCell(Col, Row: LongInt);
    function TotalWidth: LongInt;
    function TotalHeight: LongInt;
    function VisibleWidth: LongInt;
    function VisibleHeight: LongInt;
    function VisibleRowCount: LongInt;
    function VisibleColCount: LongInt;
    procedure VScrollTo(Target: LongInt);
    procedure HScrollTo(Target: LongInt);
    procedure UpdateScrollBars;
    function BarShows(Bar: TScrollBar): Boolean;
    procedure HitTest(X, Y: LongInt; var Col, Row, Kind: LongInt);
    procedure DrawTrackingLine;
    function CellState(Col, Row: LongInt): LongWord;
    function GetColWidth(Index: LongInt): LongInt;
    procedure SetColWidth(Index, Value: LongInt);
    function GetRowHeight(Index: LongInt): LongInt;
    procedure SetRowHeight(Index, Value: LongInt);
    procedure SetDefaultColWidth(Value: LongInt);
    procedure SetDefaultRowHeight(Value: LongInt);
    procedure SetFixedCols(Value: LongInt);
    procedure SetFixedRows(Value: LongInt);
    procedure SetColCount(Value: LongInt);
    procedure SetRowCount(Value: LongInt);
    procedure SetGridOptions(Value: LongWord);
    procedure SetScrollBars(Value: LongInt);
    procedure SetSelectedCol(Value: LongInt);
    procedure SetSelectedRow(Value: LongInt);
    procedure SetFixedColor(Value: TColor);
    procedure SetCellColor(Value: TColor);
    property ColWidth[Index: LongInt]: LongInt read GetColWidth write SetColWidth;
    property RowHeight[Index: LongInt]: LongInt read GetRowHeight write SetRowHeight;
    property DefaultColWidth: LongInt read FDefaultColWidth write SetDefaultColWidth;
    property DefaultRowHeight: LongInt read FDefaultRowHeight write SetDefaultRowHeight;
    property FixedCols: LongInt read FFixedCols write SetFixedCols;
    property FixedRows: LongInt read FFixedRows write SetFixedRows;
    property ColCount: LongInt read FColCount write SetColCount;
    property RowCount: LongInt read FRowCount write SetRowCount;
    property GridOptions: LongWord read FGridOptions write SetGridOptions;
    property ScrollBars: LongInt read FScrollBars write SetScrollBars;
    property SelectedCol: LongInt read FSelectedCol write SetSelectedCol;
    property SelectedRow: LongInt read FSelectedRow write SetSelectedRow;
    property FixedColor: TColor read FFixedColor write SetFixedColor;
    property CellColor: TColor read FCellColor write SetCellColor;
    property OnSelectCell: TSelectCellEvent read FOnSelectCell write FOnSelectCell;
    property OnCellClick: TNotifyEvent read FOnCellClick write FOnCellClick;
  end;

implementation

{$I GridsCells.inc}
{$I GridsDraw.inc}

end.
