{ EXPECT
  output: inner finally
  output: outer finally
  output: result 42
  output: loop finally 1
  output: loop finally 2
  output: behind the loop 2
  output: repeat finally 1
  output: repeat finally 2
  output: repeat finally 3
  output: while finally 3
  output: handler left by EXIT, live 0
  output: exit from a finally part
  output: the exception goes on behind the exit
  output: break skips only its own loop: 2 finally runs
  output: live 0
}
{ EXIT, BREAK and CONTINUE leave protected statements through every
  FINALLY part between them and their target, innermost first, and no
  further: EXIT through two levels keeps the function result, BREAK and
  CONTINUE in FOR, REPEAT and WHILE loops, EXIT out of an EXCEPT handler
  frees the handled object, and EXIT inside a FINALLY part that runs for
  an exception passes the exception on, as the part's end would. }
PROGRAM ExcLeave;
TYPE
  ECounted = CLASS(SysException)
    CONSTRUCTOR Make;
    DESTRUCTOR Destroy; OVERRIDE;
  END;
VAR
  Live, Runs: LongInt;

CONSTRUCTOR ECounted.Make;
BEGIN
  INHERITED Create('counted');
  Inc(Live);
END;

DESTRUCTOR ECounted.Destroy;
BEGIN
  Dec(Live);
  INHERITED Destroy;
END;

FUNCTION TwoLevels: LongInt;
BEGIN
  TwoLevels := 42;
  TRY
    TRY
      Exit;
    FINALLY
      WriteLn('inner finally');
    END;
  FINALLY
    WriteLn('outer finally');
  END;
  TwoLevels := 0;
END;

PROCEDURE Loops;
VAR
  I: LongInt;
BEGIN
  FOR I := 1 TO 5 DO
    TRY
      IF I = 2 THEN Break;
    FINALLY
      WriteLn('loop finally ', I);
    END;
  WriteLn('behind the loop ', I);
  I := 0;
  REPEAT
    Inc(I);
    TRY
      IF I < 3 THEN Continue;
    FINALLY
      WriteLn('repeat finally ', I);
    END;
  UNTIL I >= 3;
  WHILE TRUE DO
    TRY
      TRY
        Break;
      FINALLY
        Inc(Runs);
      END;
    FINALLY
      WriteLn('while finally ', I);
    END;
END;

PROCEDURE LeaveHandler;
BEGIN
  TRY
    RAISE ECounted.Make;
  EXCEPT
    ON ECounted DO Exit;
  END;
  WriteLn('not reached');
END;

PROCEDURE LeaveFinally;
BEGIN
  TRY
    RAISE ECounted.Make;
  FINALLY
    WriteLn('exit from a finally part');
    Exit;
  END;
END;

PROCEDURE InnerLoop;
VAR
  I, J: LongInt;
BEGIN
  Runs := 0;
  TRY
    FOR I := 1 TO 2 DO
      FOR J := 1 TO 3 DO
        TRY
          IF J = 1 THEN Break;
        FINALLY
          Inc(Runs);
        END;
  FINALLY
    WriteLn('break skips only its own loop: ', Runs, ' finally runs');
  END;
END;

BEGIN
  Live := 0;
  Runs := 0;
  Runs := TwoLevels;
  WriteLn('result ', Runs);
  Loops;
  LeaveHandler;
  WriteLn('handler left by EXIT, live ', Live);
  TRY
    LeaveFinally;
  EXCEPT
    WriteLn('the exception goes on behind the exit');
  END;
  InnerLoop;
  WriteLn('live ', Live);
END.
