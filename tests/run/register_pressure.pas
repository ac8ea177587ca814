{ EXPECT
  output: calls 217 217
  output: nested 12 26
  output: in-in True
  output: in-deep 1177 480
  output: xor-chain 0
  output: bytes 0 none
  output: call-args -7 False
  output: byte-views 255 6 0
  output: spill-div 1 0 0 1
  output: spill-mul 6 2
  output: byte-family 1 9
  output: word-family 5 22
  output: freed-address 77
  output: shift-count 40 -5
  output: spill-word -20 -13 -6 1 8 15 22 29 36 43 50 57 64 71 78 13
}
{ Expressions that need more registers than there are, or more byte
  registers than four: shared values (at -O3) and operands held while a
  sibling is generated give their registers up or move, elements of IN
  and arguments of a call inside an expression keep nothing they no
  longer need, values in ESI or EDI reach a byte view, a divisor or factor
  goes onto the stack when every other register is taken, a word popped
  back goes to SI or DI when the registers with byte views are, and a
  byte view of a value in ESI, or a word register, is had by moving a
  held 32- or 16-bit value out of a register with byte views (never into
  ESI or EDI while an address in it is about to be read), and a shift
  with every register but ECX taken is made in its count's register. }
PROGRAM RegisterPressure;
TYPE
  TRec = RECORD A: LongInt; B: Integer; C: Byte; D: ShortInt; E: Word END;
  PRec = ^TRec;
VAR
  R: TRec;
  P: PRec;
  RA: ARRAY[0..3] OF TRec;
  A: ARRAY[0..15] OF LongInt;
  IA: ARRAY[0..15] OF Integer;
  L, G1, G7, X, Y, X1, X2, Y1, Y2: LongInt;
  G0, G2, Y8: Byte;
  G3, G4, S: ShortInt;
  G5: LongWord;
  W: Word;
  V1: Integer;
  Bo: Boolean;
  I: Integer;
  D4: LongInt; D5: Word; D6: Byte;
  DA: ARRAY[0..15] OF Integer;
  E0: ShortInt; E1, E3: LongInt;
  EA: ARRAY[0..15] OF LongInt;
  EB: ARRAY[0..15] OF Byte;
  M0, M1: Byte; M2: Integer; M3: Word; M5: LongInt;
  St22, St23: SET OF 0..31;
  W2: Byte; W3: Integer; W0: ShortInt;
  FA: ARRAY[0..15] OF LongInt; FB: ARRAY[0..15] OF Byte; FI: ARRAY[0..15] OF Integer;
  FG0: LongInt; FG4: Word;
  HG0: ShortInt; HG1, HG3: LongWord; HG7: Word; HP: PRec;

FUNCTION F(N: LongInt): LongInt;
BEGIN
  F := N * 2;
END;

FUNCTION F1(X: LongInt; Y: Integer): LongInt;
BEGIN
  F1 := X XOR (Y * 3);
END;

PROCEDURE Locals;
VAR
  V0: ShortInt;
BEGIN
  V0 := 3;
  IA[V0 AND 15] := Ord(((1 IN [178, 88..111]) XOR ((G3 + P^.E) > 1)) XOR
    ((1 >= F1(1, 1)) XOR ((W * Byte(V0)) >= 1)));
  Write('bytes ', IA[3]);
  IF Ord(P^.D < (G1 SHR G0)) <= Ord((-(-RA[Ord(1 = V0) AND 3].C) > Integer(3 - G0)) AND (V0 IN [59, 1])) THEN
    WriteLn(' ', IA[P^.B AND 15] SHR G1)
  ELSE
    WriteLn(' none');
END;

FUNCTION F3(A: ShortInt; B: Word; C: LongInt): LongInt;
BEGIN
  F3 := A + B - C;
END;

PROCEDURE FreedAddress;
VAR V1, V3: LongInt; V2: Word; K: Integer;
BEGIN
  FOR K := 0 TO 15 DO
  BEGIN
    FA[K] := K * 7 - 20; FB[K] := K * 13; FI[K] := 100 - K * 9;
  END;
  FG0 := 77; FG4 := 3;
  V1 := 5; V2 := 9; V3 := 2;
  IF (V1 - 174) <> ((NOT V1) * FI[(F3(1, V2, V3) - (FB[FG4 AND FG0 AND 15] AND FB[FA[15] AND 15])) AND 15]) THEN
    FA[1] := FG0;
  WriteLn('freed-address ', FA[1]);
END;

PROCEDURE ShiftCount;
VAR V0: LongInt;
BEGIN
  HG0 := -5; HG1 := 3; HG3 := 6; HG7 := 9; HP := @RA[2];
  V0 := 40;
  IF ((100 * HG1) AND (HG0 OR RA[((FB[((549847327 AND 65535) OR HG7) AND 15] - (HP^.A SHL (HG3 AND 3)))) AND 3].E)) < FA[HG7 AND 15] THEN
    V0 := HG0;
  Write('shift-count ', V0);
  HG1 := 0;
  IF ((100 * HG1) AND (HG0 OR RA[((FB[((549847327 AND 65535) OR HG7) AND 15] - (HP^.A SHL (HG3 AND 3)))) AND 3].E)) < FA[HG7 AND 15] THEN
    V0 := HG0;
  WriteLn(' ', V0);
END;

PROCEDURE Spills;
BEGIN
  FOR I := 0 TO 15 DO
  BEGIN
    DA[I] := 0; EA[I] := I * 7 - 20; EB[I] := I * 13;
  END;
  D4 := 5; D5 := 300; D6 := 7;
  IF 1 < D6 THEN
    DA[(D5 - (D4 + RA[(-Ord(((D5 MOD (D6)) = ((EB[(1) AND 15]) DIV ((D4) + 1))))) AND 3].E)) AND 15] := Word(S);
  Write('spill-div ', DA[7], ' ', DA[2]);
  D4 := 1; DA[7] := 0;
  IF 1 < D6 THEN
    DA[(D5 - (D4 + RA[(-Ord(((D5 MOD (D6)) = ((EB[(1) AND 15]) DIV ((D4) + 1))))) AND 3].E)) AND 15] := Word(S);
  WriteLn(' ', DA[7], ' ', DA[2]);
  M0 := 1; M1 := 6; M2 := -9; M3 := 0; M5 := 3;
  FOR I := 0 TO 15 DO DA[I] := 100 - I * 9;
  IF ((M0 AND 31) SHL M3) < 2 THEN
    M5 := ((1 * M2) AND RA[((M1 AND RA[(Ord((M0 < (M3 * M5)) XOR (1 <= DA[M0 AND 15]))) AND 3].E)) AND 3].E);
  Write('spill-mul ', M5);
  M2 := -2; M1 := 1;
  IF ((M0 AND 31) SHL M3) < 2 THEN
    M5 := ((1 * M2) AND RA[((M1 AND RA[(Ord((M0 < (M3 * M5)) XOR (1 <= DA[M0 AND 15]))) AND 3].E)) AND 3].E);
  WriteLn(' ', M5);
  St22 := [1, 9, 20]; St23 := [20]; M5 := 33;
  St22 := ((([9, Byte((M5 AND 31))] * St22) - St23) - ([] - St23));
  Write('byte-family');
  FOR I := 0 TO 31 DO IF I IN St22 THEN Write(' ', I);
  WriteLn;
  FOR I := 0 TO 15 DO EA[I] := I * 7 - 20;
  FOR I := 0 TO 3 DO RA[I].C := I + 250;
  R.E := 60000; W2 := 7; W3 := 22; W0 := -3; M5 := 5;
  IF (23 <= EA[1]) = ((W0 AND 196) <= RA[(W2 AND (R.E AND W3)) AND 3].C) THEN M5 := Ord(W3);
  Write('word-family ', M5);
  EA[1] := 30;
  IF (23 <= EA[1]) = ((W0 AND 196) <= RA[(W2 AND (R.E AND W3)) AND 3].C) THEN M5 := Ord(W3);
  WriteLn(' ', M5);
  EA[1] := -13;
  FOR I := 0 TO 15 DO DA[I] := 0;
  DA[2] := 1;
  E0 := -5; E1 := 7; E3 := 2;
  EA[(E3 OR (E1 - EA[(Ord((Ord(1) <> E1) OR ((NOT Ord((E0 AND (-RA[1].E)) >= E3)) < 1)) + DA[2]) AND 15])) AND 15] := Ord(EB[1]);
  FreedAddress;
  ShiftCount;
  Write('spill-word');
  FOR I := 0 TO 15 DO Write(' ', EA[I]);
  WriteLn;
END;

BEGIN
  P := @R;
  R.A := 5; R.B := -7; R.C := 200; R.D := -3; R.E := 60000;
  FOR I := 0 TO 3 DO
  BEGIN
    RA[I].A := I * 1000 + 1; RA[I].B := -I; RA[I].C := I + 250; RA[I].D := I - 2; RA[I].E := I * 3;
  END;
  FOR I := 0 TO 15 DO
  BEGIN
    A[I] := 15 - I; IA[I] := 100 - I * 9;
  END;
  G1 := 2;
  L := F(7) + (P^.A + (99 * G1));
  Write('calls ', L);
  L := F(7) + (P^.A + (99 * G1)) * (F(1) - 1);
  WriteLn(' ', L);

  I := 3;
  L := A[A[I] - A[A[I + 1] - 5]];
  Write('nested ', L);
  L := A[A[A[A[A[I]]]] AND 15] + A[A[I + 1] - A[A[I + 2] - 5]];
  WriteLn(' ', L);

  X := 5; Y := 6; X1 := 1; X2 := 10; Y1 := 2; Y2 := 8;
  WriteLn('in-in ', ((X IN [X1 + 1..X2]) AND (Y IN [Y1 + 1..Y2])) OR ((X IN [X1 + 1..X2]) AND (Y IN [Y1 + 1..Y2])));

  S := 1; W := 3;
  IA[15] := (RA[1].A + 176) AND (NOT RA[(W XOR Ord(1 IN [Ord(1 IN [S AND 127, 1]) AND 127, 187, 18])) AND 3].D);
  Write('in-deep ', IA[15]);
  V1 := 4;
  G0 := 1; G3 := 0; G4 := 9; S := 5;
  IA[1] := RA[1].D + RA[(S MOD F1(RA[(Ord(V1 < G4) OR Ord(G3 + S)) AND 3].D, V1)) AND 3].B;
  WriteLn(' ', IA[1] * 120 DIV (IA[1] + 1) - IA[1] * 120);

  Bo := ((1 IN [27..75]) XOR ((R.D XOR RA[(Ord(((R.D OR V1) SHL P^.A) < RA[V1 AND 3].B)) AND 3].A) = G0));
  WriteLn('xor-chain ', Ord(Bo));

  W := 1; G3 := 0;
  Locals;

  G5 := 1; G4 := 2; G7 := 3; G0 := 1; G2 := 4; G1 := 0;
  G5 := Byte((F1(G5, G4) AND (G7 OR G0)) <= Ord(((Ord(A[Byte(G2 - 65535) AND 15] >=
    Ord((1 >= (G7 DIV 3)) OR ((RA[G0 AND 3].D + G1) < 1))) AND (G2 XOR 713001871)) > G1) = (3 <= G7)));
  WriteLn('call-args ', R.B + Integer(G5), ' ', G5 > 1);

  Y8 := 3; S := -7;
  A[ShortInt(S SHR (Y8 AND 3)) AND 15] := Y8;
  L := S SHR (Y8 AND 3);
  Write('byte-views ', L AND 255, ' ', A[(-7) AND 15]);
  WriteLn(' ', Ord((((R.A OR G1) <> 1) XOR ((G5 AND 255) IN [92])) XOR (A[1] > W)));

  S := 1;
  Spills;
END.
