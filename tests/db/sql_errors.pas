{ EXPECT
  os2only: the class library and its database layer are built for OS/2 only
  database: sql_errors.sql
  output: unknown data source: ESQLError
  output: Error connecting to database:
  output: SQLSTATE: IM002
  output: Native error code: 0
  output: [unixODBC][Driver Manager]Data source name not found and no default driver specified
  output: missing table: ESQLError
  output: Error executing SELECT SQL statement:
  output: SQLSTATE: 42P01
  output: Native error code: 1
  output: ERROR: relation "no_such_table" does not exist;
  output: Error while executing the query
  output: value too long: ESQLError
  output: Error executing SQL UPDATE statement:
  output: SQLSTATE: 22001
  output: Native error code: 1
  output: ERROR: value too long for type character varying(5);
  output: Error while executing the query
  output: keeps: abc
  output: bad statement: ESQLError
  output: statement:
  output: SQLSTATE: 42601
  output: Native error code: 1
  output: ERROR: syntax error at or near "SELEC";
  output: Error while executing the query
  output: statement with a zero: ESQLError
  output: statement: the statement holds a zero character and was not sent
  output: no error: []
  dbquery: SELECT id, name FROM short_names
  dbrow: 1|abc
}
{ The SQL error text of failing calls, as the driver reports it: an
  unknown data source, a SELECT of a missing table, an UPDATE the server
  refuses (the field keeps its value, the row is unchanged), a statement
  with a syntax error, one that holds a zero character (refused before
  it is sent), and a statement without diagnostics. }
program SqlErrors;

uses SysUtils, SqlCli, DBBase;

var
  Connection: TSQLConnection;
  Data: TDataSet;

procedure Show(const What: String; E: Exception);
begin
  WriteLn(What, E.ClassName);
  WriteLn(E.GetMessage);
end;

procedure ConnectionCases;
var
  Other: TSQLConnection;
begin
  try
    Other := TSQLConnection.Create('ODBC', 'NOSUCHSOURCE', '', '');
    Other.Free;
  except
    on E: ESQLError do Show('unknown data source: ', E);
  end;
end;

procedure DataSetCases;
var
  F: TField;
begin
  Data := TDataSet.Create(Connection);
  try
    Data.Open('no_such_table');
  except
    on E: ESQLError do Show('missing table: ', E);
  end;
  Data.Open('short_names');
  F := Data.FieldByName(0, 'name');
  try
    F.AsString := 'far too long';
  except
    on E: ESQLError do Show('value too long: ', E);
  end;
  WriteLn('keeps: ', F.AsString);
  Data.Free;
end;

procedure StatementCases;
var
  S: LongWord;
  Text: AnsiString;
begin
  S := Connection.NewStatement;
  try
    Connection.Execute(S, 'SELEC 1', 'statement:');
  except
    on E: ESQLError do Show('bad statement: ', E);
  end;
  Text := 'SELECT 1' + #0 + '; DROP TABLE short_names';
  try
    Connection.Execute(S, Text, 'statement:');
  except
    on E: ESQLError do Show('statement with a zero: ', E);
  end;
  Connection.Execute(S, 'SELECT 1', 'statement:');
  WriteLn('no error: [', Connection.ErrorText(S), ']');
  Connection.DropStatement(S);
end;

begin
  try
    ConnectionCases;
    Connection := TSQLConnection.Create('ODBC', 'TVTEST', '', '');
    DataSetCases;
    StatementCases;
    Connection.Free;
  except
    on E: Exception do begin
      WriteLn('failed: ', E.ClassName, ': ', E.GetMessage);
      Halt(1);
    end;
  end;
end.
