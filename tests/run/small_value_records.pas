{ EXPECT
  output: 23456 True 45
  output: one 7 three 1234 z
  output: array 3 4 object 9
  output: changed 1 caller 23456
  output: nested 23456 45
  output: method 7 1234
  output: address 23456
  output: ansi abc abc 1
  output: blocks 0
}
{ Records, arrays and objects of 1 to 4 bytes passed by value arrive as
  the address of the caller's value and are copied by the callee, like
  larger ones: read, changed locally, read from a nested routine and a
  method, addressed with @, and holding an AnsiString. }
program SmallValueRecords;
type
  TFour = record W: Word; B1: Boolean; B2: Byte end;
  TOne = record A: Byte end;
  TThree = record A: Word; C: Char end;
  TPair = array[1..2] of Word;
  TObj = object V: LongInt end;
  TAnsi = record S: AnsiString end;
  THolder = class
    procedure Show(X: TOne; Y: TThree);
  end;
  PFour = ^TFour;
var
  V: TFour; V1: TOne; V3: TThree; P: TPair; O: TObj; A: TAnsi; H: THolder; Start: LongInt;

procedure ShowFour(X: TFour);
begin
  WriteLn(X.W, ' ', X.B1, ' ', X.B2);
end;

procedure ShowTwo(X: TOne; Y: TThree);
begin
  WriteLn('one ', X.A, ' three ', Y.A, ' ', Y.C);
end;

procedure ShowArray(X: TPair; Y: TObj);
begin
  WriteLn('array ', X[1], ' ', X[2], ' object ', Y.V);
end;

procedure Change(X: TFour);
begin
  X.W := 1;
  WriteLn('changed ', X.W, ' caller ', V.W);
end;

procedure Outer(X: TFour);
  procedure Inner;
  begin
    WriteLn('nested ', X.W, ' ', X.B2);
  end;
begin
  Inner;
end;

procedure THolder.Show(X: TOne; Y: TThree);
begin
  WriteLn('method ', X.A, ' ', Y.A);
end;

procedure Address(X: TFour);
var Q: PFour;
begin
  Q := @X;
  WriteLn('address ', Q^.W);
end;

function Keep(X: TAnsi): AnsiString;
begin
  X.S := X.S + '';
  Keep := X.S;
end;

begin
  Start := AnsiBlocksLive;
  V.W := 23456; V.B1 := True; V.B2 := 45;
  ShowFour(V);
  V1.A := 7; V3.A := 1234; V3.C := 'z';
  ShowTwo(V1, V3);
  P[1] := 3; P[2] := 4; O.V := 9;
  ShowArray(P, O);
  Change(V);
  Outer(V);
  H := THolder.Create;
  H.Show(V1, V3);
  H.Free;
  Address(V);
  A.S := 'ab';
  A.S := A.S + 'c';
  WriteLn('ansi ', Keep(A), ' ', A.S, ' ', Ord(A.S = Keep(A)));
  A.S := '';
  WriteLn('blocks ', AnsiBlocksLive - Start);
end.
