{ EXPECT
  output: a 0 a 1 a 2 a 3
  output: f after 0 ff after 2 f after 3
  output: f after 0 ff after 2 f after 3
}
{ The slot that tells a FINALLY part which jump entered it: in the main
  body it lies inside the frame after the slots of ON variables (it lay
  outside, where a 1 read as a BREAK), and every pass through the TRY
  starts with none (a CONTINUE of an earlier pass sent later normal
  passes past the statements after the TRY). }
PROGRAM FinallyLeaveSlot;
TYPE
  EFuzz = CLASS(SysException) END;
  EFuzz2 = CLASS(EFuzz) END;
VAR
  I: Integer;

PROCEDURE InRoutine;
VAR J: Integer;
BEGIN
  FOR J := 0 TO 3 DO
  BEGIN
    TRY
      IF J = 1 THEN Continue;
      IF J = 7 THEN Break;
    FINALLY
      Write('f');
    END;
    Write(' after ', J);
    IF J < 3 THEN Write(' ');
  END;
  WriteLn;
END;

BEGIN
  TRY
  EXCEPT
    ON E81: EFuzz2 DO BEGIN END;
  ELSE
    BEGIN END;
  END;
  TRY
  EXCEPT
    ON E83: EFuzz DO BEGIN END;
  END;
  FOR I := 0 TO 3 DO
    TRY
      IF False THEN Break;
    FINALLY
      Write('a ', I);
      IF I < 3 THEN Write(' ');
    END;
  WriteLn;
  FOR I := 0 TO 3 DO
  BEGIN
    TRY
      IF I = 1 THEN Continue;
      IF I = 7 THEN Break;
    FINALLY
      Write('f');
    END;
    Write(' after ', I);
    IF I < 3 THEN Write(' ');
  END;
  WriteLn;
  InRoutine;
END.
