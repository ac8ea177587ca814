{ EXPECT
  output: 0 True [x y inner outer after] 0
  output: 1 False [outer] 0
  output: 2 False [inner outer] 0
  output: 3 True [x y inner outer after] 3
  output: 2 False [inner outer] 3
  output: 0 True [x y inner outer after] 0
}
{ EXIT through nested FINALLY parts of a method with AnsiString locals,
  then calls taking the normal path: each call finds no leave number of an
  earlier call in its frame (the normal path after an EXIT of the call
  before skipped the statements after the inner TRY). }
PROGRAM ExitFinallyCalls;
TYPE
  TRunner = CLASS
    Last: LongInt;
    FUNCTION Run(A: LongInt): Boolean;
  END;

VAR
  Log: AnsiString;

FUNCTION TRunner.Run(A: LongInt): Boolean;
VAR
  S, T: AnsiString;
BEGIN
  Result := False;
  S := 'x';
  TRY
    IF A = 1 THEN Exit;
    T := S + ' y';
    TRY
      IF A = 2 THEN Exit;
      Log := Log + T + ' ';
    FINALLY
      Log := Log + 'inner ';
    END;
    Result := True;
  FINALLY
    Log := Log + 'outer';
  END;
  Log := Log + ' after';
  Last := A;
END;

PROCEDURE Call(R: TRunner; A: LongInt);
VAR
  B: Boolean;
BEGIN
  Log := '';
  B := R.Run(A);
  WriteLn(A, ' ', B, ' [', Log, '] ', R.Last);
END;

VAR
  R: TRunner;
  I: LongInt;
BEGIN
  R := TRunner.Create;
  FOR I := 0 TO 3 DO Call(R, I);
  Call(R, 2);
  Call(R, 0);
  R.Free;
END.
