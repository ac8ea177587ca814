{ EXPECT
  output: Torva Pascal/2 Runtime error 214
  exit: 214
}
{ A virtual call on a block without a method table ends the program with
  run-time error 214. }
PROGRAM NoVmt;
TYPE
  TBase = CLASS
    PROCEDURE Run; VIRTUAL;
  END;
PROCEDURE TBase.Run;
BEGIN
  WriteLn('not reached');
END;
VAR
  P: Pointer;
BEGIN
  GetMem(P, 16);
  TBase(P).Run;
END.
