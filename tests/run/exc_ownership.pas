{ EXPECT
  output: replaced: outer
  output: replaced across calls: second
  output: caught again inside: mine
  output: handler goes on: mine
  output: quiet finally
  output: behind quiet finally
  output: quiet passes the ON list
  output: bare raise of quiet returns: quiet 2
  output: quiet constructor: nil
  output: inherited constructor: nil, freed once
  output: inherited FAIL: nil, freed once
  output: live 0, quiet 0, broken 0
  output: raise at: 4660
  output: raise at a variable named at: 4661
}
{ Who frees an exception object: one replaced by another raised in its
  handler goes when the new one lands beyond it; a bare RAISE caught
  inside the handler leaves the handler's object to the handler's end;
  an EAbort that ends silently (at a FINALLY end, at a constructor's
  frame, behind an ON list that does not take it) is freed once, and a
  bare RAISE of it returns into the handler, which still owns it; the
  half-built instance of a constructor that raises or FAILs inside
  INHERITED Create is freed once, by the innermost constructor's frame. }
PROGRAM ExcOwnership;
VAR
  Live, Quiet, Broken: LongInt;
TYPE
  EMine = CLASS(SysException)
    CONSTRUCTOR Make(const Msg: String);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  EQuiet = CLASS(EAbort)
    Code: LongInt;
    CONSTRUCTOR Make(ACode: LongInt);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  TBroken = CLASS
    CONSTRUCTOR Create;
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  TBrokenChild = CLASS(TBroken)
    CONSTRUCTOR Create;
    CONSTRUCTOR Refuse;
  END;
  TRefusingChild = CLASS(TBrokenChild)
    CONSTRUCTOR Refuse;
  END;

CONSTRUCTOR EMine.Make(const Msg: String);
BEGIN
  INHERITED Create(Msg);
  Inc(Live);
END;

DESTRUCTOR EMine.Destroy;
BEGIN
  Dec(Live);
  INHERITED Destroy;
END;

CONSTRUCTOR EQuiet.Make(ACode: LongInt);
BEGIN
  INHERITED Create('quiet');
  Code := ACode;
  Inc(Quiet);
END;

DESTRUCTOR EQuiet.Destroy;
BEGIN
  Dec(Quiet);
  INHERITED Destroy;
END;

CONSTRUCTOR TBroken.Create;
BEGIN
  Inc(Broken);
  RAISE EQuiet.Make(3);
END;

DESTRUCTOR TBroken.Destroy;
BEGIN
  Dec(Broken);
END;

CONSTRUCTOR TBrokenChild.Create;
BEGIN
  INHERITED Create;
  WriteLn('not reached');
END;

CONSTRUCTOR TBrokenChild.Refuse;
BEGIN
  Inc(Broken);
  FAIL;
END;

CONSTRUCTOR TRefusingChild.Refuse;
BEGIN
  INHERITED Refuse;
  WriteLn('not reached');
END;

{ Raises in its handler: the first object is replaced. }
PROCEDURE Replace;
BEGIN
  TRY
    RAISE EMine.Make('first');
  EXCEPT
    ON EMine DO RAISE EMine.Make('second');
  END;
END;

VAR
  B: TBroken;
  C: TBrokenChild;
  R: TRefusingChild;
  At: Pointer;
BEGIN
  Live := 0;
  Quiet := 0;
  Broken := 0;
  TRY
    TRY
      RAISE EMine.Make('inner');
    EXCEPT
      ON EMine DO RAISE EMine.Make('outer');
    END;
  EXCEPT
    ON E: EMine DO WriteLn('replaced: ', E.GetMessage);
  END;

  TRY
    Replace;
  EXCEPT
    ON E: EMine DO WriteLn('replaced across calls: ', E.GetMessage);
  END;

  TRY
    RAISE EMine.Make('mine');
  EXCEPT
    ON E: EMine DO BEGIN
      TRY
        RAISE;
      EXCEPT
        ON F: EMine DO WriteLn('caught again inside: ', F.GetMessage);
      END;
      WriteLn('handler goes on: ', E.GetMessage);
    END;
  END;

  TRY
    RAISE EQuiet.Make(1);
  FINALLY
    WriteLn('quiet finally');
  END;
  WriteLn('behind quiet finally');

  TRY
    RAISE EQuiet.Make(1);
  EXCEPT
    ON EMine DO WriteLn('wrong handler');
  END;
  WriteLn('quiet passes the ON list');

  TRY
    RAISE EQuiet.Make(2);
  EXCEPT
    ON E: EQuiet DO BEGIN
      RAISE;
      WriteLn('bare raise of quiet returns: ', E.GetMessage, ' ', E.Code);
    END;
  END;

  B := TBroken.Create;
  IF B = NIL THEN WriteLn('quiet constructor: nil');
  C := TBrokenChild.Create;
  IF (C = NIL) AND (Broken = 0) THEN WriteLn('inherited constructor: nil, freed once');
  R := TRefusingChild.Refuse;
  IF (R = NIL) AND (Broken = 0) THEN WriteLn('inherited FAIL: nil, freed once');

  WriteLn('live ', Live, ', quiet ', Quiet, ', broken ', Broken);

  TRY
    RAISE EMine.Make('at') AT Pointer($1234);
  EXCEPT
    ON E: EMine DO WriteLn('raise at: ', E.RtlExcptAddr);
  END;
  At := Pointer($1235);
  TRY
    RAISE EMine.Make('at') AT At;
  EXCEPT
    ON E: EMine DO WriteLn('raise at a variable named at: ', E.RtlExcptAddr);
  END;
END.
