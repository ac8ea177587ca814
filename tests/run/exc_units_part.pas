{ The unit of exc_units: an exception class, a raise, a FINALLY part and
  a handler that passes an exception of the program on. }
UNIT Exc_Units_Part;

INTERFACE

TYPE
  EUnitError = CLASS(SysException)
    Code: LongInt;
    CONSTRUCTOR Make(ACode: LongInt);
    DESTRUCTOR Destroy; OVERRIDE;
  END;
  TAction = PROCEDURE;

VAR
  UnitLive: LongInt;

PROCEDURE Fail(Code: LongInt);
PROCEDURE Guarded(Code: LongInt);
PROCEDURE RunAndPassOn(Action: TAction);

IMPLEMENTATION

CONSTRUCTOR EUnitError.Make(ACode: LongInt);
BEGIN
  INHERITED Create('unit error');
  Code := ACode;
  Inc(UnitLive);
END;

DESTRUCTOR EUnitError.Destroy;
BEGIN
  Dec(UnitLive);
  INHERITED Destroy;
END;

PROCEDURE Fail(Code: LongInt);
BEGIN
  RAISE EUnitError.Make(Code);
END;

PROCEDURE Guarded(Code: LongInt);
BEGIN
  TRY
    Fail(Code);
  FINALLY
    WriteLn('unit finally ', Code);
  END;
END;

PROCEDURE RunAndPassOn(Action: TAction);
BEGIN
  TRY
    Action;
  EXCEPT
    ON E: SysException DO BEGIN
      WriteLn('unit saw ', E.ClassName);
      RAISE;
    END;
  END;
END;

BEGIN
  UnitLive := 0;
  TRY
    Fail(1);
  EXCEPT
    ON E: EUnitError DO WriteLn('unit start-up caught ', E.Code);
  END;
END.
