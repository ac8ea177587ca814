{ EXPECT
  output: 26
  output: -40
  output: 2
  output: 2
  output: 7
  output: 64
  output: 4
}
{ Statements deep enough to need every register: array elements through
  pointers (an address in a base and an index register) held on the left
  of operators whose right operand needs more registers than are left,
  and a call's argument reused after the call. }
PROGRAM DeepExprs;
TYPE
  A = ARRAY[0..15] OF LongInt;
  PA = ^A;
  TM = ARRAY[0..3, 0..3] OF LongInt;
VAR
  P, Q, R, S, T, U, V: PA;
  I, J, K, L, M, N, O, X: LongInt;
  G: TM;
  PM: ^TM;
  W: Word;

FUNCTION F(A, B: LongInt): LongInt;
BEGIN
  F := A * 3 - B;
END;

BEGIN
  New(P); New(Q); New(R); New(S); New(T); New(U); New(V); New(PM);
  FOR I := 0 TO 15 DO
  BEGIN
    P^[I] := I + 1; Q^[I] := I * 2; R^[I] := 15 - I; S^[I] := I XOR 5;
    T^[I] := I DIV 3; U^[I] := I MOD 4; V^[I] := (I * 7) AND 15;
  END;
  FOR I := 0 TO 3 DO
    FOR J := 0 TO 3 DO
    BEGIN
      G[I, J] := I * 4 + J;
      PM^[I, J] := 16 - G[I, J];
    END;
  I := 1; J := 2; K := 3; L := 4; M := 5; N := 6; O := 7;
  X := P^[I] + (Q^[J] + (R^[K] + (S^[L] + (T^[M] + (U^[N] + (V^[O] + P^[J]))))));
  WriteLn(X);
  X := P^[I] * (Q^[J] - (R^[K] * (S^[L] - (T^[M] * (U^[N] - (V^[O] * P^[J]))))));
  WriteLn(X);
  X := P^[I] - (Q^[J] DIV (R^[K] + (S^[L] MOD (T^[M] + (U^[N] + (V^[O] - P^[J]) * 3) + 1) + 1)));
  WriteLn(X);
  X := PM^[I AND 3, J AND 3] + (PM^[K AND 3, L AND 3] * (PM^[M AND 3, N AND 3] - (PM^[O AND 3, I AND 3]
       + F(PM^[J AND 3, K AND 3], G[L AND 3, M AND 3] + PM^[N AND 3, O AND 3]))));
  WriteLn(X);
  X := P^[Q^[R^[S^[T^[U^[V^[I]]]]] AND 15] AND 15];
  WriteLn(X);
  X := (P^[I] SHL (Q^[J] AND 7)) + ((R^[K] SHL (S^[L] AND 7)) + ((T^[M] SHR (U^[N] AND 3)) + (V^[O] SHL (P^[J] AND 7))));
  WriteLn(X);
  W := 0;
  FOR K := 2 DOWNTO 1 DO W := F((LongInt(W) + J) AND F(J, I), -I);
  WriteLn(W);
END.
