{ EXPECT
  output: sum 4509
  output: slice 302
  output: ctor 11603
  output: one 700
  output: word 65541 30 3
  output: chars abc/2 xy/1 q/0
  output: names alpha;beta;gamma;
  output: bump 2 3 3 10
  output: 11: int 5 str lit str beta bool True bool True char x char z ptr True obj TThing class TThing int 42
}
{ Open-array constructors of integers, words, characters (a literal is
  one element per character) and strings, SLICE, VAR open arrays, and
  ARRAY OF CONST with the type code and value of each TVarRec. }
PROGRAM OA2;
TYPE
  TThing = CLASS
  END;
VAR
  A: ARRAY[0..9] OF LongInt;
  W: ARRAY[1..4] OF Word;
  I: Integer;
  Sh: String;
  P: Pointer;
  Obj: TThing;
  Ok: Boolean;
  Ch: Char;

FUNCTION Sum(CONST X: ARRAY OF LongInt): LongInt;
VAR K: Integer; S: LongInt;
BEGIN
  S := 0;
  FOR K := 0 TO High(X) DO S := S + X[K];
  Sum := S * 100 + High(X);
END;

FUNCTION SumW(X: ARRAY OF Word): LongInt;
VAR K: Integer; S: LongInt;
BEGIN
  S := 0;
  FOR K := Low(X) TO High(X) DO S := S + X[K];
  SumW := S;
END;

FUNCTION Chars(CONST X: ARRAY OF Char): String;
VAR K: Integer; S: String;
BEGIN
  S := '';
  FOR K := 0 TO High(X) DO S := S + X[K];
  Chars := S + '/' + Chr(Ord('0') + High(X));
END;

FUNCTION Names(CONST X: ARRAY OF String): String;
VAR K: Integer; S: String;
BEGIN
  S := '';
  FOR K := 0 TO High(X) DO S := S + X[K] + ';';
  Names := S;
END;

PROCEDURE Bump(VAR X: ARRAY OF LongInt);
VAR K: Integer;
BEGIN
  FOR K := 0 TO High(X) DO X[K] := X[K] + 1;
END;

PROCEDURE Describe(CONST Args: ARRAY OF CONST);
VAR K: Integer;
BEGIN
  Write(High(Args) + 1, ':');
  FOR K := 0 TO High(Args) DO
    CASE Args[K].VType OF
      0: Write(' int ', Args[K].VInteger);
      1: Write(' bool ', Args[K].VBoolean);
      2: Write(' char ', Args[K].VChar);
      4: Write(' str ', PString(Args[K].VString)^);
      5: Write(' ptr ', Args[K].VPointer = NIL);
      7: Write(' obj ', Args[K].VObject.ClassName);
      8: Write(' class ', Args[K].VClass.ClassName);
    ELSE Write(' type ', Args[K].VType);
    END;
  WriteLn;
END;

BEGIN
  FOR I := 0 TO 9 DO A[I] := I;
  WriteLn('sum ', Sum(A));
  WriteLn('slice ', Sum(Slice(A, 3)));
  I := 5;
  WriteLn('ctor ', Sum([1, I, I * 2, 100]));
  WriteLn('one ', Sum([7]));
  W[1] := 1; W[2] := 2; W[3] := 3; W[4] := 65535;
  WriteLn('word ', SumW(W), ' ', SumW([10, 20]), ' ', SumW(Slice(W, 2)));
  Ch := 'x';
  WriteLn('chars ', Chars('abc'), ' ', Chars([Ch, 'y']), ' ', Chars(['q']));
  Sh := 'beta';
  WriteLn('names ', Names(['alpha', Sh, 'gamma']));
  Bump(A);
  Bump(Slice(A, 2));
  WriteLn('bump ', A[0], ' ', A[1], ' ', A[2], ' ', A[9]);
  Obj := TThing.Create;
  P := NIL;
  Ok := I > 3;
  Describe([I, 'lit', Sh, True, Ok, Ch, 'z', P, Obj, TThing, 42]);
  Obj.Free;
END.
