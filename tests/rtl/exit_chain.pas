{ EXPECT
  output: main
  output: exit C
  output: exit B
  output: exit A
  exit: 3
}
{ HALT runs every exit procedure once, newest first, and exits with its
  code. }
PROGRAM ExitChain;
VAR
  SaveA, SaveB, SaveC: Pointer;

PROCEDURE ExitA;
BEGIN
  ExitProc := SaveA;
  WriteLn('exit A');
END;

PROCEDURE ExitB;
BEGIN
  ExitProc := SaveB;
  WriteLn('exit B');
END;

PROCEDURE ExitC;
BEGIN
  ExitProc := SaveC;
  WriteLn('exit C');
END;

BEGIN
  SaveA := ExitProc; ExitProc := @ExitA;
  SaveB := ExitProc; ExitProc := @ExitB;
  SaveC := ExitProc; ExitProc := @ExitC;
  WriteLn('main');
  Halt(3);
  WriteLn('not reached');
END.
