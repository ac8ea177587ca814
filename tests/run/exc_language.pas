{ EXPECT
  output: on EMine 1 first
  output: class list: EOther
  output: else: EAbort
  output: inner finally
  output: outer got again
  output: nested: inner 2
  output: nested: outer 3
  output: finally normal
  output: finally on exit
  output: finally on break
  output: finally on continue 1
  output: finally on continue 2
  output: across calls: deep
  output: constructor: half built
  output: message: changed
  output: live 0
}
{ RAISE and ON with variables and class lists, handler order and ELSE,
  bare RAISE, nested TRY blocks in one routine and across calls, FINALLY
  on every path, a constructor that raises; every exception object (and
  the half-built instance) is freed at the end. }
PROGRAM Exceptions;
VAR
  Live: LongInt;
TYPE
  EMine = CLASS(SysException)
    Code: LongInt;
    CONSTRUCTOR Make(const Msg: String; ACode: LongInt);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  EOther = CLASS(SysException)
    CONSTRUCTOR Make;
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  TBroken = CLASS
    CONSTRUCTOR Create;
    DESTRUCTOR Destroy; OVERRIDE;
  END;

CONSTRUCTOR EMine.Make(const Msg: String; ACode: LongInt);
BEGIN
  INHERITED Create(Msg);
  Code := ACode;
  Inc(Live);
END;

DESTRUCTOR EMine.Destroy;
BEGIN
  Dec(Live);
  INHERITED Destroy;
END;

CONSTRUCTOR EOther.Make;
BEGIN
  INHERITED Create('other');
  Inc(Live);
END;

DESTRUCTOR EOther.Destroy;
BEGIN
  Dec(Live);
  INHERITED Destroy;
END;

CONSTRUCTOR TBroken.Create;
BEGIN
  Inc(Live);
  RAISE EMine.Make('half built', 4);
END;

DESTRUCTOR TBroken.Destroy;
BEGIN
  Dec(Live);
END;

PROCEDURE Deep(N: LongInt);
BEGIN
  IF N = 0 THEN RAISE EMine.Make('deep', 5);
  Deep(N - 1);
END;

PROCEDURE ExitInside;
BEGIN
  TRY
    Exit;
  FINALLY
    WriteLn('finally on exit');
  END;
END;

VAR
  I: LongInt;
  B: TBroken;
BEGIN
  Live := 0;
  TRY
    RAISE EMine.Make('first', 1);
  EXCEPT
    ON E: EOther DO WriteLn('wrong handler');
    ON E: EMine DO WriteLn('on EMine ', E.Code, ' ', E.GetMessage);
  END;

  TRY
    RAISE EOther.Make;
  EXCEPT
    ON EMine, EOther DO WriteLn('class list: EOther');
  END;

  TRY
    RAISE EAbort.Create('quiet');
  EXCEPT
    ON EMine DO WriteLn('wrong handler');
  ELSE
    WriteLn('else: EAbort');
  END;

  TRY
    TRY
      RAISE EMine.Make('again', 2);
    EXCEPT
      ON EMine DO BEGIN
        TRY
          RAISE;
        FINALLY
          WriteLn('inner finally');
        END;
      END;
    END;
  EXCEPT
    ON E: EMine DO WriteLn('outer got ', E.GetMessage);
  END;

  TRY
    TRY
      RAISE EMine.Make('inner', 2);
    EXCEPT
      ON E: EMine DO BEGIN
        WriteLn('nested: ', E.GetMessage, ' ', E.Code);
        RAISE EMine.Make('outer', 3);
      END;
    END;
  EXCEPT
    ON E: EMine DO WriteLn('nested: ', E.GetMessage, ' ', E.Code);
  END;

  TRY
    I := 1;
  FINALLY
    WriteLn('finally normal');
  END;

  ExitInside;

  FOR I := 1 TO 3 DO
    TRY
      IF I = 1 THEN Break;
    FINALLY
      WriteLn('finally on break');
    END;

  FOR I := 1 TO 2 DO
    TRY
      Continue;
    FINALLY
      WriteLn('finally on continue ', I);
    END;

  TRY
    Deep(5);
  EXCEPT
    ON E: EMine DO WriteLn('across calls: ', E.GetMessage);
  END;

  B := NIL;
  TRY
    B := TBroken.Create;
  EXCEPT
    ON E: EMine DO IF B = NIL THEN WriteLn('constructor: ', E.GetMessage);
  END;

  TRY
    RAISE EMine.Make('unchanged', 6);
  EXCEPT
    ON E: EMine DO BEGIN
      E.SetMessage('changed');
      WriteLn('message: ', E.GetMessage);
    END;
  END;

  WriteLn('live ', Live);
END.
