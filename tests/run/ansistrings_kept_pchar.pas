{ EXPECT
  output: abcd cd!ab 2
  output: abcd ab! 4 0
  output: 50 0
  output: 2
}
{ PChar of a temporary AnsiString (a join, a function result) kept in a
  variable beyond its statement: the string stays while the pointer may
  be used, the next run of the cast releases it, and so does the end of
  the routine (also when an exception leaves it); in the main body the
  last string of each cast stays. }
program AnsiKeptPChar;
uses SysUtils;
var
  A, B: AnsiString;
  P, Q: PChar;
  Start, I, Before, Caught: LongInt;

function F(const S: AnsiString): AnsiString;
begin
  F := S + '!';
end;

function Len(P: PChar): LongInt;
var
  K: LongInt;
begin
  K := 0;
  while P[K] <> #0 do Inc(K);
  Len := K;
end;

procedure InRoutine;
var
  P1, P2: PChar;
  K: LongInt;
begin
  for K := 1 to 100 do begin
    P1 := PChar(A + B);
    P2 := PChar(F(A));
  end;
  Write(P1, ' ', P2, ' ', Len(PChar(B + A)));
end;

procedure Raising(const S: AnsiString);
var
  P1: PChar;
begin
  P1 := PChar(F(S));
  if P1[2] <> '!' then WriteLn('wrong');
  raise Exception.Create('x');
end;

begin
  Start := AnsiBlocksLive;
  A := 'ab';
  B := 'cd';
  for I := 1 to 100 do begin
    P := PChar(A + B);
    Q := PChar(F(B) + A);
  end;
  WriteLn(P, ' ', Q, ' ', AnsiBlocksLive - Start - 2);
  Caught := 0;
  Before := AnsiBlocksLive;
  InRoutine;
  WriteLn(' ', AnsiBlocksLive - Before);
  for I := 1 to 50 do
    try
      Raising('xy');
    except
      on Exception do Inc(Caught);
    end;
  WriteLn(Caught, ' ', AnsiBlocksLive - Before);
  A := '';
  B := '';
  WriteLn(AnsiBlocksLive - Start);
end.
