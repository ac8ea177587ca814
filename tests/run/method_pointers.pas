{ EXPECT
  output: 105 8 1050
}
{ Method pointers: a procedure-of-object variable takes an instance's
  method and calls it with that instance; a method passed as an argument
  goes through an 8-byte temporary; a function-of-object variable is
  called in an expression. }
PROGRAM MP;
TYPE
  TNotify = PROCEDURE(N: LongInt) OF OBJECT;
  TGetter = FUNCTION: LongInt OF OBJECT;
  TThing = CLASS
    Base: LongInt;
    PROCEDURE Add(N: LongInt);
    FUNCTION Get: LongInt;
  END;
PROCEDURE TThing.Add(N: LongInt);
BEGIN
  Base := Base + N;
END;
FUNCTION TThing.Get: LongInt;
BEGIN
  Get := Base * 10;
END;
VAR
  A, B: TThing;
  P: TNotify;
  G: TGetter;
PROCEDURE Fire(Handler: TNotify; V: LongInt);
BEGIN
  Handler(V);
END;
BEGIN
  A := TThing.Create;
  B := TThing.Create;
  P := A.Add;
  P(5);
  P := B.Add;
  P(7);
  Fire(A.Add, 100);
  Fire(P, 1);
  G := A.Get;
  WriteLn(A.Base, ' ', B.Base, ' ', G);
END.
