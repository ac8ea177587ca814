{ EXPECT
  output: neg 12271 5 15
  output: wd 4000 5000 3000 9000
  output: lg 0 6 8
  output: db 0.7500 0.7500
  output: rc 198 30 4
  output: char 194 200 203 206
  output: enum 7 14 21
  output: mat 31540 508 542 521
  output: ptr 1049 529 520
  output: open 440 7810 32
  output: frame 12463 11253
  output: store 79 156 156 79
  output: chain 1 3 4
  output: checked 7000 7 528
}
{ Elements addressed through every form of index: lower bounds below,
  at and above zero (folded into the displacement under -O2/-O3),
  element sizes 1, 2, 4, 8 (the scale of the address) and 12, two
  dimensions, frame arrays, VAR and open-array parameters, a pointer
  to an array, indexes that are sums with constants, and the values a
  register still holds after an element or the index variable is
  stored. }
PROGRAM ArrayAddressing;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
TYPE
  TColour = (Red, Green, Blue, White);
  TRec = RECORD A, B, C: LongInt; END;
  TMat = ARRAY[1..4, -2..2] OF LongInt;
  PMat = ^TMat;
VAR
  Neg: ARRAY[-5..5] OF Byte;
  Wd: ARRAY[3..9] OF Word;
  Lg: ARRAY[1000..1010] OF LongInt;
  Db: ARRAY[1..4] OF Double;
  Rc: ARRAY[2..5] OF TRec;
  ByChar: ARRAY['a'..'e'] OF LongInt;
  ByColour: ARRAY[Green..White] OF LongInt;
  M: TMat;
  P: PMat;
  I, J, K, Sum: LongInt;
  C: Char;
  Cl: TColour;

PROCEDURE FillVar(VAR A: TMat; Base: LongInt);
VAR R, S: LongInt;
BEGIN
  FOR R := 1 TO 4 DO
    FOR S := -2 TO 2 DO A[R, S] := Base + R * 10 + S;
END;

FUNCTION SumOpen(CONST A: ARRAY OF LongInt): LongInt;
VAR R: LongInt;
BEGIN
  Result := 0;
  FOR R := 0 TO High(A) DO Result := Result + A[R] * (R + 1);
END;

FUNCTION FrameArray(N: LongInt): LongInt;
VAR L: ARRAY[-3..3] OF LongInt; W: ARRAY[1..5] OF Word; R: LongInt;
BEGIN
  FOR R := -3 TO 3 DO L[R] := R * N;
  FOR R := 1 TO 5 DO W[R] := L[R - 3] + 100;
  Result := 0;
  FOR R := 5 DOWNTO 1 DO Result := Result * 3 + W[R] + L[3 - R + 1];
END;

BEGIN
  FOR I := -5 TO 5 DO Neg[I] := I + 10;
  Sum := 0;
  FOR I := -5 TO 5 DO Sum := Sum * 2 + Neg[I];
  WriteLn('neg ', Sum, ' ', Neg[-5], ' ', Neg[5]);

  FOR I := 3 TO 9 DO Wd[I] := I * 1000;
  FOR I := 1000 TO 1010 DO Lg[I] := I - 1000;
  I := 4;
  WriteLn('wd ', Wd[I], ' ', Wd[I + 1], ' ', Wd[I - 1], ' ', Wd[I + 5]);
  WriteLn('lg ', Lg[I + 996], ' ', Lg[1010 - I], ' ', Lg[I * 2 + 1000]);

  FOR I := 1 TO 4 DO Db[I] := I / 4;
  I := 4;
  WriteLn('db ', Db[1] + Db[2] * Db[4]:0:4, ' ', Db[I] - Db[I - 3]:0:4);

  FOR I := 2 TO 5 DO BEGIN Rc[I].A := I; Rc[I].B := I * I; Rc[I].C := Rc[I].A + Rc[I].B; END;
  Sum := 0;
  FOR I := 2 TO 5 DO Sum := Sum + Rc[I].C * Rc[7 - I].A;
  WriteLn('rc ', Sum, ' ', Rc[5].C, ' ', Rc[2].B);

  K := 0;
  FOR C := 'a' TO 'e' DO BEGIN ByChar[C] := Ord(C) * 2 + K; Inc(K); END;
  C := 'c';
  WriteLn('char ', ByChar['a'], ' ', ByChar[C], ' ', ByChar[Succ(C)], ' ', ByChar['e']);
  FOR Cl := Green TO White DO ByColour[Cl] := Ord(Cl) * 7;
  Cl := Blue;
  WriteLn('enum ', ByColour[Green], ' ', ByColour[Cl], ' ', ByColour[Succ(Cl)]);

  FillVar(M, 500);
  Sum := 0;
  FOR I := 1 TO 4 DO
    FOR J := -2 TO 2 DO Sum := Sum + M[I, J] * (J + 3);
  I := 4; J := 2;
  WriteLn('mat ', Sum, ' ', M[1, -2], ' ', M[4, 2], ' ', M[I - 2, J - 1]);
  New(P);
  P^ := M;
  P^[2, 0] := P^[2, 0] + P^[3, -1];
  I := 2;
  WriteLn('ptr ', P^[I, 0], ' ', P^[I + 1, -1], ' ', M[I, 0]);
  Dispose(P);

  WriteLn('open ', SumOpen(Lg), ' ', SumOpen(M[2]), ' ', SumOpen([4, 5, 6]));
  WriteLn('frame ', FrameArray(3), ' ', FrameArray(-7));

  { A stored element and a changed index: nothing read before may be reused. }
  I := 1001;
  Lg[I] := 77;
  J := Lg[I] + Lg[I + 1];
  I := I + 1;
  Lg[I] := J;
  K := Lg[I] + Lg[I - 1];
  Lg[I - 1] := K;
  WriteLn('store ', J, ' ', K, ' ', Lg[1001], ' ', Lg[1002]);
  I := 3;
  Wd[I] := 1;
  Wd[I + 1] := Wd[I] + 2;
  Wd[I + 2] := Wd[I + 1] + Wd[I];
  WriteLn('chain ', Wd[3], ' ', Wd[4], ' ', Wd[5]);

{$Q+}
  I := 7;
  WriteLn('checked ', Wd[I], ' ', Lg[I + 1000], ' ', M[I - 4, I - 9]);
{$Q-}
END.
