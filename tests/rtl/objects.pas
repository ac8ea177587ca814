{ EXPECT
  output: value 13
  output: value 22
  output: local 6
  output: done 3
}
{ OBJECT types: static and virtual methods, constructors called through
  New(P, Init), destructors through Dispose(P, Done), inheritance. }
PROGRAM Objects;
TYPE
  PCounter = ^TCounter;
  TCounter = OBJECT
    Count: LongInt;
    CONSTRUCTOR Init(Start: LongInt);
    DESTRUCTOR Done; VIRTUAL;
    PROCEDURE Step; VIRTUAL;
    FUNCTION Value: LongInt;
  END;
  PDouble = ^TDouble;
  TDouble = OBJECT(TCounter)
    PROCEDURE Step; VIRTUAL;
  END;
VAR
  Finished: Integer;
  P: PCounter;
  Local: TCounter;

CONSTRUCTOR TCounter.Init(Start: LongInt);
BEGIN
  Count := Start;
END;

DESTRUCTOR TCounter.Done;
BEGIN
  Inc(Finished);
END;

PROCEDURE TCounter.Step;
BEGIN
  Inc(Count);
END;

FUNCTION TCounter.Value: LongInt;
BEGIN
  Value := Count;
END;

PROCEDURE TDouble.Step;
BEGIN
  TCounter.Step;
  Count := Count * 2;
END;

PROCEDURE Run(C: PCounter);
VAR I: Integer;
BEGIN
  FOR I := 1 TO 3 DO C^.Step;
  WriteLn('value ', C^.Value);
END;

BEGIN
  Finished := 0;
  New(P, Init(10));
  Run(P);
  Dispose(P, Done);
  P := New(PDouble, Init(1));
  Run(P);
  Dispose(P, Done);
  Local.Init(5);
  Local.Step;
  WriteLn('local ', Local.Value);
  Local.Done;
  WriteLn('done ', Finished);
END.
