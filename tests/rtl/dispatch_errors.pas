{ EXPECT
  output: Torva Pascal/2 Runtime error 210
  exit: 210
}
{ Calling an abstract method ends the program with run-time error 210. }
PROGRAM DispatchErrors;
TYPE
  TBase = CLASS
    PROCEDURE Run; VIRTUAL; ABSTRACT;
  END;
VAR
  B: TBase;
BEGIN
  B := TBase.Create;
  B.Run;
  WriteLn('not reached');
END.
