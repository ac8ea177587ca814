{ EXPECT
  output: 4294967295.0 3000000000.0 -2147483648.0 3000000000.0
  output: -5.0 -2147483648.0 -3000000000.0 -2147483646.0
  output: 0111 1111
  output: 3000000000.0 -5.0 2147483647.0 3000000000.0
  output: 3000000000.00 4000000.00 3000000000.00
}
{ Integer constants from 2^31 on (LongWord) meeting reals keep their
  value: on either side of an operator, in a comparison, as an argument
  for a Double or Currency parameter and assigned to a Currency (they
  were read as signed: 3000000000 became -1294967296). }
PROGRAM LongWordConstantsReal;
VAR R, S, T: Double; E: Extended; X: Single; C: Currency; W: LongWord;

PROCEDURE P(D: Double);
BEGIN
  Write(D:0:1);
END;

PROCEDURE Q(D: Currency);
BEGIN
  Write(D:0:2);
END;

BEGIN
  S := 0; T := 1;
  R := 4294967295 + S; Write(R:0:1);
  R := 3000000000; Write(' ', R:0:1);
  E := S - 2147483648; Write(' ', E:0:1);
  X := 3000000000 * (S + 1); WriteLn(' ', X:0:1);
  WriteLn((S - 5):0:1, ' ', (S - 2147483648):0:1, ' ', (S - 3000000000):0:1, ' ', (T - 2147483647):0:1);
  WriteLn(Ord(3000000000 <= S), Ord(S < 4000000000), Ord(4000000000 > S), Ord(T < 2147483647), ' ',
    Ord(S <= 2147483648), Ord(S < 5), Ord(-5 < S), Ord(4294967295 > T));
  P(3000000000); Write(' '); P(-5); Write(' '); P(2147483647); Write(' ');
  W := 3000000000; P(W); WriteLn;
  C := 3000000000; Write(C:0:2, ' ');
  C := 4000000; Write(C:0:2, ' ');
  Q(3000000000); WriteLn;
END.
