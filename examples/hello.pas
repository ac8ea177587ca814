{ A first program for the OS/2 target. }
PROGRAM Hello;

CONST
  Greeting = 'Hello from Torva Pascal';

VAR
  I: Integer;

BEGIN
  FOR I := 1 TO 3 DO
    WriteLn(Greeting, ' (', I, ')');
END.
