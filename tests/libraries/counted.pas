{ Counts its initialisations and reports its finalisation: a library's
  start-up runs once, at process attach, and its exit chain once, at
  process detach, however many threads come and go. }
LIBRARY Counted;
VAR
  Inits, Touches: LongInt;
  SavedExit: Pointer;

PROCEDURE Bye;
BEGIN
  ExitProc := SavedExit;
  WriteLn('detach ', Inits, ' ', Touches);
END;

FUNCTION InitCount: LongInt; EXPORT;
BEGIN
  InitCount := Inits;
END;

FUNCTION Instance: LongWord; EXPORT;
BEGIN
  Instance := DllModule;
END;

PROCEDURE Touch; EXPORT;
BEGIN
  Inc(Touches);
END;

EXPORTS
  InitCount NAME 'InitCount', Touch NAME 'Touch', Instance NAME 'Instance';

BEGIN
  Inc(Inits);
  SavedExit := ExitProc;
  ExitProc := @Bye;
  WriteLn('attach');
END.
