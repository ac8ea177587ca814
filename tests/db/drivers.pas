{ EXPECT
  os2only: the class library is built for OS/2 only
  output: 3 drivers
  output: 0 [DB2/2 2.1] [DB2CLI]
  output: 1 [Sybase SQL Anywhere 5.0] [WOD502]
  output: 2 [ODBC] [ODBC]
  output: 3 [] []
  output: -1 [] []
  output: after odbc again: 3 [ODBC] [ODBC]
  output: with a directory: 4 [Local] [C:\SQLLIB\DLL\DB2CLI]
  output: bound through its path: TRUE
  output: ESQLError: Error loading database DLL: NOSUCHDB
  output: no record: []
  output: two records:
  output: 
  output: SQLSTATE: 01000
  output: Native error code: 7
  output: first messageSQLSTATE: 42000
  output: Native error code: -12
  output: second message
  output: handles given on: 11 22 33, message buffer 255
  output: endless records: 255
}
{ The driver table (built-in entries, an alias registered again in other
  letters, a library with a directory), a driver library bound through a
  path, and the diagnostic text of drivers that report no, two and
  endless records. }
program Drivers;

uses SysUtils, SqlCli, DBBase;

const
  Yes: array[Boolean] of string[5] = ('FALSE', 'TRUE');

var
  Calls, Mode, Size: LongInt;
  Seen: array[1..3] of LongWord;

procedure Give(P: PChar; const S: String);
begin
  Move(S[1], P^, Length(S));
  P[Length(S)] := #0;
end;

{ The driver's SQLError in three kinds: no record, two records, records
  without end (Mode 0, 1, 2). }
function FakeError(Env, Dbc, Stmt: LongWord; State: PChar; var NativeError: LongInt; Message: PChar;
  MessageSize: LongInt; var MessageLength: SmallInt): SmallInt; APIENTRY;
begin
  Inc(Calls);
  Seen[1] := Env;
  Seen[2] := Dbc;
  Seen[3] := Stmt;
  Size := MessageSize;
  Result := SQL_SUCCESS;
  if (Mode = 0) or ((Mode = 1) and (Calls > 2)) then Result := SQL_NO_DATA_FOUND
  else if (Mode = 1) and (Calls = 1) then begin
    Give(State, '01000');
    NativeError := 7;
    Give(Message, 'first message');
  end else if Mode = 1 then begin
    Give(State, '42000');
    NativeError := -12;
    Give(Message, 'second message');
  end else begin
    Give(State, 'HY000');
    NativeError := 1;
    Give(Message, 'again');
  end;
  MessageLength := StrLen(Message);
end;

procedure ShowDriver(Index: LongInt);
var
  Alias, Dll: String;
begin
  GetDriver(Index, Alias, Dll);
  WriteLn(Index, ' [', Alias, '] [', Dll, ']');
end;

procedure TableCases;
var
  I: LongInt;
  Alias, Dll: String;
begin
  WriteLn(DriverCount, ' drivers');
  for I := 0 to 3 do ShowDriver(I);
  ShowDriver(-1);
  RegisterDatabaseDriver('odbc', 'OTHER');
  GetDriver(2, Alias, Dll);
  WriteLn('after odbc again: ', DriverCount, ' [', Alias, '] [', Dll, ']');
  RegisterDatabaseDriver('Local', 'C:\SQLLIB\DLL\DB2CLI.DLL');
  GetDriver(3, Alias, Dll);
  WriteLn('with a directory: ', DriverCount, ' [', Alias, '] [', Dll, ']');
end;

procedure LoadCases;
var
  Alias, Dll: String;
  Driver: TCliDriver;
  Module: LongWord;
  Connection: TSQLConnection;
begin
  GetDriver(3, Alias, Dll);
  WriteLn('bound through its path: ', Yes[BindCliDriver(Dll, Driver, Module)]);
  ReleaseCliDriver(Driver, Module);
  try
    Connection := TSQLConnection.Create('NOSUCHDB', 'TVTEST', '', '');
    Connection.Free;
  except
    on E: ESQLError do WriteLn(E.ClassName, ': ', E.GetMessage);
  end;
end;

procedure TextCases;
var
  Driver: TCliDriver;
begin
  FillChar(Driver, SizeOf(Driver), 0);
  Driver.SQLError := FakeError;
  Mode := 0;
  WriteLn('no record: [', GetSQLErrorText(@Driver, 1, 2, 3), ']');
  Mode := 1;
  Calls := 0;
  WriteLn('two records:');
  WriteLn(GetSQLErrorText(@Driver, 11, 22, 33));
  WriteLn('handles given on: ', Seen[1], ' ', Seen[2], ' ', Seen[3], ', message buffer ', Size);
  Mode := 2;
  WriteLn('endless records: ', Length(GetSQLErrorText(@Driver, 0, 0, 0)));
end;

begin
  TableCases;
  LoadCases;
  TextCases;
end.
