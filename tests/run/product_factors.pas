{ EXPECT
  output: mat -914286689 0 13 -22
  output: small -2000 1500 -2500
  output: word 72004 180004 315007
  output: byte 165 1075 285
  output: reg 20 0 1
  output: ptr -22 66 484
  output: mixed 1200 5400300 -3000
  output: checked -3 -2
  output: checked 70 29
}
{ Products whose right factor is read through the accumulator's
  registers (an element of an array addressed through EAX or EDX), with
  a left factor in memory, in a register or read through another
  register; LongInt, SmallInt, Word and Byte factors, the products of a
  row and a column, under $Q+ as well. }
PROGRAM ProductFactors;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
CONST
  N = 4;
TYPE
  TMat = ARRAY[1..N, 1..N] OF LongInt;
VAR
  A, B, C: TMat;
  SA, SB: ARRAY[0..5] OF SmallInt;
  WA, WB: ARRAY[-2..3] OF Word;
  BA, BB: ARRAY[1..6] OF Byte;
  I, J, K, Sum, Check: LongInt;
  P: ^LongInt;
  W: Word;
  R: LongInt;

FUNCTION Three: LongInt;
BEGIN
  Three := 3;
END;

PROCEDURE Checked(VAR X: TMat; I, J: LongInt);
BEGIN
{$Q+}
  WriteLn('checked ', X[I, J] * X[J, I], ' ', A[I, J] * X[J, I] + 1);
{$Q-}
END;

BEGIN
  FOR I := 1 TO N DO
    FOR J := 1 TO N DO BEGIN
      A[I, J] := (I * 7 + J * 3) MOD 11 - 5;
      B[I, J] := (I * 5 - J * 11) MOD 13;
    END;
  Check := 0;
  FOR I := 1 TO N DO
    FOR J := 1 TO N DO BEGIN
      Sum := 0;
      FOR K := 1 TO N DO Sum := Sum + A[I, K] * B[K, J];
      C[I, J] := Sum;
      Check := Check * 31 + Sum;
    END;
  WriteLn('mat ', Check, ' ', C[1, 1], ' ', C[N, N], ' ', C[2, 3]);
  FOR I := 0 TO 5 DO BEGIN
    SA[I] := I * 1000 - 2500;
    SB[5 - I] := 7 - I * 3;
    WA[I - 2] := I * 9000 + 1;
    WB[3 - I] := I + 2;
    BA[I + 1] := I * 40 + 15;
    BB[6 - I] := I + 1;
  END;
  I := 2; J := 4; K := 1;
  WriteLn('small ', SA[I] * SB[J], ' ', SA[J] * SB[I + K], ' ', SB[K] * SA[J - K]);
  WriteLn('word ', WA[I - 2] * WB[J - 3], ' ', WA[J - 1] * WB[K], ' ', LongInt(WA[3]) * WB[-2]);
  WriteLn('byte ', BA[I] * BB[J], ' ', BA[6] * BB[K + 1], ' ', BB[J] * BA[I + K]);
  { A left factor already in a register, and one read through a pointer. }
  R := Three;
  WriteLn('reg ', (R + I) * A[J, K], ' ', Three * B[K, J], ' ', A[I, J] * (R - J));
  P := @C[2, 2];
  WriteLn('ptr ', P^ * A[I, K], ' ', A[K, I] * P^, ' ', P^ * P^);
  W := 300;
  WriteLn('mixed ', W * WB[J - 3], ' ', WA[0] * W, ' ', SA[K] * A[I, J] * B[J, I]);
  Checked(A, 1, 2);
  Checked(B, 2, 3);
END.
