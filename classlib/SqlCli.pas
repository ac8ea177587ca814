{ Unit SqlCli: the database call-level interface (the X/Open SQL CLI as
  ODBC and DB2 CLI publish it) as the class library calls it: the table
  of driver libraries it knows, the record of a driver's entry points,
  the binding of a driver library, and the text of a driver's
  diagnostic records.

  A driver library is loaded by its name (DosLoadModule) and its entries
  are found by name (DosQueryProcAddr); each entry uses the system
  calling convention.  Scalar arguments are passed as 32-bit values, the
  width every argument has on the stack; the results are the interface's
  16-bit codes.

  What this unit decides itself:
  - A driver library registered with a directory keeps its whole path
    (directory and name, without the extension), so a library outside
    the library path is loaded from where it was named.
  - GetSQLErrorText also takes a record the driver reports with
    SQL_SUCCESS_WITH_INFO (its message cut to the buffer), and stops
    once its text is full, so a driver that never runs out of records
    cannot keep it looping. }
unit SqlCli;

interface

const
  SQL_SUCCESS = 0;
  SQL_SUCCESS_WITH_INFO = 1;
  SQL_NO_DATA_FOUND = 100;
  SQL_ERROR = -1;
  SQL_INVALID_HANDLE = -2;
  SQL_NTS = -3;
  SQL_NULL_DATA = -1;
  SQL_NO_TOTAL = -4;

  { SQLFreeStmt options. }
  SQL_CLOSE = 0;
  SQL_DROP = 1;

  { Column types (SQLDescribeCol). }
  SQL_CHAR = 1;
  SQL_NUMERIC = 2;
  SQL_DECIMAL = 3;
  SQL_INTEGER = 4;
  SQL_SMALLINT = 5;
  SQL_FLOAT = 6;
  SQL_REAL = 7;
  SQL_DOUBLE = 8;
  SQL_DATE = 9;
  SQL_TIME = 10;
  SQL_TIMESTAMP = 11;
  SQL_VARCHAR = 12;
  SQL_TYPE_DATE = 91;
  SQL_TYPE_TIME = 92;
  SQL_TYPE_TIMESTAMP = 93;
  SQL_LONGVARCHAR = -1;
  SQL_BINARY = -2;
  SQL_VARBINARY = -3;
  SQL_LONGVARBINARY = -4;
  SQL_BIGINT = -5;
  SQL_TINYINT = -6;
  SQL_BIT = -7;
  SQL_WCHAR = -8;
  SQL_WVARCHAR = -9;
  SQL_WLONGVARCHAR = -10;

  { Program buffer types (SQLGetData). }
  SQL_C_CHAR = 1;
  SQL_C_FLOAT = 7;
  SQL_C_DOUBLE = 8;
  SQL_C_DATE = 9;
  SQL_C_TIME = 10;
  SQL_C_TIMESTAMP = 11;
  SQL_C_BINARY = -2;
  SQL_C_SSHORT = -15;
  SQL_C_SLONG = -16;

  { SQLSpecialColumns. }
  SQL_BEST_ROWID = 1;
  SQL_SCOPE_CURROW = 0;
  SQL_NULLABLE = 1;

  { The number of entry points of TCliDriver, and the place of SQLError
    among them. }
  CliEntryCount = 18;
  CliErrorEntry = 14;

type
  TSQLAllocEnv = function(var Env: LongWord): SmallInt; APIENTRY;
  TSQLAllocConnect = function(Env: LongWord; var Dbc: LongWord): SmallInt; APIENTRY;
  TSQLConnect = function(Dbc: LongWord; DataSource: PChar; DataSourceLength: LongInt; User: PChar;
    UserLength: LongInt; Password: PChar; PasswordLength: LongInt): SmallInt; APIENTRY;
  TSQLDisconnect = function(Dbc: LongWord): SmallInt; APIENTRY;
  TSQLFreeConnect = function(Dbc: LongWord): SmallInt; APIENTRY;
  TSQLFreeEnv = function(Env: LongWord): SmallInt; APIENTRY;
  TSQLAllocStmt = function(Dbc: LongWord; var Stmt: LongWord): SmallInt; APIENTRY;
  TSQLFreeStmt = function(Stmt: LongWord; Option: LongInt): SmallInt; APIENTRY;
  TSQLExecDirect = function(Stmt: LongWord; Text: PChar; TextLength: LongInt): SmallInt; APIENTRY;
  TSQLNumResultCols = function(Stmt: LongWord; var Count: SmallInt): SmallInt; APIENTRY;
  TSQLDescribeCol = function(Stmt: LongWord; Column: LongInt; Name: PChar; NameSize: LongInt;
    var NameLength: SmallInt; var SqlType: SmallInt; var ColumnSize: LongWord; var Decimals: SmallInt;
    var Nullable: SmallInt): SmallInt; APIENTRY;
  TSQLFetch = function(Stmt: LongWord): SmallInt; APIENTRY;
  TSQLGetData = function(Stmt: LongWord; Column: LongInt; CType: LongInt; Buffer: Pointer; BufferSize: LongInt;
    var Indicator: LongInt): SmallInt; APIENTRY;
  TSQLGetCursorName = function(Stmt: LongWord; Buffer: PChar; BufferSize: LongInt;
    var NameLength: SmallInt): SmallInt; APIENTRY;
  TSQLError = function(Env, Dbc, Stmt: LongWord; State: PChar; var NativeError: LongInt; Message: PChar;
    MessageSize: LongInt; var MessageLength: SmallInt): SmallInt; APIENTRY;
  TSQLRowCount = function(Stmt: LongWord; var Count: LongInt): SmallInt; APIENTRY;
  TSQLPrimaryKeys = function(Stmt: LongWord; Catalog: PChar; CatalogLength: LongInt; Schema: PChar;
    SchemaLength: LongInt; Table: PChar; TableLength: LongInt): SmallInt; APIENTRY;
  TSQLSpecialColumns = function(Stmt: LongWord; IdentifierType: LongInt; Catalog: PChar; CatalogLength: LongInt;
    Schema: PChar; SchemaLength: LongInt; Table: PChar; TableLength: LongInt; Scope: LongInt;
    Nullable: LongInt): SmallInt; APIENTRY;

  { A driver library's entry points, bound by BindCliDriver in the order of
    CliEntryNames. }
  PCliDriver = ^TCliDriver;
  TCliDriver = record
    case LongInt of
      0: (Entries: array[0..CliEntryCount - 1] of Pointer);
      1: (SQLAllocEnv: TSQLAllocEnv;
          SQLAllocConnect: TSQLAllocConnect;
          SQLConnect: TSQLConnect;
          SQLDisconnect: TSQLDisconnect;
          SQLFreeConnect: TSQLFreeConnect;
          SQLFreeEnv: TSQLFreeEnv;
          SQLAllocStmt: TSQLAllocStmt;
          SQLFreeStmt: TSQLFreeStmt;
          SQLExecDirect: TSQLExecDirect;
          SQLNumResultCols: TSQLNumResultCols;
          SQLDescribeCol: TSQLDescribeCol;
          SQLFetch: TSQLFetch;
          SQLGetData: TSQLGetData;
          SQLGetCursorName: TSQLGetCursorName;
          SQLError: TSQLError;
          SQLRowCount: TSQLRowCount;
          SQLPrimaryKeys: TSQLPrimaryKeys;
          SQLSpecialColumns: TSQLSpecialColumns);
  end;

{ The driver table. }
procedure RegisterDatabaseDriver(const Alias, DriverDll: String);
function DriverCount: LongInt;
procedure GetDriver(Index: LongInt; var Alias, DriverDll: String);

{ The diagnostic records of a call, each as its state, native code and
  message; empty when the driver has none. }
function GetSQLErrorText(Driver: PCliDriver; EnvironmentHandle, ConnectionHandle,
  StatementHandle: LongWord): String;

{ Loads a driver library and binds its entries; False (and nothing kept
  loaded) when the library or an entry is missing. }
function BindCliDriver(const DriverDll: String; var Driver: TCliDriver; var Module: LongWord): Boolean;
procedure ReleaseCliDriver(var Driver: TCliDriver; var Module: LongWord);

{ True for the codes of a call that succeeded. }
function SQLSucceeded(Code: SmallInt): Boolean;

implementation

uses DosStyleUnit, Classes;

type
  PDriverEntry = ^TDriverEntry;
  TDriverEntry = record
    DriverDll: String;
    Alias: String;
  end;

const
  CliEntryNames: array[0..CliEntryCount - 1] of string[20] = (
    'SQLAllocEnv', 'SQLAllocConnect', 'SQLConnect', 'SQLDisconnect', 'SQLFreeConnect', 'SQLFreeEnv',
    'SQLAllocStmt', 'SQLFreeStmt', 'SQLExecDirect', 'SQLNumResultCols', 'SQLDescribeCol', 'SQLFetch',
    'SQLGetData', 'SQLGetCursorName', 'SQLError', 'SQLRowCount', 'SQLPrimaryKeys', 'SQLSpecialColumns');

var
  DriverList: TList;

function DosLoadModule(FailName: PChar; FailLength: LongWord; Name: PChar; var Module: LongWord): LongWord;
  APIENTRY; external 'DOSCALLS' index 318;
function DosQueryProcAddr(Module, Ordinal: LongWord; Name: PChar; var Address: Pointer): LongWord;
  APIENTRY; external 'DOSCALLS' index 321;
function DosFreeModule(Module: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 322;

function UpperText(const S: String): String;
var
  I: LongInt;
begin
  Result := S;
  for I := 1 to Length(Result) do Result[I] := UpCase(Result[I]);
end;

procedure RegisterDatabaseDriver(const Alias, DriverDll: String);
var
  Dir, Name, Ext, Key: String;
  I: LongInt;
  Entry: PDriverEntry;
begin
  SplitFileName(DriverDll, Dir, Name, Ext);
  Key := UpperText(Alias);
  for I := 0 to DriverList.Count - 1 do
    if UpperText(PDriverEntry(DriverList.Get(I))^.Alias) = Key then Exit;
  New(Entry);
  Entry^.Alias := Alias;
  Entry^.DriverDll := Dir + Name;
  DriverList.Add(Entry);
end;

function DriverCount: LongInt;
begin
  Result := DriverList.Count;
end;

procedure GetDriver(Index: LongInt; var Alias, DriverDll: String);
begin
  Alias := '';
  DriverDll := '';
  if (Index < 0) or (Index >= DriverList.Count) then Exit;
  Alias := PDriverEntry(DriverList.Get(Index))^.Alias;
  DriverDll := PDriverEntry(DriverList.Get(Index))^.DriverDll;
end;

function SQLSucceeded(Code: SmallInt): Boolean;
begin
  Result := (Code = SQL_SUCCESS) or (Code = SQL_SUCCESS_WITH_INFO);
end;

{ One record's text: "SQLSTATE: ", the state, CR LF, "Native error code: ",
  the code, CR LF, the message. }
function RecordText(const State, Message: String; Native: LongInt): String;
var
  Code: String;
begin
  Str(Native, Code);
  Result := 'SQLSTATE: ' + State + #13#10 + 'Native error code: ' + Code + #13#10 + Message;
end;

function GetSQLErrorText(Driver: PCliDriver; EnvironmentHandle, ConnectionHandle,
  StatementHandle: LongWord): String;
var
  State: CString[5];
  Message: CString[255];
  Native: LongInt;
  Length16: SmallInt;
  Code: SmallInt;
begin
  Result := '';
  if (Driver = nil) or (Driver^.Entries[CliErrorEntry] = nil) then Exit;
  FillChar(State, SizeOf(State), 0);
  FillChar(Message, SizeOf(Message), 0);
  Code := Driver^.SQLError(EnvironmentHandle, ConnectionHandle, StatementHandle, @State, Native, @Message, 255,
    Length16);
  if not SQLSucceeded(Code) then Exit;
  Result := #13#10;
  while SQLSucceeded(Code) and (Length(Result) < 255) do begin
    State[5] := #0;
    Message[255] := #0;
    Result := Result + RecordText(State, Message, Native);
    FillChar(State, SizeOf(State), 0);
    FillChar(Message, SizeOf(Message), 0);
    Code := Driver^.SQLError(EnvironmentHandle, ConnectionHandle, StatementHandle, @State, Native, @Message, 255,
      Length16);
  end;
end;

function BindCliDriver(const DriverDll: String; var Driver: TCliDriver; var Module: LongWord): Boolean;
var
  Fail: CString[259];
  Name: CString[255];
  Entry: CString[31];
  I: LongInt;
begin
  FillChar(Driver, SizeOf(Driver), 0);
  Module := 0;
  Result := False;
  Name := DriverDll;
  if DosLoadModule(@Fail, SizeOf(Fail), @Name, Module) <> 0 then begin
    Module := 0;
    Exit;
  end;
  for I := 0 to CliEntryCount - 1 do begin
    Entry := CliEntryNames[I];
    if DosQueryProcAddr(Module, 0, @Entry, Driver.Entries[I]) <> 0 then begin
      ReleaseCliDriver(Driver, Module);
      Exit;
    end;
  end;
  Result := True;
end;

procedure ReleaseCliDriver(var Driver: TCliDriver; var Module: LongWord);
begin
  if Module <> 0 then DosFreeModule(Module);
  Module := 0;
  FillChar(Driver, SizeOf(Driver), 0);
end;

initialization
  DriverList := TList.Create;
  RegisterDatabaseDriver('DB2/2 2.1', 'DB2CLI');
  RegisterDatabaseDriver('Sybase SQL Anywhere 5.0', 'WOD502');
  RegisterDatabaseDriver('ODBC', 'ODBC');
end.
