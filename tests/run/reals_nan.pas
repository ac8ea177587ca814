{ EXPECT
  output: NaN,1: F T F F F F
  output: 1,NaN: F T F F F F
  output: NaN,NaN: F T F F F F
  output: 1,2: F T T T F F
  output: 2,2: T F F T F T
  output: IF NaN,1: <>
  output: IF 1,NaN: <>
  output: IF 2,1: <> > >=
  output: WHILE 0
  output: NOT: T F T T T T
}
program RealsNaN;

{ Comparisons with a NaN are unordered: only <> holds.  The invalid-
  operation exception is masked, as FCOM signals it for a NaN. }

type
  TBytes8 = array[0..7] of Byte;

const
  QuietNaN: TBytes8 = (0, 0, 0, 0, 0, 0, $F8, $7F);

var
  Masked: Word;

function B(V: Boolean): Char;
begin
  if V then B := 'T' else B := 'F';
end;

procedure Table(const Name: String; X: Double; Y: Extended);
var
  Eq, Ne, Lt, Le, Gt, Ge: Boolean;
begin
  Eq := X = Y; Ne := X <> Y; Lt := X < Y; Le := X <= Y; Gt := X > Y; Ge := X >= Y;
  WriteLn(Name, ': ', B(Eq), ' ', B(Ne), ' ', B(Lt), ' ', B(Le), ' ', B(Gt), ' ', B(Ge));
end;

procedure Branches(const Name: String; X, Y: Double);
begin
  Write('IF ', Name, ':');
  if X = Y then Write(' =');
  if X <> Y then Write(' <>');
  if X < Y then Write(' <');
  if X <= Y then Write(' <=');
  if X > Y then Write(' >');
  if X >= Y then Write(' >=');
  WriteLn;
end;

var
  N: Double absolute QuietNaN;
  I: Integer;
begin
  Masked := $133F;
  asm
    FCLEX
    FLDCW Masked
  end;
  Table('NaN,1', N, 1);
  Table('1,NaN', 1, N);
  Table('NaN,NaN', N, N);
  Table('1,2', 1, 2);
  Table('2,2', 2, 2);
  Branches('NaN,1', N, 1);
  Branches('1,NaN', 1, N);
  Branches('2,1', 2, 1);
  I := 0;
  while ((N < 1) or (N >= 1)) and (I < 3) do Inc(I);
  WriteLn('WHILE ', I);
  WriteLn('NOT: ', B(not (N = 1)), ' ', B(not (N <> 1)), ' ', B(not (N < 1)), ' ', B(not (N <= 1)), ' ',
    B(not (N > 1)), ' ', B(not (N >= 1)));
end.
