{ EXPECT
  output: texts 3 ababgab 11 shxgabab 5 5 41 14 4 ababr abgabrshx yes 3 7 abababg shxg 4 4 5 4 abwabwv 61 abwg abwxg 9 ababc abq 7 abv abgab
  output: except 0 finally 0 outer 0
  output: method 0 nested 0 loop 0 main 0
  output: caught 3902
  output: 0
}
{ AnsiString and Variant temporaries alive when an exception leaves their
  statement (joins, function results, the temporary reference of a
  variable or of a shared result, arguments taken or not taken yet by the
  callee, Variants made from strings and strings from Variants, the
  string behind a kept PChar cast in a routine with no managed local) are
  released by the landing of a raise or of a processor fault, wherever it
  is: an EXCEPT or FINALLY part of the same routine, an outer routine, a
  method, a nested routine, the main body (its own Variant temporaries
  too), a loop raising many times.  A function's result set before its
  raise goes, also in a function with nothing else to release, and so
  does one a routine given the result as a VAR argument set before it
  raised; a getter whose one statement raises before its store leaves
  nothing either (it has no frame: nothing can raise after it).  Each
  statement also runs without the raise: its texts prove that nothing
  still in use was released. }
program AnsiExceptionTemporaries;
uses SysUtils;
type
  TWorker = class
    Text: AnsiString;
    function Work: LongInt;
  end;
var
  A, B, Shared, Out: AnsiString;
  V, VW: Variant;
  Fail: Boolean;
  Caught, I, K, X, Divisor: LongInt;
  P: PChar;
  Texts: String;

{ 'g', or the raise when Fail is set (and a division by zero). }
function G(N: LongInt): AnsiString;
begin
  if Fail then raise Exception.Create('g');
  if N > 1 then G := 'g' + A else G := 'g';
end;

function GV: Variant;
begin
  if Fail then raise Exception.Create('v');
  GV := 'v';
end;

function VarLen(const X: Variant): LongInt;
var
  S: String;
begin
  S := X;
  VarLen := Length(S);
end;

function TwoVariants(const X, Y: Variant): LongInt;
begin
  TwoVariants := VarLen(X) * 10 + VarLen(Y);
end;

function Dup(const S: AnsiString): AnsiString;
begin
  Dup := S + S;
end;

{ A result that shares the global's block. }
function SharedResult: AnsiString;
begin
  SharedResult := Shared;
end;

{ The result is set, then the raise. }
function SetThenRaise(const S: AnsiString): AnsiString;
begin
  SetThenRaise := S + 'r';
  if Fail then raise Exception.Create('r');
end;

{ The same with nothing else to release: no managed local or parameter. }
function ResultThenRaise: AnsiString;
begin
  ResultThenRaise := A + 'q';
  if Fail then raise Exception.Create('q');
end;

{ A string when the raise comes, a number otherwise. }
function VariantThenRaise: Variant;
begin
  if Fail then begin
    VariantThenRaise := A + 'q';
    raise Exception.Create('q');
  end;
  VariantThenRaise := 7;
end;

{ The result handed to a routine that sets it and then raises. }
procedure SetAndRaise(var R: AnsiString);
begin
  R := A + 'v';
  if Fail then raise Exception.Create('v');
end;

function ThroughVar: AnsiString;
begin
  SetAndRaise(Result);
end;

{ A getter: its one statement raises before it stores the result. }
function Getter: AnsiString;
begin
  Result := A + G(1);
end;

function TakeValue(S: AnsiString; T: AnsiString): LongInt;
begin
  TakeValue := Length(S) + Length(T);
end;

function TakeConst(const S: AnsiString; const T: AnsiString): LongInt;
begin
  TakeConst := Length(S) * 10 + Length(T);
end;

{ The callee raises after taking its value argument. }
function RaiseInside(S: AnsiString): LongInt;
begin
  if Fail then raise Exception.Create(S);
  RaiseInside := Length(S);
end;

function Len(P: PChar): LongInt;
var
  N: LongInt;
begin
  N := 0;
  while P[N] <> #0 do Inc(N);
  Len := N;
end;

procedure Note(const S: String);
begin
  if not Fail then Texts := Texts + ' ' + S;
end;

{ The slot of a kept cast is the only managed local: EXIT through a
  FINALLY part, an exception inside the TRY and one after it. }
procedure KeptExit(N: LongInt);
var
  Q: PChar;
  S: String;
begin
  try
    Q := PChar(A + B);
    if N = 1 then Exit;
    if N = 2 then G(1);
  finally
    Str(Len(Q), S);
    Note(S);
  end;
  Q := PChar(Dup(A));
  if N = 3 then Exit;
  Str(Len(Q) + Length(G(1)), S);
  Note(S);
end;

{ One statement of each kind; every one raises inside when Fail is set. }
procedure Statement(K: LongInt);
var
  L: LongInt;
  S: String;
begin
  case K of
    1: begin X := Length(A + G(1)); Str(X, S); Note(S) end;
    2: begin Out := Dup(A) + G(2); Note(Out) end;
    3: begin X := Length(A + B + Dup(B) + G(1) + A); Str(X, S); Note(S) end;
    4: begin Out := SharedResult + G(1) + Dup(A); Note(Out) end;
    5: begin X := TakeValue(A + B, G(1)); Str(X, S); Note(S) end;
    6: begin X := TakeValue(G(1), Dup(B)); Str(X, S); Note(S) end;
    7: begin X := TakeConst(A + B, G(1)); Str(X, S); Note(S) end;
    8: begin X := TakeConst(G(1), A + B); Str(X, S); Note(S) end;
    9: begin X := RaiseInside(A + B); Str(X, S); Note(S) end;
    10: begin Out := SetThenRaise(A + B); Note(Out) end;
    11: begin Out := A + G(1) + SetThenRaise(B) + SharedResult; Note(Out) end;
    12: begin if (A + B) = (G(1) + A) then Note('no') else Note('yes') end;
    13: begin P := PChar(A + G(1)); Str(Len(P), S); Note(S) end;
    14: begin L := Len(PChar(Dup(A))) + Len(PChar(G(1) + B)); Str(L, S); Note(S) end;
    15: begin S := A + Dup(B) + G(1); Note(S) end;
    16: begin Out := Shared; Out := Out + G(1); Note(Out) end;
    17..19: KeptExit(K - 16);
    20: begin P := PChar(Dup(B)); if Len(P) = 4 then Exit; Note('no') end;
    21: begin V := (VW + VW) + GV; S := V; Note(S) end;
    22: begin X := TwoVariants(VW + VW, GV); Str(X, S); Note(S) end;
    23: begin S := VW + G(1); Note(S) end;
    24: begin Out := (VW + 'x') + G(1); Note(Out) end;
    25: begin X := VarLen((VW + A) + GV) + Length(A + G(1)); Str(X, S); Note(S) end;
    26: begin Out := Dup(A) + Chr(Ord('a') + 100 div Divisor); Note(Out) end;
    27: begin Out := ResultThenRaise; Note(Out) end;
    28: begin S := VariantThenRaise; Note(S) end;
    29: begin Out := ThroughVar; Note(Out) end;
    30: begin Out := Getter + B; Note(Out) end;
  end;
end;

const
  Statements = 30;

procedure WithExcept(K: LongInt);
begin
  try
    Statement(K);
  except
    Inc(Caught);
  end;
end;

procedure WithFinally(K: LongInt);
var
  T: LongInt;
begin
  T := K;
  try
    Statement(K);
  finally
    Inc(T);
  end;
end;

procedure Outer(K: LongInt);
begin
  try
    WithFinally(K);
  except
    on E: SysException do Inc(Caught);
  end;
end;

{ The statement inside the routine with the TRY. }
procedure SameRoutine;
var
  K: LongInt;
begin
  for K := 1 to Statements do
    try
      case K of
        1: X := Length(A + G(1));
        2: Out := Dup(A) + G(2);
        3: X := TakeValue(A + B, G(1));
        4: Out := SetThenRaise(A + B);
        5: P := PChar(A + G(1));
        6: V := (VW + VW) + GV;
        7: X := TwoVariants(VW + B, GV);
      else
        X := RaiseInside(SharedResult + B);
      end;
    except
      Inc(Caught);
    end;
end;

function TWorker.Work: LongInt;
begin
  Work := 0;
  try
    Work := Length(Text + G(1) + Dup(Text));
  except
    Inc(Caught);
  end;
end;

procedure Nesting;
  function Inner: LongInt;
  begin
    Inner := Length(Dup(A) + G(1));
  end;
begin
  try
    X := Inner + Length(B + G(2));
  except
    Inc(Caught);
  end;
end;

function Live(Before: LongInt): String;
var
  S: String;
begin
  Str(AnsiBlocksLive - Before, S);
  Live := S;
end;

var
  Start, Before: LongInt;
  W: TWorker;
  Line: String;
begin
  Start := AnsiBlocksLive;
  A := 'a';
  A := A + 'b';
  B := A;
  Shared := 'sh';
  Shared := Shared + 'x';
  VW := A + 'w';
  Texts := '';
  Fail := False;
  Divisor := 50;
  for K := 1 to Statements do Statement(K);
  WriteLn('texts', Texts);
  Out := '';

  Fail := True;
  Divisor := 0;
  Caught := 0;
  Before := AnsiBlocksLive;
  for I := 1 to 50 do
    for K := 1 to Statements do WithExcept(K);
  Line := 'except ' + Live(Before);
  Before := AnsiBlocksLive;
  for I := 1 to 50 do
    for K := 1 to Statements do Outer(K);
  Line := Line + ' finally ' + Live(Before);
  Before := AnsiBlocksLive;
  for I := 1 to 20 do SameRoutine;
  WriteLn(Line, ' outer ', Live(Before));

  W := TWorker.Create;
  W.Text := A + 'w';
  Before := AnsiBlocksLive;
  for I := 1 to 30 do W.Work;
  Line := 'method ' + Live(Before);
  Before := AnsiBlocksLive;
  for I := 1 to 30 do Nesting;
  Line := Line + ' nested ' + Live(Before);
  Before := AnsiBlocksLive;
  for I := 1 to 500 do
    try
      X := Length(Dup(A) + G(1) + B);
    except
      Inc(Caught);
    end;
  Line := Line + ' loop ' + Live(Before);
  Before := AnsiBlocksLive;
  try
    Out := SharedResult + A + G(1);
  except
    Inc(Caught);
  end;
  try
    X := TakeConst(A + B, SetThenRaise(Dup(B)));
  except
    on E: SysException do Inc(Caught);
  end;
  for I := 1 to 20 do begin
    try
      V := (VW + VW) + GV;
    except
      Inc(Caught);
    end;
    try
      try
        X := TwoVariants(VW + A, GV) + Length(ResultThenRaise);
      finally
        Inc(X);
      end;
    except
      on E: SysException do Inc(Caught);
    end;
  end;
  WriteLn(Line, ' main ', Live(Before));
  WriteLn('caught ', Caught);
  W.Text := '';
  W.Free;
  A := '';
  B := '';
  Shared := '';
  Out := '';
  V := '';
  VW := '';
  P := nil;
  WriteLn(AnsiBlocksLive - Start);
end.
