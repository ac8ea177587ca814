{ Timed by string_bench.py: MODE COUNT runs COUNT operations of one kind
  (concat: S := S + T on an AnsiString cut back every 16 joins; assign:
  A := B and B := A between shared AnsiStrings; short: a ShortString
  join and copy). }
program StringBench;
var
  A, B, S, T: AnsiString;
  X, Y: String;
  N, I, K: LongInt;
  Mode: String;

function Number(const Text: String): LongInt;
var
  J: LongInt;
begin
  Result := 0;
  for J := 1 to Length(Text) do Result := Result * 10 + Ord(Text[J]) - Ord('0');
end;

begin
  Mode := ParamStr(1);
  N := Number(ParamStr(2));
  T := 'abcdefgh';
  S := '';
  A := 'shared text';
  B := A;
  X := 'abcdefgh';
  K := 0;
  if Mode = 'concat' then
    for I := 1 to N do begin
      S := S + T;
      Inc(K);
      if K = 16 then begin
        S := '';
        K := 0;
      end;
    end
  else if Mode = 'assign' then
    for I := 1 to N do begin
      A := B;
      B := A;
    end
  else if Mode = 'short' then
    for I := 1 to N do begin
      Y := X + X;
      X := Copy(Y, 1, 8);
    end;
  WriteLn(Length(S) + Length(A) + Length(X));
end.
