{ EXPECT
  output: P Q 0
  output: P R 0
  output: 7
}
{ A variable of an empty record type has storage and a data symbol: it
  is passed to VAR and value parameters, also from a routine and beside
  other globals, and the link finds it. }
PROGRAM EmptyRecordVars;
TYPE
  TE = RECORD END;
VAR
  E: TE;
  After: LongInt;
  Pair: ARRAY[1..2] OF TE;

PROCEDURE P(VAR X: TE);
BEGIN
  IF SizeOf(X) = 0 THEN Write('P ');
END;

PROCEDURE Q(X: TE);
BEGIN
  WriteLn('Q ', SizeOf(X));
END;

PROCEDURE R;
BEGIN
  P(Pair[2]);
  WriteLn('R ', SizeOf(Pair));
END;

BEGIN
  After := 7;
  P(E);
  Q(E);
  R;
  WriteLn(After);
END.
