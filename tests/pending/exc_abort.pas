{ EXPECT
  output: finally ran
  output: behind the statement
  output: EAbort in a constructor: nil
}
{ An EAbort raised inside TRY/FINALLY runs the finally part and ends
  there; out of a constructor it leaves nil. }
PROGRAM ExcAbort;
TYPE
  TQuiet = CLASS
    CONSTRUCTOR Create;
  END;

CONSTRUCTOR TQuiet.Create;
BEGIN
  RAISE EAbort.Create('');
END;

VAR
  Q: TQuiet;
BEGIN
  TRY
    RAISE EAbort.Create('silent');
  FINALLY
    WriteLn('finally ran');
  END;
  WriteLn('behind the statement');
  Q := TQuiet.Create;
  IF Q = NIL THEN WriteLn('EAbort in a constructor: nil');
END.
