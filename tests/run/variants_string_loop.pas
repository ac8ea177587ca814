{ EXPECT
  output: work abcdef!g abc def!
  output: live 0
}
{ Joins and comparisons of string Variants inside a loop, a Char joined
  to a string, and no AnsiString block left alive afterwards. }
PROGRAM V7;
VAR
  Base, I: LongInt;
  S: String;

PROCEDURE Work;
VAR
  V, W, X: Variant;
  A: AnsiString;
  K: Integer;
BEGIN
  V := 'abc';
  W := 'def';
  FOR K := 1 TO 3 DO BEGIN
    X := V + W;
    X := X + 'g';
    IF X = 'abcdefg' THEN W := W + '!';
    IF V < W THEN A := X;
  END;
  S := X;
  A := V;
  X := A;
  WriteLn('work ', S, ' ', A, ' ', W);
END;

BEGIN
  Base := AnsiBlocksLive;
  Work;
  WriteLn('live ', AnsiBlocksLive - Base);
END.
