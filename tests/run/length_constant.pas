{ EXPECT
  output: 6 1 0 10 6 5
}
{ Length of a string literal or of a Char constant is a constant: it
  sizes an array and folds into other constants. }
PROGRAM LengthConstant;
CONST
  C = Length('hello') + 1;
  D = Length('x');
  E = Length('');
  Ch = 'q';
  F = Length(Ch) * 10;
  Title = 'abcde';
  G = Length(Title);
VAR
  A: ARRAY[1..C] OF Byte;
BEGIN
  WriteLn(C, ' ', D, ' ', E, ' ', F, ' ', SizeOf(A), ' ', G);
END.
