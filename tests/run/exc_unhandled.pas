{ EXPECT
  output: inner finally
  output: outer finally
  output: Exception occured: no frame takes this at $00012345
  output: Program is terminated.
  exit: 217
}
{ An exception that no handler takes runs the FINALLY parts on its way,
  then the report names the message and the raise address (here given by
  RAISE ... AT) on standard output, and the program exits with 217. }
PROGRAM ExcUnhandled;

PROCEDURE Inner;
BEGIN
  TRY
    RAISE SysException.Create('no frame takes this') AT Pointer($12345);
  FINALLY
    WriteLn('inner finally');
  END;
END;

BEGIN
  TRY
    Inner;
  FINALLY
    WriteLn('outer finally');
  END;
  WriteLn('not reached');
END.
