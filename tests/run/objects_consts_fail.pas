{ EXPECT
  output: const X=5
  output: child X=6 Y=7
  output: nested X=8
  output: array X=1
  output: X=2
  output: local X=9
  output: alias X=3
  output: new nil
  output: function nil
  output: field nil
  output: made X=1 abcd
  output: made X=1 abcd
  output: class nil
  output: blocks 0
}
{ Typed constants of OBJECT types with virtual methods carry their VMT
  pointer (alone, derived, inside a record and an array, local to a
  routine, through a type alias), and a constructor that FAILs leaves
  NEW's pointer nil with its block released (its AnsiString field too),
  in the procedure and the function form and for a field. }
program ObjectsConstsFail;
type
  PObj = ^TObj;
  TObj = object
    X: LongInt;
    S: AnsiString;
    constructor Init(Ok: Boolean);
    procedure Show; virtual;
  end;
  TChild = object(TObj)
    Y: LongInt;
    procedure Show; virtual;
  end;
  TObjAlias = TObj;
  THolder = record Tag: Byte; O: TObj end;
  PRec = ^TRec;
  TRec = record Next: PObj end;
  TFailing = class
    constructor Create(Ok: Boolean);
  end;

constructor TObj.Init(Ok: Boolean);
begin
  X := 1;
  S := 'abc';
  S := S + 'd';
  if not Ok then Fail;
end;

procedure TObj.Show;
begin
  if S = '' then WriteLn('X=', X) else WriteLn('X=', X, ' ', S);
end;

procedure TChild.Show;
begin
  WriteLn('X=', X, ' Y=', Y);
end;

constructor TFailing.Create(Ok: Boolean);
begin
  if not Ok then Fail;
end;

const
  C: TObj = (X: 5);
  CC: TChild = (X: 6; S: ''; Y: 7);
  H: THolder = (Tag: 1; O: (X: 8));
  A: array[1..2] of TObj = ((X: 1), (X: 2));
  CA: TObjAlias = (X: 3);

procedure Local;
const L: TObj = (X: 9);
begin
  Write('local ');
  L.Show;
end;

var
  P: PObj;
  R: PRec;
  F: TFailing;
  Start: LongInt;
begin
  Start := AnsiBlocksLive;
  Write('const '); C.Show;
  Write('child '); CC.Show;
  Write('nested '); H.O.Show;
  Write('array '); A[1].Show; A[2].Show;
  Local;
  Write('alias '); CA.Show;
  New(P, Init(False));
  if P = nil then WriteLn('new nil') else WriteLn('new set');
  P := New(PObj, Init(False));
  if P = nil then WriteLn('function nil') else WriteLn('function set');
  New(R);
  New(R^.Next, Init(False));
  if R^.Next = nil then WriteLn('field nil') else WriteLn('field set');
  Dispose(R);
  New(P, Init(True));
  Write('made '); P^.Show;
  Dispose(P);
  P := New(PObj, Init(True));
  Write('made '); P^.Show;
  Dispose(P);
  F := TFailing.Create(False);
  if F = nil then WriteLn('class nil') else WriteLn('class set');
  WriteLn('blocks ', AnsiBlocksLive - Start);
end.
