{ EXPECT
  output: abc-xyz! 8
  output: abc-x 5
  output: abcxy
  output: [] 0
  output: !1
  output: eq True
  output: ne True
  output: lt True
  output: gt False
  output: le True
  output: ge False
  output: prefix True
  output: high True
  output: empty False
  output: empty2 True
  output: sum ok
}
{ Short strings are joined into a temporary, copied into a shorter
  target with truncation, and compared with every relation (by
  characters, unsigned, then by length). }
PROGRAM ShortStrings;
VAR
  A, B, S: String;
  T: String[5];
  C: Char;

PROCEDURE Show(L: String; V: Boolean);
BEGIN
  WriteLn(L, ' ', V);
END;

BEGIN
  A := 'abc';
  B := 'xyz';
  C := '!';
  S := A + '-' + B + C;
  WriteLn(S, ' ', Length(S));
  T := S;
  WriteLn(T, ' ', Length(T));
  T := A + B;
  WriteLn(T);
  S := '';
  WriteLn('[', S, '] ', Length(S));
  S := C;
  WriteLn(S, Length(S));
  Show('eq', A = 'abc');
  Show('ne', A <> B);
  Show('lt', A < B);
  Show('gt', A > B);
  Show('le', 'abc' <= A);
  Show('ge', A >= 'abd');
  Show('prefix', 'ab' < A);
  Show('high', #200 > A);
  Show('empty', S = '');
  S := '';
  Show('empty2', S = '');
  IF A + B = 'abcxyz' THEN WriteLn('sum ok');
END.
