{ EXPECT
  output: casts 344 48928 88
  output: short-moves 9 9
  output: constant-right True False True
  output: count-in-ch 0 -81
  output: shared-base xyz... 3 z
  output: in-skipped 200 202 10 201 203 11 200 202 11 201 202 10
}
{ Values kept for later uses (-O3) and values held while code that jumps
  is generated: casts of one value to two types are two values, a held
  value stays in its register on every path through AND and OR (a move
  of it would be made on one path only), an AND or OR whose last operand
  is a constant still gives 0 or 1 on every path, and a shift count in
  CH does not overwrite a value kept in CL; a value first computed for a
  variable element of IN is computed on every path, not only when the
  elements before it did not match; an index read through the pointer
  that also addresses the array does not overwrite it. }
PROGRAM SharedValues;
TYPE
  TRec = RECORD A: LongInt; B: Integer; C: Byte; D: ShortInt; E: Word END;
VAR
  G0, G5: LongInt;
  G4, G6: Byte;
  G2: ShortInt;
  G7: Integer;
  L: LongInt;
  A: ARRAY[0..15] OF LongInt;
  BA: ARRAY[0..15] OF Byte;
  IA: ARRAY[0..15] OF Integer;
  RA: ARRAY[0..3] OF TRec;
  I: Integer;

FUNCTION F2(B: Byte): Word;
BEGIN
  F2 := B * 257;
END;

PROCEDURE Moves;
VAR
  V1: Word;
BEGIN
  V1 := 9;
  A[(BA[Ord(((V1 AND 255) IN [147]) AND (1 = (RA[G4 AND 3].B AND 255))) AND 15] + 196) AND 15] := V1;
  Write('short-moves ', A[(BA[1] + 196) AND 15]);
  A[4] := 0;
  A[(BA[Ord(((V1 AND 255) IN [9]) OR (1 = (RA[G4 AND 3].B AND 255))) AND 15] + 196) AND 15] := V1;
  WriteLn(' ', A[(BA[1] + 196) AND 15]);
END;

PROCEDURE CountInCh;
VAR
  V0, V1: ShortInt;
BEGIN
  V0 := 0; V1 := -81;
  CASE G2 AND 31 OF
    26..31, 20: WriteLn('x');
    4, 17: ;
    7, 5, 6: ;
  ELSE
    A[(Integer(IA[((V1 SHR (G6 AND 15)) + V0) AND 15]) * IA[(-138581954) AND 15]) AND 15] := G7 MOD (NOT ((-RA[V0 AND 3].E) MOD 1));
    WriteLn('count-in-ch ', A[((-138581954) SHL G7) AND 15], ' ', V1);
  END;
END;

TYPE
  TBuf = RECORD Len: LongInt; Data: ARRAY[0..15] OF Char END;
  PBuf = ^TBuf;
VAR
  Buf: PBuf;
  Ch: Char;
  PCh: ^Char;

PROCEDURE SharedBase;
VAR K: Integer;
BEGIN
  New(Buf);
  Buf^.Len := 0;
  FOR K := 0 TO 15 DO Buf^.Data[K] := '.';
  Ch := 'x'; PCh := @Ch;
  FOR K := 1 TO 3 DO
  BEGIN
    Move(PCh^, Buf^.Data[Buf^.Len], 1);
    Inc(Buf^.Len);
    Ch := Succ(Ch);
  END;
  Write('shared-base ');
  FOR K := 0 TO 5 DO Write(Buf^.Data[K]);
  Dec(Buf^.Len);
  Ch := Buf^.Data[Buf^.Len];
  WriteLn(' ', Buf^.Len + 1, ' ', Ch);
  Dispose(Buf);
END;

PROCEDURE InSkipped;
VAR
  X, P, Q: LongInt;
BEGIN
  P := 10; Q := 20;
  Write('in-skipped');
  FOR X := 0 TO 3 DO
  BEGIN
    Write(' ', Ord(X IN [1, P * Q, 3]) + P * Q);
    Write(' ', Ord(X IN [1, P * Q .. P * Q + 2]) + (P * Q + 2));
    Write(' ', Ord(X IN [1..2, P MOD Q]) + (P MOD Q));
  END;
  WriteLn;
END;

BEGIN
  FOR I := 0 TO 15 DO
  BEGIN
    A[I] := I * 7 - 20; IA[I] := 100 - I * 9; BA[I] := 0;
  END;
  FOR I := 0 TO 3 DO
  BEGIN
    RA[I].A := I * 1000 + 1; RA[I].B := -I; RA[I].C := I + 250; RA[I].D := I - 2; RA[I].E := I * 3;
  END;
  G0 := 300;
  L := LongWord(G0) + Byte(G0);
  Write('casts ', L);
  L := Integer(G0 * 300) + Word(G0 * 300);
  Write(' ', L);
  L := Byte(G0) + ShortInt(G0) - Word(G0) + 300;
  WriteLn(' ', L);

  Moves;

  G0 := 0; G4 := 0;
  Write('constant-right ', (F2(RA[G0 AND 3].C) > (G4 * 1)) OR True);
  Write(' ', (F2(RA[G0 AND 3].C) > (G4 * 1)) AND False);
  WriteLn(' ', NOT ((F2(RA[G0 AND 3].C) < (G4 * 1)) AND True));

  G6 := 167; G7 := 0;
  CountInCh;
  SharedBase;
  InSkipped;
END.
