{ EXPECT
  output: hello jello
  output: hello HELLO
  output: hello, world 12
  output: 400 456789 9
  output: 255 4
  output: 800 10 0
  output: 089 3
  output: 0abc89
  output: 0ab 3
  output: [] 0
  output: 1 k=K
  output: 4 kkkk=KKKK
  output: 3 kkk=KKK
  output: 4 kkkk=KKKK
  output: hello, world!
  output: holder holder#1 holder#2 []
  output: True True False False False True
  output: True True False False
  output: 0 True 0
  output: live 0
}
program AnsiStringsCore;
{$IFDEF FPC}{$H+}{$ENDIF}
{ AnsiStrings beyond 255 characters, sharing and copy-on-write, value,
  CONST and VAR parameters, function results, record and array elements,
  class fields and the standard routines; every block is given back at
  the end. }
type
  TPair = record
    Key: AnsiString;
    N: LongInt;
    Value: AnsiString;
  end;
  PPair = ^TPair;
  THolder = class
    Name: AnsiString;
    Items: array[1..3] of AnsiString;
    constructor Create(const AName: AnsiString);
  end;

var
  Base: LongInt;

constructor THolder.Create(const AName: AnsiString);
begin
  Name := AName;
  Items[2] := AName + '#2';
end;

function Repeated(const S: AnsiString; N: LongInt): AnsiString;
var
  I: LongInt;
begin
  Result := '';
  for I := 1 to N do Result := Result + S;
end;

function Shout(S: AnsiString): AnsiString;
var
  I: LongInt;
begin
  for I := 1 to Length(S) do
    if (S[I] >= 'a') and (S[I] <= 'z') then S[I] := Chr(Ord(S[I]) - 32);
  Result := S;
end;

procedure Append(var S: AnsiString; const T: AnsiString);
begin
  S := S + T;
end;

function Live: LongInt;
begin
{$IFDEF FPC}
  Result := 0;
{$ELSE}
  Result := AnsiBlocksLive - Base;
{$ENDIF}
end;

procedure Run;
var
  A, B, C: AnsiString;
  Long: AnsiString;
  Pairs: array[1..4] of TPair;
  P: PPair;
  H: THolder;
  Short: String[255];
  I: LongInt;
begin
  A := 'hello';
  B := A;
  B[1] := 'j';
  WriteLn(A, ' ', B);
  C := Shout(A);
  WriteLn(A, ' ', C);
  Append(A, ', world');
  WriteLn(A, ' ', Length(A));
  Long := Repeated('0123456789', 40);
  WriteLn(Length(Long), ' ', Copy(Long, 395, 10), ' ', Long[400]);
  Short := Long;
  WriteLn(Length(Short), ' ', Short[255]);
  Long := Long + Long;
  WriteLn(Length(Long), ' ', Pos('90', Long), ' ', Pos('x', Long));
  Delete(Long, 2, 797);
  WriteLn(Long, ' ', Length(Long));
  Insert('abc', Long, 2);
  WriteLn(Long);
  SetLength(Long, 3);
  WriteLn(Long, ' ', Length(Long));
  SetLength(Long, 0);
  WriteLn('[', Long, '] ', Length(Long));
  for I := 1 to 4 do begin
    Pairs[I].Key := Repeated('k', I);
    Pairs[I].N := I;
    Pairs[I].Value := Pairs[I].Key + '=' + Shout(Pairs[I].Key);
  end;
  Pairs[2] := Pairs[4];
  for I := 1 to 4 do WriteLn(Pairs[I].N, ' ', Pairs[I].Value);
  New(P);
  P^.Key := A + '!';
  P^.Value := P^.Key;
  WriteLn(P^.Value);
  Dispose(P);
  H := THolder.Create('holder');
  H.Items[1] := H.Name + '#1';
  WriteLn(H.Name, ' ', H.Items[1], ' ', H.Items[2], ' [', H.Items[3], ']');
  H.Free;
  WriteLn(A = 'hello, world', ' ', A < B, ' ', B > 'jelly', ' ', 'abc' = Copy(Long, 1, 3),
    ' ', A <> A + '', ' ', '' = Long);
  Short := 'jello';
  WriteLn(Short = B, ' ', B = Short, ' ', Short < A, ' ', A >= Short);
  A := '';
  WriteLn(Length(A), ' ', A = '', ' ', Pos('', B));
end;

begin
{$IFNDEF FPC}
  Base := AnsiBlocksLive;
{$ENDIF}
  Run;
  WriteLn('live ', Live);
end.
