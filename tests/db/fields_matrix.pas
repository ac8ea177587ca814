{ EXPECT
  os2only: the class library and its database layer are built for OS/2 only
  database: fields_matrix.sql
  output: 3 rows of 13 columns, key id
  output: 0 id TIntegerField 3 4: S=1 I=1 F=1.000000 B=TRUE D=db-error
  output: 0 s TStringField 1 3: S=42 I=42 F=42.000000 B=FALSE D=convert-error
  output: 0 sm TSmallintField 2 2: S=12 I=12 F=12.000000 B=TRUE D=db-error
  output: 0 i TIntegerField 3 4: S=65536 I=65536 F=65536.000000 B=TRUE D=db-error
  output: 0 f TFloatField 6 8: S= 1.50000000000000E+0000 I=2 F=1.500000 B=db-error D=db-error
  output: 0 r TFloatField 6 4: S= 2.50000000000000E-0001 I=0 F=0.250000 B=db-error D=db-error
  output: 0 n TFloatField 7 5: S=1.50 I=db-error F=1.500000 B=db-error D=db-error
  output: 0 d TDateField 9 6: S=05/03/1997 I=db-error F=729147.000000 B=db-error D=05/03/1997 12:00:00 am
  output: 0 t TTimeField 10 6: S=2:05:09 pm I=db-error F=0.586910 B=db-error D=12/31/0000 2:05:09 pm
  output: 0 ts TDateTimeField 11 12: S=05/03/1997 2:30:15 pm I=db-error F=729147.604340 B=db-error D=05/03/1997 2:30:15 pm
  output: 0 m TMemoField 16 5: S=[Memo] I=db-error F=db-error B=db-error D=db-error
  output: 0 b TBlobField 15 2: S=[Blob] I=db-error F=db-error B=db-error D=db-error
  output: 0 big TFloatField 7 11: S=9000000000 I=db-error F=9000000000.000000 B=db-error D=db-error
  output: 1 id TIntegerField 3 4: S=2 I=2 F=2.000000 B=TRUE D=db-error
  output: 1 s TStringField 1 4: S=yes I=convert-error F=convert-error B=TRUE D=convert-error
  output: 1 sm TSmallintField 2 2: S=-3 I=-3 F=-3.000000 B=TRUE D=db-error
  output: 1 i TIntegerField 3 4: S=0 I=0 F=0.000000 B=FALSE D=db-error
  output: 1 f TFloatField 6 8: S=-2.50000000000000E+0000 I=-3 F=-2.500000 B=db-error D=db-error
  output: 1 r TFloatField 6 4: S= 2.00000000000000E+0000 I=2 F=2.000000 B=db-error D=db-error
  output: 1 n TFloatField 7 5: S=7.00 I=db-error F=7.000000 B=db-error D=db-error
  output: 1 d TDateField 9 6: S=02/28/1900 I=db-error F=693654.000000 B=db-error D=02/28/1900 12:00:00 am
  output: 1 t TTimeField 10 6: S=12:00:00 am I=db-error F=0.000000 B=db-error D=12/31/0000 12:00:00 am
  output: 1 ts TDateTimeField 11 12: S=02/29/2000 11:59:59 pm I=db-error F=730179.999988 B=db-error D=02/29/2000 11:59:59 pm
  output: 1 m TMemoField 16 1: S=[Memo] I=db-error F=db-error B=db-error D=db-error
  output: 1 b TBlobField 15 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 1 big TFloatField 7 3: S=-1 I=-1 F=-1.000000 B=db-error D=db-error
  output: 2 id TIntegerField 3 4: S=3 I=3 F=3.000000 B=TRUE D=db-error
  output: 2 s TStringField 1 0: S=NULL I=convert-error F=convert-error B=FALSE D=convert-error
  output: 2 sm TSmallintField 2 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 i TIntegerField 3 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 f TFloatField 6 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 r TFloatField 6 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 n TFloatField 7 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 d TDateField 9 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 t TTimeField 10 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 ts TDateTimeField 11 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 m TMemoField 16 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 b TBlobField 15 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: 2 big TFloatField 7 0: S=NULL I=db-error F=db-error B=db-error D=db-error
  output: s AsI: 17
  output: s AsB: True
  output: s AsF: 2.5
  output: s AsD: db-error, keeps 2.5
  output: sm AsI: 4464
  output: sm AsS: -7
  output: sm AsS: db-error, keeps -7
  output: sm AsB: 1
  output: sm AsF: 4464
  output: i AsS: 123
  output: i AsS: db-error, keeps 123
  output: i AsF: 3
  output: f AsS:  1.25000000000000E-0001
  output: f AsS: db-error, keeps  1.25000000000000E-0001
  output: f AsI:  3.00000000000000E+0000
  output: r AsF:  5.00000000000000E-0001
  output: n AsF:  3.25000000000000E+0000
  output: n AsI: 12
  output: d AsD: 02/29/2000
  output: d AsS: 12/31/1999
  output: d AsS: 12/31/1999
  output: t AsD: ESQLError, keeps 2:05:09 pm
  output: ts AsD: ESQLError, keeps 05/03/1997 2:30:15 pm
  output: m AsS: db-error, keeps [Memo]
  output: b AsS: db-error, keeps [Blob]
  dbquery: SELECT s, sm, i, f, r, n, d, t, ts, m FROM matrix WHERE id = 1
  dbrow: 2.5|4464|3|3|0.5|12.00|1999-12-31|14:05:09|1997-05-03 14:30:15|memo
}
{ The conversion matrix against the server: every conversion of the field
  of each column kind the dataset reads, for a row of values, a row of
  other values and a row of NULLs; then assignments of each kind written
  back to the first row (checked by psql), and those the field classes
  or the server refuse, which leave the field and the row as they were.
  The server reads no time in the literal form hours.minutes.seconds, so
  the time and date-and-time writes come back as SQL errors. }
program FieldsMatrix;

uses SysUtils, DBBase;

const
  Yes: array[Boolean] of string[5] = ('FALSE', 'TRUE');

var
  Connection: TSQLConnection;
  Data: TDataSet;

function Refusal(E: Exception): String;
begin
  if E is EDataBaseError then Result := 'db-error'
  else if E is EConvertError then Result := 'convert-error'
  else Result := E.ClassName;
end;

function AsText(F: TField): String;
begin
  try
    Result := F.AsString;
  except
    on E: Exception do Result := Refusal(E);
  end;
end;

function AsIntegerText(F: TField): String;
begin
  try
    Result := IntToDecStr(F.AsInteger);
  except
    on E: Exception do Result := Refusal(E);
  end;
end;

function AsFloatText(F: TField): String;
var
  S: String;
begin
  try
    Str(F.AsFloat:0:6, S);
    Result := S;
  except
    on E: Exception do Result := Refusal(E);
  end;
end;

function AsBooleanText(F: TField): String;
begin
  try
    Result := Yes[F.AsBoolean];
  except
    on E: Exception do Result := Refusal(E);
  end;
end;

function AsDateTimeText(F: TField): String;
begin
  try
    Result := DateTimeToStr(F.AsDateTime);
  except
    on E: Exception do Result := Refusal(E);
  end;
end;

procedure ShowField(F: TField);
begin
  WriteLn(F.FROWINDEX, ' ', F.FieldName, ' ', F.ClassName, ' ', F.FDATATYPE, ' ', F.FVALUELEN, ': S=', AsText(F),
    ' I=', AsIntegerText(F), ' F=', AsFloatText(F), ' B=', AsBooleanText(F), ' D=', AsDateTimeText(F));
end;

procedure ShowTable;
var
  R, C: LongInt;
begin
  WriteLn(Data.RowCount, ' rows of ', Data.FieldCount, ' columns, key ', Data.KeyColumns.Get(0));
  for R := 0 to Data.RowCount - 1 do
    for C := 0 to Data.FieldCount - 1 do ShowField(Data.Fields(R, C));
end;

{ The assignments to the first row, each by name and kind. }
procedure Assign(const Column, Kind, Text: String; Number: Extended);
var
  F: TField;
begin
  F := Data.FieldByName(0, Column);
  try
    if Kind = 'S' then F.AsString := Text
    else if Kind = 'I' then F.AsInteger := Round(Number)
    else if Kind = 'F' then F.AsFloat := Number
    else if Kind = 'B' then F.AsBoolean := Number <> 0
    else F.AsDateTime := Number;
    WriteLn(Column, ' As', Kind, ': ', AsText(F));
  except
    on E: Exception do WriteLn(Column, ' As', Kind, ': ', Refusal(E), ', keeps ', AsText(F));
  end;
end;

procedure WriteBack;
begin
  Assign('s', 'I', '', 17);
  Assign('s', 'B', '', 1);
  Assign('s', 'F', '', 2.5);
  Assign('s', 'D', '', 0);
  Assign('sm', 'I', '', 70000);
  Assign('sm', 'S', '-7', 0);
  Assign('sm', 'S', '40000', 0);
  Assign('sm', 'B', '', 1);
  Assign('sm', 'F', '', 4464.4);
  Assign('i', 'S', '123', 0);
  Assign('i', 'S', 'abc', 0);
  Assign('i', 'F', '', 2.5);
  Assign('f', 'S', '0.125', 0);
  Assign('f', 'S', 'x', 0);
  Assign('f', 'I', '', 3);
  Assign('r', 'F', '', 0.5);
  Assign('n', 'F', '', 3.25);
  Assign('n', 'I', '', 12);
  Assign('d', 'D', '', EncodeDate(2000, 2, 29));
  Assign('d', 'S', '12/31/1999', 0);
  Assign('d', 'S', 'no date', 0);
  Assign('t', 'D', '', EncodeTime(1, 2, 3, 0));
  Assign('ts', 'D', '', EncodeDate(2000, 2, 29) + EncodeTime(1, 2, 3, 0));
  Assign('m', 'S', 'text', 0);
  Assign('b', 'S', 'bytes', 0);
end;

begin
  try
    Connection := TSQLConnection.Create('ODBC', 'TVTEST', '', '');
    Data := TDataSet.Create(Connection);
    Data.Open('matrix');
    ShowTable;
    WriteBack;
    Data.Free;
    Connection.Free;
  except
    on E: Exception do begin
      WriteLn('failed: ', E.ClassName, ': ', E.GetMessage);
      Halt(1);
    end;
  end;
end.
