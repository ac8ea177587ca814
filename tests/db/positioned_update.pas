{ EXPECT
  os2only: the class library and its database layer are built for OS/2 only
  database: positioned_update.sql
  output: people: 4 rows, key id: 1 2 3 4
  output: row 1: O'Brien; DROP TABLE people; --
  output: row 2: a?b {fn now() c\d "e" %_
  output: note of 250: 250
  output: key moved: 10 moved
  output: suppressed: kept here
  output: view lost: dee
  output: row gone: ESQLError: Error fetching SQL statement: no row of people has the key of the field's row
  output: row gone keeps: O'Brien; DROP TABLE people; --
  output: nokey: 2 rows, 0 key columns
  output: nokey: ESQLError: Cannot update table nokey: it has no primary key or row identity
  output: nokey keeps: one
  dbquery: SELECT 'p', id, name, coalesce(length(note), 0) FROM people UNION ALL SELECT 'n', a, b, 0 FROM nokey ORDER BY 1 DESC, 2
  dbrow: p|3|a?b {fn now() c\d "e" %_|250
  dbrow: p|4|dee|0
  dbrow: p|10|moved|0
  dbrow: n|1|one|0
  dbrow: n|2|two|0
}
{ Positioned updates of chosen rows, each checked by psql: rows named by
  their key whatever their order in the table; values holding quotes,
  semicolons, question marks, escape braces and backslashes stored as they
  are; a statement far beyond 255 characters; a change of the key itself,
  after which the row is named by its new key; a suppressed write; a lost
  view; a row deleted behind the dataset's back; a table without a key,
  which is read but never written. }
program PositionedUpdate;

uses SysUtils, SqlCli, DBBase;

var
  Connection: TSQLConnection;
  People, NoKey: TDataSet;

procedure Put(Data: TDataSet; Row: LongInt; const Column, Value: String);
var
  F: TField;
begin
  F := Data.FieldByName(Row, Column);
  F.AsString := Value;
end;

function Get(Data: TDataSet; Row: LongInt; const Column: String): String;
var
  F: TField;
begin
  F := Data.FieldByName(Row, Column);
  Result := F.AsString;
end;

procedure Refused(const What: String; E: Exception);
begin
  WriteLn(What, E.ClassName, ': ', E.GetMessage);
end;

{ Another connection deletes a row the dataset holds. }
procedure DeleteBehind(Id: LongInt);
var
  Other: TSQLConnection;
  S: LongWord;
begin
  Other := TSQLConnection.Create('ODBC', 'TVTEST', '', '');
  S := Other.NewStatement;
  Other.Execute(S, 'DELETE FROM people WHERE id = ' + IntToDecStr(Id), 'delete:');
  Other.DropStatement(S);
  Other.Free;
end;

procedure KeyedRows;
var
  R: LongInt;
  Long: String;
begin
  People := TDataSet.Create(Connection);
  People.Open('people');
  Write('people: ', People.RowCount, ' rows, key ', People.KeyColumns.Get(0), ':');
  for R := 0 to People.RowCount - 1 do Write(' ', Get(People, R, 'id'));
  WriteLn;
  Put(People, 1, 'name', 'O''Brien; DROP TABLE people; --');
  WriteLn('row 1: ', Get(People, 1, 'name'));
  Put(People, 2, 'name', 'a?b {fn now() c\d "e" %_');
  WriteLn('row 2: ', Get(People, 2, 'name'));
  FillChar(Long[1], 250, 'n');
  Long[0] := Chr(250);
  Put(People, 2, 'note', Long);
  WriteLn('note of 250: ', Length(Get(People, 2, 'note')));
  Put(People, 0, 'id', '10');
  Put(People, 0, 'name', 'moved');
  WriteLn('key moved: ', Get(People, 0, 'id'), ' ', Get(People, 0, 'name'));
end;

procedure GuardedWrites;
begin
  People.SuppressWrite := True;
  Put(People, 3, 'name', 'kept here');
  WriteLn('suppressed: ', Get(People, 3, 'name'));
  People.SuppressWrite := False;
  Put(People, 3, 'name', 'dee');
  People.ViewValid := False;
  Put(People, 3, 'name', 'lost');
  WriteLn('view lost: ', Get(People, 3, 'name'));
  People.ViewValid := True;
  DeleteBehind(2);
  try
    Put(People, 1, 'name', 'gone');
  except
    on E: ESQLError do Refused('row gone: ', E);
  end;
  WriteLn('row gone keeps: ', Get(People, 1, 'name'));
end;

procedure UnkeyedRows;
begin
  NoKey := TDataSet.Create(Connection);
  NoKey.Open('nokey');
  WriteLn('nokey: ', NoKey.RowCount, ' rows, ', NoKey.KeyColumns.Count, ' key columns');
  try
    Put(NoKey, 0, 'b', 'changed');
  except
    on E: ESQLError do Refused('nokey: ', E);
  end;
  WriteLn('nokey keeps: ', Get(NoKey, 0, 'b'));
end;

begin
  try
    Connection := TSQLConnection.Create('ODBC', 'TVTEST', '', '');
    KeyedRows;
    GuardedWrites;
    UnkeyedRows;
    NoKey.Free;
    People.Free;
    Connection.Free;
  except
    on E: Exception do begin
      WriteLn('failed: ', E.ClassName, ': ', E.GetMessage);
      Halt(1);
    end;
  end;
end.
