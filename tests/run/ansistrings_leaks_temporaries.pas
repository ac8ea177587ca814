{ EXPECT
  output: b
  output: c
  output: l
  output: cd
  output: ccd
  output: cccdab4
  output: xyzw
  output: ordered
  output: 0
}
{ An AnsiString temporary that is only indexed, or cast to PChar for a
  call, is released once the character is read or the call returns: a
  function result, a join and a temporary of a ShortString made
  AnsiString, in expressions, comparisons, loops and as arguments. }
program AnsiLeaksTemporaries;
var
  Start, I, N: LongInt;
  A, B: AnsiString;
  C: Char;
  Short: String;

function F(const S: AnsiString): AnsiString;
begin
  F := S + S;
end;

procedure Show(P: PChar);
begin
  WriteLn(P);
end;

procedure Both(P: PChar; Q: PChar; K: LongInt);
begin
  WriteLn(P, Q, K);
end;

function Count(P: PChar): LongInt;
var K: LongInt;
begin
  K := 0;
  while P[K] <> #0 do Inc(K);
  Count := K;
end;

begin
  Start := AnsiBlocksLive;
  A := 'ab';
  B := 'cd';
  C := F(A)[2];
  WriteLn(C);
  if (A + B)[3] = 'c' then WriteLn((B + A)[1]);
  N := 0;
  for I := 1 to 10 do
    if F(A)[I mod 4 + 1] = 'a' then Inc(N);
  Short := 'l';
  A := Short;
  WriteLn(F(A)[1]);
  A := 'ab';
  Show(PChar(B + ''));
  Show(PChar(F('c') + 'd'));
  Both(PChar(F('c')), PChar(B + A), Count(PChar(A + B)));
  A := 'xy';
  B := 'zw';
  Show(PChar(A + B));
  if (A + B)[1] < (A + B)[2] then WriteLn('ordered');
  A := '';
  B := '';
  WriteLn(AnsiBlocksLive - Start);
end.
