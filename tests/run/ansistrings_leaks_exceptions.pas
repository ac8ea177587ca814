{ EXPECT
  output: caught: plain abc
  output: caught: deep 3
  output: caught: values qb
  output: finally ran
  output: caught: finally runs first
  output: caught: ctor
  output: exit 16 -1
  output: kept going ok
  output: caught: division
  output: caught: loop 2
  output: 0
}
{ An exception that leaves a routine releases the routine's AnsiStrings,
  Variants, records and arrays holding them, and the private copies of
  its value parameters, however deep the raise; EXIT, a handled
  exception and a FINALLY part inside such a routine leave nothing
  behind either. }
program AnsiLeaksExceptions;
type
  TRec = record
    A: AnsiString;
    N: LongInt;
    B: AnsiString;
  end;
  TArr = array[1..3] of AnsiString;
  TThing = class
    S: AnsiString;
    constructor Create(const T: AnsiString);
  end;
var
  Start: LongInt;
  G: AnsiString;
  GR: TRec;

procedure Throw(const Msg: AnsiString);
begin
  raise SysException.Create(Msg);
end;

procedure Plain;
var S, T: AnsiString;
begin
  S := 'ab';
  S := S + 'c';
  T := S + S;
  Throw('plain ' + S);
end;

procedure Deep(N: LongInt);
var S: AnsiString; R: TRec; A: TArr; V: Variant;
begin
  S := G + 'x';
  R.A := S + 'r';
  R.B := R.A;
  A[2] := S + 'a';
  V := S + 'v';
  if N = 3 then Throw('deep 3');
  Deep(N + 1);
end;

procedure Values(S: AnsiString; R: TRec);
begin
  S[1] := 'x';
  R.A := R.A + S;
  Throw('values ' + Copy(R.A, 1, 1) + Copy(S, 2, 1));
end;

procedure WithFinally;
var S: AnsiString;
begin
  S := G + 'f';
  try
    Throw('finally runs first');
  finally
    S := S + 'g';
    WriteLn('finally ran');
  end;
end;

constructor TThing.Create(const T: AnsiString);
var L: AnsiString;
begin
  L := T + T;
  S := L;
  Throw(T);
end;

function Early(N: LongInt): LongInt;
var S: AnsiString;
begin
  S := G + G;
  Early := N + Length(S);
  if N > 0 then Exit;
  Early := -1;
end;

function KeepsGoing: AnsiString;
var S: AnsiString;
begin
  S := G + 'k';
  try
    Throw(S);
  except
    S := 'ok';
  end;
  KeepsGoing := S;
end;

procedure Divide(D: LongInt);
var S: AnsiString;
begin
  S := G + 'd';
  WriteLn(Length(S) div D);
end;

procedure InLoop;
var S: AnsiString; I: LongInt;
begin
  for I := 1 to 5 do begin
    S := S + 'l';
    if I = 3 then break;
    if I = 2 then Throw('loop 2');
  end;
end;

procedure Run(K: LongInt);
var T: TThing;
begin
  try
    case K of
      1: Plain;
      2: Deep(1);
      3: begin
           G := 'ab';
           GR.A := G + 'q';
           GR.A := Copy(GR.A, 3, 1);
           Values(G + 'yz', GR);
         end;
      4: WithFinally;
      5: T := TThing.Create('ctor');
      6: Divide(0);
      7: InLoop;
    end;
  except
    on E: EDivByZero do WriteLn('caught: division');
    on E: SysException do WriteLn('caught: ', E.GetMessage);
  end;
end;

var K: LongInt;
begin
  Start := AnsiBlocksLive;
  G := 'g';
  G := G + 'h';
  for K := 1 to 5 do Run(K);
  G := 'gh';
  G := G + 'ij';
  G := G + 'kl';
  WriteLn('exit ', Early(4), ' ', Early(0));
  WriteLn('kept going ', KeepsGoing);
  Run(6);
  Run(7);
  G := '';
  GR.A := '';
  WriteLn(AnsiBlocksLive - Start);
end.
