{ EXPECT
  output: tags 0 1
  output: tags 1 0
  output: tags 0 2 1 0
  output: tags 2 0 1
  output: write True 1 A 65
}
{ Equal constants of different types stay apart under shared
  subexpressions: an integer literal next to a Boolean variable in an
  ARRAY OF CONST keeps its integer tag, a Char constant its Char tag,
  and written items keep their own types. }
program ConstTypesShared;
var
  B: Boolean;
  N: LongInt;
  C: Char;

procedure Show(const A: array of const);
var I: LongInt;
begin
  Write('tags');
  for I := 0 to High(A) do Write(' ', A[I].VType);
  WriteLn;
end;

begin
  B := True;
  Show([1, B]);
  Show([B, 1]);
  Show([1, 'c', B, 300]);
  C := 'A';
  N := 65;
  Show(['A', 65, True]);
  N := 1;
  WriteLn('write ', True, ' ', 1, ' ', 'A', ' ', 65);
end.
