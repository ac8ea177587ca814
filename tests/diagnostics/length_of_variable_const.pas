{ EXPECT
  compile: fail
  diag: Fatal Error at [10,17] in LENGTH_OF_VARIABLE_CONST.PAS  "Illegal factor (Length)"
}
{ Only the length of a literal or of a Char constant is a constant. }
PROGRAM LengthOfVariableConst;
VAR
  S: String;
CONST
  C = Length(S);
BEGIN
END.
