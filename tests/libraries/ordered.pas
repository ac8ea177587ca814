{ Three exports whose list order is not their names' order: an importer
  finds each by name. }
LIBRARY Ordered;
VAR
  Calls: LongInt;
  Table: ARRAY[0..2] OF LongInt;

FUNCTION Zeta(X: LongInt): LongInt; EXPORT;
BEGIN
  Inc(Calls);
  Zeta := X + 1000 + Table[2];
END;

FUNCTION Alpha(X: LongInt): LongInt; EXPORT;
BEGIN
  Inc(Calls);
  Alpha := X * 2 + Table[0];
END;

FUNCTION Mid(X: LongInt): LongInt; EXPORT;
BEGIN
  Inc(Calls);
  Mid := X - 7 + Calls;
END;

EXPORTS
  Zeta NAME 'Zeta', Alpha NAME 'Alpha', Mid NAME 'Mid';

BEGIN
  Table[0] := 1;
  Table[2] := 3;
END.
