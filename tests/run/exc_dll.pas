{ EXPECT
  library: excdllib.pas
  output: library finally
  output: caught out of the library
  output: freed by the library 1
  output: library finally
  output: replaced: in the program
  output: freed by the library 2
  output: EDivByZero out of the library
  output: still running
}
{ Exceptions leave a DLL: a raise inside the library runs the library's
  FINALLY part and lands on the program's frame.  The object is of the
  library's own classes (an ON test of the program's classes does not
  take it, the ELSE part does); freeing it, at the handler's end or when
  an exception raised in the handler replaces it, runs the library's
  destructor (its memory stays with the library's heap).  A processor fault in library code without a frame of its
  own becomes the program's EDivByZero. }
PROGRAM ExcDll;

PROCEDURE LibFail; EXTERNAL 'EXCDLLIB' NAME 'LIBFAIL';
FUNCTION LibDivide(N: LongInt): LongInt; EXTERNAL 'EXCDLLIB' NAME 'LIBDIVIDE';
FUNCTION LibFreed: LongInt; EXTERNAL 'EXCDLLIB' NAME 'LIBFREED';

BEGIN
  TRY
    LibFail;
    WriteLn('not reached');
  EXCEPT
    ON SysException DO WriteLn('taken by a class of the program');
  ELSE
    WriteLn('caught out of the library');
  END;
  WriteLn('freed by the library ', LibFreed);
  TRY
    TRY
      LibFail;
    EXCEPT
      RAISE SysException.Create('in the program');
    END;
  EXCEPT
    ON E: SysException DO WriteLn('replaced: ', E.GetMessage);
  END;
  WriteLn('freed by the library ', LibFreed);
  TRY
    LibDivide(3);
  EXCEPT
    ON EDivByZero DO WriteLn('EDivByZero out of the library');
  END;
  WriteLn('still running');
END.
