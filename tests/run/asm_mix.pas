{ EXPECT
  output: param 42
  output: local 7
  output: global 100
  output: field 5 6
  output: called 21
}
{ Assembler reads and writes a routine's parameters and locals, the
  program's globals and a record's fields, and calls a Pascal routine. }
PROGRAM AsmMix;
TYPE
  TPair = RECORD
    A, B: LongInt;
  END;
VAR
  G: LongInt;
  P: TPair;
  Twice: LongInt;

FUNCTION Echo(X: LongInt): LongInt; ASSEMBLER;
ASM
  MOV EAX,X
  MOV Result,EAX
END;

FUNCTION Local7: LongInt;
VAR
  L: LongInt;
BEGIN
  ASM
    MOV L,7
  END;
  Local7 := L;
END;

PROCEDURE Double(N: LongInt);
BEGIN
  Twice := N * 2;
END;

BEGIN
  WriteLn('param ', Echo(42));
  WriteLn('local ', Local7);
  ASM
    MOV G,100
    MOV P.A,5
    MOV EAX,P.A
    INC EAX
    MOV P.B,EAX
    MOV EAX,21
    PUSH EAX
    CALLN32 Double
  END;
  WriteLn('global ', G);
  WriteLn('field ', P.A, ' ', P.B);
  WriteLn('called ', Twice DIV 2);
END.
