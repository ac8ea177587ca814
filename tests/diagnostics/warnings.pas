{ EXPECT
  exit: 0
  diag: Warning at [11,5] in WARNINGS.PAS  "Function should return a value in NoResult"
  diag: Warning at [15,9] in WARNINGS.PAS  "Possible use of variable before definition (I)"
}
{$W1+}
PROGRAM Warnings;
FUNCTION NoResult(A: Integer): Integer;
BEGIN
  IF A > 0 THEN ;
END;
PROCEDURE UseBefore;
VAR I, J: Integer;
BEGIN
  J := I;
END;
BEGIN
  UseBefore;
END.
