{ EXPECT
  output: show 5
  output: 42
  output: show 6
}
{ @ of a procedure and a function declared FORWARD, taken before their
  bodies (internal error GenAddrOp error 4 before) and after them. }
PROGRAM AddrOfForward;
TYPE
  TProc = PROCEDURE(N: LongInt);
  TFunc = FUNCTION(N: LongInt): LongInt;
VAR P: TProc; F: TFunc;
PROCEDURE Show(N: LongInt); FORWARD;
FUNCTION Twice(N: LongInt): LongInt; FORWARD;
PROCEDURE Setup;
BEGIN
  P := @Show;
  F := @Twice;
END;
PROCEDURE Show(N: LongInt);
BEGIN
  WriteLn('show ', N);
END;
FUNCTION Twice(N: LongInt): LongInt;
BEGIN
  Twice := 2 * N;
END;
BEGIN
  Setup;
  P(5);
  WriteLn(F(21));
  P := @Show;
  P(6);
END.
