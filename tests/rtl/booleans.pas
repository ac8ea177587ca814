{ EXPECT
  output: and no
  output: or yes
  output: short-circuit calls 2
  output: and no
  output: or yes
  output: complete calls 4
  output: not yes
  output: xor no
  output: byte > 200 yes
  output: shortint < 0 yes
  output: word > 50000 yes
  output: integer < -20000 yes
  output: longint < 0 yes
  output: longword > 3000000000 yes
  output: longword >= longword yes
  output: char order yes
  output: string < yes
  output: string = yes
  output: string prefix yes
  output: ord true yes
}
{ Short-circuit evaluation, complete evaluation under $B+, comparisons of
  every integer size and of characters and strings. }
PROGRAM Booleans;
VAR
  Calls: Integer;
  B: Byte; SI: ShortInt; W: Word; I: Integer; L: LongInt; LW: LongWord;
  S, T: String;

FUNCTION Touch(V: Boolean): Boolean;
BEGIN
  Inc(Calls);
  Touch := V;
END;

PROCEDURE Show(const Name: String; V: Boolean);
BEGIN
  IF V THEN WriteLn(Name, ' yes') ELSE WriteLn(Name, ' no');
END;

BEGIN
  Calls := 0;
  Show('and', Touch(False) AND Touch(True));
  Show('or', Touch(True) OR Touch(False));
  WriteLn('short-circuit calls ', Calls);
{$B+}
  Calls := 0;
  Show('and', Touch(False) AND Touch(True));
  Show('or', Touch(True) OR Touch(False));
  WriteLn('complete calls ', Calls);
{$B-}
  Show('not', NOT Touch(False));
  Show('xor', (1 < 2) XOR (3 < 4));
  B := 250; SI := -5; W := 60000; I := -30000; L := -2000000000; LW := 4000000000;
  Show('byte > 200', B > 200);
  Show('shortint < 0', SI < 0);
  Show('word > 50000', W > 50000);
  Show('integer < -20000', I < -20000);
  Show('longint < 0', L < 0);
  Show('longword > 3000000000', LW > 3000000000);
  Show('longword >= longword', LW >= 4000000000);
  Show('char order', 'a' < 'b');
  S := 'abc'; T := 'abd';
  Show('string <', S < T);
  Show('string =', S = 'abc');
  Show('string prefix', 'ab' < S);
  Show('ord true', Ord(True) = 1);
END.
