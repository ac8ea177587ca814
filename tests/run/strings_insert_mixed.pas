{ EXPECT
  output: abxyzcd
  output: 1xyz2
  output: headtail!
  output: xyz-abc
  output: ab<>cd
}
program StringsInsertMixed;

{ INSERT of an AnsiString into a short string works on a short-string
  copy of the source, cut to the target's length; into an AnsiString
  target it stays an AnsiString insert. }

var
  A: AnsiString;
  S: String;
  T: String[5];
  Target: AnsiString;

begin
  A := 'xyz';
  S := 'abcd';
  Insert(A, S, 3);
  WriteLn(S);
  T := '12345';
  Insert(A, T, 2);
  WriteLn(T);
  A := 'tail';
  S := 'head';
  Insert(A + '!', S, 5);
  WriteLn(S);
  A := 'xyz-';
  Target := 'abc';
  Insert(A, Target, 1);
  WriteLn(Target);
  S := 'abcd';
  Target := '<>';
  Insert(Target, S, 3);
  WriteLn(S);
end.
