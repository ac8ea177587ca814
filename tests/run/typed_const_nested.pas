{ EXPECT
  output: True 3
  output: 4
}
{ A typed constant of a routine lives in the data, also when a routine
  nested in it reads or writes it: its value persists between calls. }
PROGRAM TypedConstNested;

PROCEDURE Outer;
CONST
  Flag: Boolean = False;
  Count: LongInt = 0;

  PROCEDURE Inner;

    PROCEDURE Deeper;
    BEGIN
      Inc(Count);
    END;

  BEGIN
    Flag := True;
    Deeper;
  END;

BEGIN
  Inner;
  IF Count = 3 THEN WriteLn(Flag, ' ', Count);
END;

FUNCTION Counted: LongInt;
CONST
  N: LongInt = 0;

  PROCEDURE Step;
  BEGIN
    N := N + 2;
  END;

BEGIN
  Step;
  Counted := N;
END;

VAR
  X: LongInt;
BEGIN
  Outer;
  Outer;
  Outer;
  X := Counted;
  X := Counted;
  WriteLn(X);
END.
