{ Unit DBBase: the data fields through which a program reads and writes
  one column value of a row of a database table, the connection to a
  database through a driver library of the call-level interface (unit
  SqlCli), and a dataset that reads a table's rows into fields and writes
  an assigned value back to its row.

  A field keeps its value as the bytes the call-level interface gives
  for its column type (DBBaseFields.inc); an assignment hands the new
  value to the field's dataset, which writes it to the database and puts
  the old value back when the write fails (DBBaseData.inc).

  The write-back is a positioned update: a cursor is opened on the
  field's row, the driver names the cursor, and an UPDATE ... WHERE
  CURRENT OF that cursor changes the column.  The row is selected by the
  table's key (its primary key, else the driver's row identity), never by
  its place in a result; a table without a usable key is read but not
  written.  Every statement is built as an AnsiString, so no statement is
  cut; table, column and cursor names go out as quoted identifiers and
  values as literals of their type (FieldToSQLLiteral), so no value or
  name can change a statement's meaning.  Names are used exactly as the
  database stores them.

  What this unit decides itself:
  - The SELECT that opens the cursor carries no FOR UPDATE (a driver may
    make no cursor for it), and it restricts the result to the key of the
    field's row, so one fetch reaches the row.
  - A call that answers SQL_SUCCESS_WITH_INFO has succeeded (the write
    happened); only other codes are failures.  A fetch is a failure for
    every code but those two, and an UPDATE that changed no row is one.
  - An unquoted literal (integer, float and numeric-text fields) goes out
    unquoted only when it is a plain number; any other text goes out
    quoted, as text.  A statement that holds a zero character is refused
    before it is sent.
  - A text field's literal is built from all its bytes, not from AsString,
    so values beyond 255 characters are written whole.  AsString of a
    value of 256 bytes or more gives its first 255 characters.
  - TSmallintField.AsString := text that is no 16-bit integer raises the
    String conversion error, as TIntegerField does.
  - A float field stored by value whose value width is none of 4, 8 and
    10 raises the Float conversion error on assignment instead of storing
    nothing; a NULL float field (no width yet) takes an 8-byte value.
  - A field owns its name (FFIELDNAME), which its destructor releases.
  - Reading a value shorter than its type's layout raises the conversion
    error of the type asked for, as a NULL value does. }
unit DBBase;

interface

uses SysUtils, Classes, SqlCli;

const
  { Field-type codes of the columns a dataset reads. }
  ftUnknown = 0;
  ftString = 1;
  ftSmallint = 2;
  ftInteger = 3;
  ftWord = 4;
  ftBoolean = 5;
  ftFloat = 6;
  ftNumberText = 7;
  ftDate = 9;
  ftTime = 10;
  ftDateTime = 11;
  ftBlob = 15;
  ftMemo = 16;
  ftGraphic = 17;
  ftLastCode = 20;

type
  EDataBaseError = class(Exception);
  ESQLError = class(Exception);

  TDataSet = class;

  { One column value of one row.  FVALUE is nil for NULL. }
  TField = class(TObject)
    FFIELDNAME: PString;
    FVALUE: Pointer;
    FVALUELEN: LongWord;
    FDATATYPE: LongInt;
    FDATASET: TDataSet;
    FROWINDEX: LongInt;
    destructor Destroy; override;
    function GetAsString: String; virtual;
    procedure SetAsString(const Value: String); virtual;
    function GetAsBoolean: Boolean; virtual;
    procedure SetAsBoolean(Value: Boolean); virtual;
    function GetAsDateTime: TDateTime; virtual;
    procedure SetAsDateTime(Value: TDateTime); virtual;
    function GetAsFloat: Extended; virtual;
    procedure SetAsFloat(Value: Extended); virtual;
    function GetAsInteger: LongInt; virtual;
    procedure SetAsInteger(Value: LongInt); virtual;
    procedure AccessError(const TypeName: String); virtual;
    function GetFieldName: String;
    function GetIsNull: Boolean;
    { The store step of every assignment. }
    procedure StoreValue(const Buffer; Length: LongWord);
    procedure StoreText(const S: String);
    { The stored characters without their terminating zero. }
    function StoredText: String;
    function StoredAnsiText: AnsiString;
    function HasBytes(Count: LongWord): Boolean;
  published
    property FieldName: String read GetFieldName;
    property AsString: String read GetAsString write SetAsString;
    property AsBoolean: Boolean read GetAsBoolean write SetAsBoolean;
    property AsDateTime: TDateTime read GetAsDateTime write SetAsDateTime;
    property AsFloat: Extended read GetAsFloat write SetAsFloat;
    property AsInteger: LongInt read GetAsInteger write SetAsInteger;
  end;
  TFieldClass = class of TField;

  TStringField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsBoolean: Boolean; override;
    procedure SetAsBoolean(Value: Boolean); override;
    function GetAsDateTime: TDateTime; override;
    function GetAsFloat: Extended; override;
    procedure SetAsFloat(Value: Extended); override;
    function GetAsInteger: LongInt; override;
    procedure SetAsInteger(Value: LongInt); override;
  end;

  TSmallintField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsBoolean: Boolean; override;
    procedure SetAsBoolean(Value: Boolean); override;
    function GetAsFloat: Extended; override;
    procedure SetAsFloat(Value: Extended); override;
    function GetAsInteger: LongInt; override;
    procedure SetAsInteger(Value: LongInt); override;
    function GetAsSmallint: SmallInt; virtual;
    procedure SetAsSmallint(Value: SmallInt); virtual;
  published
    property AsSmallint: SmallInt read GetAsSmallint write SetAsSmallint;
  end;

  TIntegerField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsBoolean: Boolean; override;
    procedure SetAsBoolean(Value: Boolean); override;
    function GetAsFloat: Extended; override;
    procedure SetAsFloat(Value: Extended); override;
    function GetAsInteger: LongInt; override;
    procedure SetAsInteger(Value: LongInt); override;
  end;

  { Code 7 keeps the number as text; the other codes keep its value, 4, 8
    or 10 bytes wide. }
  TFloatField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsFloat: Extended; override;
    procedure SetAsFloat(Value: Extended); override;
    function GetAsInteger: LongInt; override;
    procedure SetAsInteger(Value: LongInt); override;
    function IsText: Boolean;
    procedure StoreReal(Value: Extended);
  end;

  TDateField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsDateTime: TDateTime; override;
    procedure SetAsDateTime(Value: TDateTime); override;
    function GetAsFloat: Extended; override;
  end;

  TTimeField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsDateTime: TDateTime; override;
    procedure SetAsDateTime(Value: TDateTime); override;
    function GetAsFloat: Extended; override;
  end;

  TDateTimeField = class(TField)
    function GetAsString: String; override;
    procedure SetAsString(const Value: String); override;
    function GetAsDateTime: TDateTime; override;
    procedure SetAsDateTime(Value: TDateTime); override;
    function GetAsFloat: Extended; override;
  end;

  TBlobField = class(TField)
    function GetAsString: String; override;
  end;

  TMemoField = class(TField)
    function GetAsString: String; override;
  end;

  TGraphicField = class(TBlobField)
    function GetAsString: String; override;
  end;

  { A connection through a driver library: its entries, environment and
    connection handles.  Every failure raises ESQLError with the driver's
    diagnostic text. }
  TSQLConnection = class(TObject)
    FDriver: TCliDriver;
    FModule: LongWord;
    FEnvironment: LongWord;
    FConnection: LongWord;
    FConnected: Boolean;
    constructor Create(const DriverDll, DataSource, User, Password: String);
    destructor Destroy; override;
    function Driver: PCliDriver;
    function ErrorText(Statement: LongWord): String;
    function NewStatement: LongWord;
    procedure DropStatement(Statement: LongWord);
    { Runs a statement; failure raises ESQLError with Failure followed by
      the diagnostic text. }
    procedure Execute(Statement: LongWord; const Text: AnsiString; const Failure: String);
    property EnvironmentHandle: LongWord read FEnvironment;
    property ConnectionHandle: LongWord read FConnection;
  end;

  { The rows of one table, each a list of fields in column order. }
  TDataSet = class(TObject)
    FActive: Boolean;
    FTableList: TStringList;
    FSuppressWrite: Boolean;
    FViewValid: Boolean;
    FTableName: String;
    FConnection: TSQLConnection;
    FColumns: TList;
    FKeyColumns: TStringList;
    FRows: TList;
    FPendingField: TField;
    FPendingValue: Pointer;
    FPendingLength: LongWord;
    constructor Create(Connection: TSQLConnection);
    destructor Destroy; override;
    { Reads every row of the table (ordered by its key) into fields. }
    procedure Open(const TableName: String);
    procedure Close;
    function RowCount: LongInt;
    function FieldCount: LongInt;
    function Fields(Row, Column: LongInt): TField;
    function FieldByName(Row: LongInt; const Name: String): TField;
    { The write-back. }
    procedure PostFieldValue(Field: TField; OldValue: Pointer; OldLength: LongWord);
    function UpdateFieldInDatabase(Field: TField): Boolean;
    function FieldToSQLLiteral(Field: TField): AnsiString;
    { The condition that selects a row by its key. }
    function RowCondition(Row: LongInt): AnsiString;
    function KeyLiteral(Field: TField): AnsiString;
    function ColumnIndex(const Name: String): LongInt;
    procedure ReadKeyColumns;
    procedure ReadKeyNames(Statement: LongWord; Column: LongInt);
    procedure DescribeColumns(Statement: LongWord);
    procedure ReadRows(Statement: LongWord);
    procedure ReadRow(Statement: LongWord);
    procedure ReadColumn(Statement: LongWord; Column: LongInt; Field: TField);
    procedure ReadPieces(Statement: LongWord; Column, CType: LongInt; Field: TField);
    procedure DropUnusableKey;
    property Active: Boolean read FActive;
    property TableList: TStringList read FTableList;
    property SuppressWrite: Boolean read FSuppressWrite write FSuppressWrite;
    property ViewValid: Boolean read FViewValid write FViewValid;
    property TableName: String read FTableName;
    property Connection: TSQLConnection read FConnection;
    property KeyColumns: TStringList read FKeyColumns;
  end;

var
  { The field class of each field-type code. }
  FieldClasses: array[0..ftLastCode] of TFieldClass;

{ Name as a quoted identifier, Text as a quoted literal (the quote
  character doubled inside). }
function QuoteIdentifier(const Name: String): AnsiString;
function QuoteLiteral(const Text: AnsiString): AnsiString;
{ True for an optionally signed decimal number with an optional fraction
  and exponent (blanks around it allowed). }
function IsPlainNumber(const Text: AnsiString): Boolean;

implementation

{$I DBBaseFields.inc}
{$I DBBaseData.inc}

initialization
  FieldClasses[0] := TBlobField;
  FieldClasses[1] := TStringField;
  FieldClasses[2] := TSmallintField;
  FieldClasses[3] := TIntegerField;
  FieldClasses[4] := TBlobField;
  FieldClasses[5] := TBlobField;
  FieldClasses[6] := TFloatField;
  FieldClasses[7] := TFloatField;
  FieldClasses[8] := TBlobField;
  FieldClasses[9] := TDateField;
  FieldClasses[10] := TTimeField;
  FieldClasses[11] := TDateTimeField;
  FieldClasses[12] := TBlobField;
  FieldClasses[13] := TBlobField;
  FieldClasses[14] := TBlobField;
  FieldClasses[15] := TBlobField;
  FieldClasses[16] := TMemoField;
  FieldClasses[17] := TGraphicField;
  FieldClasses[18] := TMemoField;
  FieldClasses[19] := TBlobField;
  FieldClasses[20] := TBlobField;
end.
