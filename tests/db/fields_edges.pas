{ EXPECT
  os2only: the class library is built for OS/2 only
  output: text with zero: [abc] 4
  output: text without zero: [abcd]
  output: long text: 255 x
  output: NULL integer: NULL
  output: EDataBaseError: Invalid type conversion to Integer in field:amount
  output: 65536 as Boolean: TRUE
  output: integer from text: EDataBaseError: Invalid type conversion to String in field:amount
  output: 70000 as smallint: 4464
  output: smallint from text: EDataBaseError: Invalid type conversion to String in field:amount
  output: yes: TRUE  NULL string: FALSE
  output: text 1.5 as Integer: EDataBaseError: Invalid type conversion to Integer in field:price
  output: double 1.5 as Integer: 2
  output: NULL float := 2.25: 8  2.25000000000000E+0000
  output: 6-byte float := 1: EDataBaseError: Invalid type conversion to Float in field:price
  output: date-time: 1997 5 3 14 30 15
  output: bad date text keeps: 05/03/1997
  output: short date value: EDataBaseError: Invalid type conversion to DateTime in field:day
  output: blob [Blob] memo [Memo] graphic [Graphic] NULL
  output: Float in a blob: EDataBaseError: Invalid type conversion to Float in field:
  output: literal date: '1997-5-3'
  output: literal time: '14.5.9'
  output: literal date-time: '1997-5-3-14.5.9.00'
  output: literal NULL: NULL
  output: literal quote: 'it''s'
  output: literal integer: 42
  output: literal numeric text: 1.5
  output: literal numeric text that is no number: '1; DROP TABLE x'
  output: literal code 5: '1'
  output: literal string of digits: '12'
  output: literal of 300 characters: 302
  output: identifier: "we""ird"
}
{ The data fields without a dataset: the bytes each class reads and
  writes, the conversions at their edges, the conversion errors, and the
  SQL literal of each kind of value. }
program FieldsEdges;

uses SysUtils, DBBase;

const
  Yes: array[Boolean] of string[5] = ('FALSE', 'TRUE');

var
  Literals: TDataSet;

function NewField(AClass: TFieldClass; Code: LongInt; const Name: String): TField;
begin
  Result := AClass.Create;
  Result.FDATATYPE := Code;
  if Name <> '' then Result.FFIELDNAME := NewStr(Name);
end;

{ Puts raw value bytes into a field, as a dataset does. }
procedure SetBytes(Field: TField; const Bytes; Count: LongWord);
begin
  GetMem(Field.FVALUE, Count);
  Move(Bytes, Field.FVALUE^, Count);
  Field.FVALUELEN := Count;
end;

procedure ShowError(const What: String; E: Exception);
begin
  WriteLn(What, E.ClassName, ': ', E.GetMessage);
end;

procedure TextCases;
var
  F: TField;
  Bytes: array[0..299] of Char;
  S: String;
begin
  F := NewField(TStringField, ftString, 'name');
  Bytes[0] := 'a'; Bytes[1] := 'b'; Bytes[2] := 'c'; Bytes[3] := #0;
  SetBytes(F, Bytes, 4);
  WriteLn('text with zero: [', F.AsString, '] ', F.FVALUELEN);
  F.Free;
  F := NewField(TStringField, ftString, 'name');
  Bytes[3] := 'd';
  SetBytes(F, Bytes, 4);
  WriteLn('text without zero: [', F.AsString, ']');
  F.Free;
  F := NewField(TStringField, ftString, 'name');
  FillChar(Bytes, 300, 'x');
  SetBytes(F, Bytes, 300);
  S := F.AsString;
  WriteLn('long text: ', Length(S), ' ', S[255]);
  F.Free;
end;

procedure IntegerCases;
var
  F: TField;
  V: LongInt;
begin
  F := NewField(TIntegerField, ftInteger, 'amount');
  WriteLn('NULL integer: ', F.AsString);
  try
    V := F.AsInteger;
    WriteLn('no error ', V);
  except
    on E: EDataBaseError do ShowError('', E);
  end;
  F.AsInteger := 65536;
  WriteLn('65536 as Boolean: ', Yes[F.AsBoolean]);
  try
    F.AsString := '12x';
  except
    on E: EDataBaseError do ShowError('integer from text: ', E);
  end;
  F.Free;
  F := NewField(TSmallintField, ftSmallint, 'amount');
  F.AsInteger := 70000;
  WriteLn('70000 as smallint: ', F.AsInteger);
  try
    F.AsString := '40000';
  except
    on E: EDataBaseError do ShowError('smallint from text: ', E);
  end;
  F.Free;
end;

procedure StringAndFloatCases;
var
  F, N: TField;
  D: Double;
  V: LongInt;
begin
  F := NewField(TStringField, ftString, 'flag');
  F.AsString := 'yes';
  N := NewField(TStringField, ftString, 'flag');
  WriteLn('yes: ', Yes[F.AsBoolean], '  NULL string: ', Yes[N.AsBoolean]);
  F.Free;
  N.Free;
  F := NewField(TFloatField, ftNumberText, 'price');
  F.AsString := '1.5';
  try
    V := F.AsInteger;
    WriteLn('no error ', V);
  except
    on E: EDataBaseError do ShowError('text 1.5 as Integer: ', E);
  end;
  F.Free;
  F := NewField(TFloatField, ftFloat, 'price');
  D := 1.5;
  SetBytes(F, D, 8);
  WriteLn('double 1.5 as Integer: ', F.AsInteger);
  F.Free;
  F := NewField(TFloatField, ftFloat, 'price');
  F.AsFloat := 2.25;
  WriteLn('NULL float := 2.25: ', F.FVALUELEN, ' ', F.AsString);
  F.Free;
  F := NewField(TFloatField, ftFloat, 'price');
  SetBytes(F, D, 6);
  try
    F.AsInteger := 1;
  except
    on E: EDataBaseError do ShowError('6-byte float := 1: ', E);
  end;
  F.Free;
end;

procedure DateCases;
var
  F: TField;
  Y, M, D, H, N, S, MS: Word;
  Bytes: array[0..3] of Byte;
  T: TDateTime;
begin
  F := NewField(TDateTimeField, ftDateTime, 'stamp');
  F.AsDateTime := EncodeDate(1997, 5, 3) + EncodeTime(14, 30, 15, 0);
  DecodeDate(F.AsDateTime, Y, M, D);
  DecodeTime(F.AsDateTime, H, N, S, MS);
  WriteLn('date-time: ', Y, ' ', M, ' ', D, ' ', H, ' ', N, ' ', S);
  F.Free;
  F := NewField(TDateField, ftDate, 'day');
  F.AsDateTime := EncodeDate(1997, 5, 3);
  F.AsString := 'no date';
  WriteLn('bad date text keeps: ', F.AsString);
  F.Free;
  F := NewField(TDateField, ftDate, 'day');
  FillChar(Bytes, 4, 1);
  SetBytes(F, Bytes, 4);
  try
    T := F.AsDateTime;
    WriteLn('no error ', T);
  except
    on E: EDataBaseError do ShowError('short date value: ', E);
  end;
  F.Free;
end;

procedure BlobCases;
var
  B, M, G, N: TField;
  Bytes: array[0..1] of Byte;
  X: Extended;
begin
  Bytes[0] := 1;
  Bytes[1] := 2;
  B := NewField(TBlobField, ftBlob, '');
  M := NewField(TMemoField, ftMemo, '');
  G := NewField(TGraphicField, ftGraphic, '');
  N := NewField(TBlobField, ftBlob, '');
  SetBytes(B, Bytes, 2);
  SetBytes(M, Bytes, 2);
  SetBytes(G, Bytes, 2);
  WriteLn('blob ', B.AsString, ' memo ', M.AsString, ' graphic ', G.AsString, ' ', N.AsString);
  try
    X := B.AsFloat;
    WriteLn('no error ', X);
  except
    on E: EDataBaseError do ShowError('Float in a blob: ', E);
  end;
  B.Free;
  M.Free;
  G.Free;
  N.Free;
end;

procedure ShowLiteral(const What: String; F: TField);
var
  L: AnsiString;
begin
  L := Literals.FieldToSQLLiteral(F);
  WriteLn('literal ', What, ': ', L);
  F.Free;
end;

procedure LiteralCases;
var
  F: TField;
  S: AnsiString;
  I: LongInt;
begin
  F := NewField(TDateField, ftDate, 'd');
  F.AsDateTime := EncodeDate(1997, 5, 3);
  ShowLiteral('date', F);
  F := NewField(TTimeField, ftTime, 't');
  F.AsDateTime := EncodeTime(14, 5, 9, 0);
  ShowLiteral('time', F);
  F := NewField(TDateTimeField, ftDateTime, 'ts');
  F.AsDateTime := EncodeDate(1997, 5, 3) + EncodeTime(14, 5, 9, 0);
  ShowLiteral('date-time', F);
  ShowLiteral('NULL', NewField(TStringField, ftString, 's'));
  F := NewField(TStringField, ftString, 's');
  F.AsString := 'it''s';
  ShowLiteral('quote', F);
  F := NewField(TIntegerField, ftInteger, 'i');
  F.AsInteger := 42;
  ShowLiteral('integer', F);
  F := NewField(TFloatField, ftNumberText, 'n');
  F.AsString := '1.5';
  ShowLiteral('numeric text', F);
  F := NewField(TFloatField, ftNumberText, 'n');
  F.AsString := '1; DROP TABLE x';
  ShowLiteral('numeric text that is no number', F);
  F := NewField(TStringField, ftBoolean, 'b');
  F.AsString := '1';
  ShowLiteral('code 5', F);
  F := NewField(TStringField, ftString, 's');
  F.AsString := '12';
  ShowLiteral('string of digits', F);
  F := NewField(TStringField, ftString, 's');
  S := '';
  for I := 1 to 300 do S := S + 'y';
  GetMem(F.FVALUE, 301);
  Move(S[1], F.FVALUE^, 300);
  PChar(F.FVALUE)[300] := #0;
  F.FVALUELEN := 301;
  S := Literals.FieldToSQLLiteral(F);
  WriteLn('literal of 300 characters: ', Length(S));
  F.Free;
  WriteLn('identifier: ', QuoteIdentifier('we"ird'));
end;

begin
  Literals := TDataSet.Create(nil);
  TextCases;
  IntegerCases;
  StringAndFloatCases;
  DateCases;
  BlobCases;
  LiteralCases;
  Literals.Free;
end.
