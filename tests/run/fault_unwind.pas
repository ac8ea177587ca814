{ EXPECT
  output: finally 1
  output: caught EGPFault
  output: finally 2
  output: caught EDivByZero
  output: again EGPFault
  output: depth 0
}
{ Processor faults raised two calls below their handler: the FINALLY
  parts between run on the way out, the handler that matches the class
  takes the object, and a fault in a handler's own protected block is
  caught there. }
PROGRAM FaultUnwind;
VAR
  P: ^LongInt;
  Zero, Depth: LongInt;

PROCEDURE Inner(Kind: LongInt);
BEGIN
  Inc(Depth);
  TRY
    IF Kind = 1 THEN P^ := 5
    ELSE Depth := Depth DIV Zero;
  FINALLY
    WriteLn('finally ', Kind);
    Dec(Depth);
  END;
END;

PROCEDURE Outer(Kind: LongInt);
BEGIN
  Inner(Kind);
  WriteLn('not reached');
END;

BEGIN
  P := NIL;
  Zero := 0;
  Depth := 0;
  TRY
    Outer(1);
  EXCEPT
    ON E: EDivByZero DO WriteLn('wrong EDivByZero');
    ON E: EGPFault DO WriteLn('caught EGPFault');
  END;
  TRY
    Outer(2);
  EXCEPT
    ON E: EGPFault DO WriteLn('wrong EGPFault');
    ON E: EDivByZero DO BEGIN
      WriteLn('caught EDivByZero');
      TRY
        P^ := 1;
      EXCEPT
        ON EGPFault DO WriteLn('again EGPFault');
      END;
    END;
  END;
  WriteLn('depth ', Depth);
END.
