{ Output through standard output's buffer on every way a program ends,
  and interleaved with reads of standard input; flush_check.py runs it
  with the way as its argument (see there). }
PROGRAM FlushPaths;
VAR
  Mode: String;
  Save: Pointer;
  I, N: LongInt;
  S: String;
  Dummy: LongWord;
  Go: Text;

{$IFDEF WIN32}
procedure DosSleep(Msec: LongWord); APIENTRY; external 'KERNEL32' name 'Sleep';
{$ELSE}
function DosSleep(Msec: LongWord): LongWord; APIENTRY; external 'DOSCALLS' index 229;
{$ENDIF}

PROCEDURE LastWords;
BEGIN
  ExitProc := Save;
  WriteLn('exit procedure');
END;

FUNCTION Ender(P: Pointer): LongInt;
BEGIN
  Write('from the thread, ');
  IF P = NIL THEN Halt(5);
  RAISE SysException.Create('thread boom');
  Ender := 0;
END;

{ Waits until the checker has made the file GO. }
PROCEDURE AwaitGo;
VAR Found: Boolean;
BEGIN
  {$I-}
  REPEAT
    Assign(Go, 'GO');
    Reset(Go);
    Found := IOResult = 0;
    IF Found THEN Close(Go) ELSE DosSleep(10);
  UNTIL Found;
  {$I+}
END;

BEGIN
  Mode := ParamStr(1);
  Save := ExitProc;
  ExitProc := @LastWords;
  WriteLn('start ', Mode);
  IF Mode = 'halt' THEN BEGIN
    Write('partial');
    Halt(3);
  END ELSE IF Mode = 'runerror' THEN BEGIN
    Write('partial');
    RunError(201);
  END ELSE IF Mode = 'unhandled' THEN BEGIN
    WriteLn('before the raise');
    RAISE SysException.Create('boom');
  END ELSE IF (Mode = 'thread') OR (Mode = 'threadraise') THEN BEGIN
    IF Mode = 'thread' THEN BeginThread(NIL, 65536, @Ender, NIL, 0, Dummy)
    ELSE BeginThread(NIL, 65536, @Ender, @Mode, 0, Dummy);
    WHILE True DO DosSleep(10);
  END ELSE IF Mode = 'many' THEN BEGIN
    FOR I := 1 TO 20000 DO WriteLn('line ', I);
    Write('no line end');
  END ELSE IF Mode = 'prompt' THEN BEGIN
    Write('Name? ');
    ReadLn(S);
    WriteLn('Hello ', S);
    Write('Number? ');
    ReadLn(N);
    WriteLn('twice ', N * 2);
  END ELSE IF Mode = 'terminal' THEN BEGIN
    WriteLn('a whole line');
    Write('half a line');
    AwaitGo;
    WriteLn(' and its end');
  END;
END.
