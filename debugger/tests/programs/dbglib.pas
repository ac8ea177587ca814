{ The library the threads program loads. }
LIBRARY DbgLib;
VAR
  Loaded: LongInt;
BEGIN
  Loaded := 1;
END.
