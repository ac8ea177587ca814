{ EXPECT
  output: abc5 abc5 55 abc5x xabc5 abc5abc5 yes no 4 abc5 abc5 abc5y
  output: abc5 abc5 55 abc5x xabc5 abc5abc5 yes no 4 abc5 abc5 abc5y
  output: live 0
}
{ The result of a Variant function holding a string is released once it
  has been used: assigned to a string, a Variant or a number, joined,
  compared, written, passed as a CONST or value argument, an AnsiString
  function's result copied from it (the Variant goes first, the result's
  mark stays); in a routine and in the main body.  (The literal '7' is a Char, so the Variant holds
  its code: 55.) }
program VariantFunctionResults;
var
  N: LongInt;
  Start: LongInt;

function F: Variant;
begin
  F := 'abc' + Chr(48 + N);
end;

function Seven: Variant;
begin
  Seven := '7';
end;

function Len(V: Variant): LongInt;
var
  S: AnsiString;
begin
  S := V;
  Len := Length(S);
end;

procedure Show(const V: Variant);
begin
  Write(V, ' ');
end;

function Same(const V: Variant): AnsiString;
begin
  Same := V;
end;

procedure Work;
var
  S, T: AnsiString;
  V: Variant;
  I: LongInt;
begin
  S := F;
  V := F;
  I := Seven;
  T := F + 'x';
  Write(S, ' ', V, ' ', I, ' ', T, ' ');
  T := 'x' + F;
  Write(T, ' ');
  V := F + F;
  Write(V, ' ');
  if F = 'abc5' then Write('yes ') else Write('no ');
  if F <> 'abc5' then Write('yes ') else Write('no ');
  Write(Len(F), ' ');
  Show(F);
  WriteLn(Same(F), ' ', Same(F + 'y'));
  V := 0;
end;

var
  S, T: AnsiString;
  V: Variant;
  I: LongInt;
begin
  N := 5;
  Start := AnsiBlocksLive;
  Work;
  S := F;
  V := F;
  I := Seven;
  T := F + 'x';
  Write(S, ' ', V, ' ', I, ' ', T, ' ');
  T := 'x' + F;
  Write(T, ' ');
  V := F + F;
  Write(V, ' ');
  if F = 'abc5' then Write('yes ') else Write('no ');
  if F <> 'abc5' then Write('yes ') else Write('no ');
  Write(Len(F), ' ');
  Show(F);
  WriteLn(Same(F), ' ', Same(F + 'y'));
  S := ''; T := ''; V := 0;
  WriteLn('live ', AnsiBlocksLive - Start);
end.
