{ EXPECT
  output: hello wor|11
  output: 255 aaab
  output: abc<abd True
  output: ab<abc True
  output: B>ABC True
  output: empty= True
  output: #0<#255 True
  output: a#0>a True
  output: equal True False
  output: registers 1 2 3
}
{ Short-string assignment cut to the declared length, joins cut at 255
  characters, equality and ordering with unsigned characters; the values
  held in variables around the calls survive. }
PROGRAM ShortStrings;
VAR
  S9: String[9];
  S, T: String;
  I, A, B, C: LongInt;
BEGIN
  S := 'hello world';
  S9 := S;
  WriteLn(S9, '|', Length(S));
  S := '';
  FOR I := 1 TO 200 DO S := S + 'a';
  T := '';
  FOR I := 1 TO 200 DO T := T + 'b';
  S := S + T;
  WriteLn(Length(S), ' ', S[197], S[198], S[200], S[201]);
  S := 'abc';
  T := 'abd';
  WriteLn('abc<abd ', S < T);
  S := 'ab';
  T := 'abc';
  WriteLn('ab<abc ', S < T);
  S := 'B';
  T := 'ABC';
  WriteLn('B>ABC ', S > T);
  S := '';
  T := '';
  WriteLn('empty= ', S = T);
  S := #0;
  T := #255;
  WriteLn('#0<#255 ', S < T);
  S := 'a'#0;
  T := 'a';
  WriteLn('a#0>a ', S > T);
  S := 'same';
  T := 'same';
  WriteLn('equal ', S = T, ' ', S <> T);
  A := 1;
  B := 2;
  C := 3;
  S := 'x';
  FOR I := 1 TO 3 DO BEGIN
    S := S + S;
    IF S = T THEN A := 0;
  END;
  WriteLn('registers ', A, ' ', B, ' ', C);
END.
