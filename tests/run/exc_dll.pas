{ EXPECT
  library: excdllib.pas
  output: library finally
  output: caught out of the library
  output: freed by the library 1
  output: library finally
  output: replaced: in the program
  output: freed by the library 2
  output: EDivByZero out of the library
  output: library finally
  output: the library's heap has its memory back: True
  output: library finally
  output: by name: ELibError from the library
  output: the library's heap has its memory back: True
  output: still running
}
{ Exceptions leave a DLL: a raise inside the library runs the library's
  FINALLY part and lands on the program's frame.  The object is of the
  library's own classes (an ON test of the program's classes does not
  take it, the ELSE part does); freeing it, at the handler's end or when
  an exception raised in the handler replaces it, runs the library's
  destructor and gives its memory back to the library's heap.  A
  processor fault in library code without a frame of its own becomes the
  program's EDivByZero.  With class identity by name (as the palette
  library's set-up switches it on) an ON test of the program's classes
  takes the library's objects. }
PROGRAM ExcDll;

PROCEDURE LibFail; EXTERNAL 'EXCDLLIB' NAME 'LIBFAIL';
FUNCTION LibDivide(N: LongInt): LongInt; EXTERNAL 'EXCDLLIB' NAME 'LIBDIVIDE';
FUNCTION LibFreed: LongInt; EXTERNAL 'EXCDLLIB' NAME 'LIBFREED';
FUNCTION LibHeapFree: LongWord; EXTERNAL 'EXCDLLIB' NAME 'LIBHEAPFREE';

VAR
  Before: LongWord;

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
  Before := LibHeapFree;
  TRY
    LibFail;
  EXCEPT
    Before := Before + 0;
  END;
  WriteLn('the library''s heap has its memory back: ', LibHeapFree = Before);
  ClassIdentityByName := True;
  TRY
    LibFail;
  EXCEPT
    ON E: SysException DO WriteLn('by name: ', E.ClassName, ' ', E.GetMessage);
  END;
  ClassIdentityByName := False;
  WriteLn('the library''s heap has its memory back: ', LibHeapFree = Before);
  WriteLn('still running');
END.
