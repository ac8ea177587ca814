{ EXPECT
  output: EGPFault: Access violation exception (EGPFault) occured
  output: taken by ON SysException
  output: runs on with the check off
  os2only: Wine does not raise the alignment check
}
{ A misaligned access with the alignment check of EFLAGS.AC on is a
  processor fault of its own (0xC000009E); it becomes an EGPFault like an
  access violation, which an ON handler of its class or of SysException
  takes, and the program runs on behind the handler with the check off. }
PROGRAM ExcMisaligned;
VAR
  Words: ARRAY[0..3] OF LongInt;

PROCEDURE Misaligned; ASSEMBLER;
ASM
  PUSHFD
  OR DWORD PTR [ESP],$40000
  POPFD
  MOV EAX,[ESP+1]
  PUSHFD
  AND DWORD PTR [ESP],$FFFBFFFF
  POPFD
END;

FUNCTION CheckOn: Boolean; ASSEMBLER;
ASM
  PUSHFD
  POP EAX
  SHR EAX,18
  AND EAX,1
  MOV Result,AL
END;

BEGIN
  TRY
    Misaligned;
    WriteLn('not reached');
  EXCEPT
    ON E: EGPFault DO WriteLn(E.ClassName, ': ', Copy(E.GetMessage, 1, 45));
  END;
  TRY
    Misaligned;
  EXCEPT
    ON SysException DO WriteLn('taken by ON SysException');
  END;
  Words[1] := 5;
  IF NOT CheckOn AND (PLongInt(LongWord(@Words) + 2)^ = 5 SHL 16) THEN WriteLn('runs on with the check off');
END.
