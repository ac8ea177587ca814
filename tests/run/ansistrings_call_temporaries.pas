{ EXPECT
  output: axax
  output: axxbxx
  output: 6
  output: qxqxrx
  output: eq
  output: changed 5 abcd
  output: abc 5 abcd
  output: changed 5 abcd
  output: raised abc
  output: blocks 0
}
{ The AnsiStrings an open-array constructor stores for a function called
  inside an expression go once the call returns (in assignments, joins,
  nested calls, arguments of a call statement and conditions), and a
  value open array of Variants takes references of its own: changed in
  the callee, released on return and when an exception leaves. }
program AnsiCallTemporaries;
uses SysUtils;
var
  A, X: AnsiString;
  V: array[0..2] of Variant;
  Start, N: LongInt;

function F(const Z: array of AnsiString): AnsiString;
begin
  F := Z[0] + Z[High(Z)];
end;

function L(Z: array of AnsiString): LongInt;
begin
  L := Length(Z[0]);
end;

procedure P(const S: AnsiString);
begin
  WriteLn(S);
end;

procedure Take(A: array of Variant);
var I: LongInt;
begin
  A[0] := 'changed';
  for I := 0 to High(A) do begin
    if I > 0 then Write(' ');
    Write(A[I]);
  end;
  WriteLn;
end;

procedure TakeAndRaise(A: array of Variant);
begin
  A[1] := 'gone';
  raise Exception.Create('raised');
end;

begin
  Start := AnsiBlocksLive;
  A := 'x';
  X := F(['a' + A]);
  WriteLn(X);
  X := F(['a' + A, A + 'b']) + F([A]);
  WriteLn(X);
  N := L(['abc' + A]) + L([A + A]);
  WriteLn(N);
  P(F([F(['q' + A]), 'r' + A]));
  if F(['a' + A]) = 'axax' then WriteLn('eq');
  X := 'ab';
  X := X + 'c';
  V[0] := X;
  V[1] := 5;
  V[2] := X + 'd';
  Take(V);
  WriteLn(V[0], ' ', V[1], ' ', V[2]);
  X := '';
  Take(V);
  try
    TakeAndRaise(V);
  except
    on E: Exception do WriteLn(E.GetMessage, ' ', V[0]);
  end;
  V[0] := 0;
  V[2] := 0;
  A := '';
  WriteLn('blocks ', AnsiBlocksLive - Start);
end.
