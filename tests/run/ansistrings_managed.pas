{ EXPECT
  output: in P abcd 2
  output: in Q abcd
  output: abcd 1
  output: in PA abcd
  output: abcd 2
  output: abcd!5
  output: 0
}
{ Records and arrays holding AnsiStrings as value and CONST parameters
  and as function results: a value copy owns its strings, a result copied
  into a variable leaves no reference behind, a discarded one is freed. }
program ManagedValues;
type
  TRec = record
    S: AnsiString;
    N: LongInt;
  end;
  TArr = array[1..2] of AnsiString;
var R: TRec; A: TArr; B: LongInt;
procedure P(X: TRec);
begin
  WriteLn('in P ', X.S, ' ', PLongInt(LongWord(Pointer(X.S)) - 8)^);
  X.S := 'changed';
end;
procedure Q(const X: TRec);
begin
  WriteLn('in Q ', X.S);
end;
procedure PA(X: TArr);
begin
  WriteLn('in PA ', X[2]);
end;
function F: TRec;
begin
  Result.S := R.S + '!';
  Result.N := 5;
end;
begin
  B := AnsiBlocksLive;
  R.S := 'abc';
  R.S := R.S + 'd';
  P(R);
  Q(R);
  WriteLn(R.S, ' ', PLongInt(LongWord(Pointer(R.S)) - 8)^);
  A[2] := R.S;
  PA(A);
  WriteLn(A[2], ' ', PLongInt(LongWord(Pointer(R.S)) - 8)^);
  R := F;
  WriteLn(R.S, R.N);
  F;
  R.S := ''; A[2] := '';
  WriteLn(AnsiBlocksLive - B);
end.
