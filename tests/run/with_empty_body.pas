{ EXPECT
  output: 15 3
  output: 10 101
}
{ WITH r DO; and WITH r DO END have an empty body: the statement after
  the ";" belongs to the enclosing sequence, not to the WITH. }
PROGRAM WithEmptyBody;
TYPE
  TR = RECORD n: LongInt END;
VAR
  r: TR;
  n: LongInt;

PROCEDURE EmptyLast;
BEGIN
  WITH r DO; END;

PROCEDURE EmptyBeforeElse;
BEGIN
  IF n > 100 THEN WITH r DO ELSE n := 101;
END;

BEGIN
  r.n := 10;
  n := 1;
  WITH r DO;
  n := n + 1;
  WITH r DO n := n + 5;
  WITH r, r DO;
  n := n + 1;
  EmptyLast;
  WriteLn(r.n, ' ', n);
  r.n := 10;
  n := 0;
  EmptyBeforeElse;
  WriteLn(r.n, ' ', n);
END.
