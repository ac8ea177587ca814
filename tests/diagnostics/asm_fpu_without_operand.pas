{ EXPECT
  compile: fail
  diag: Fatal Error at [10,3] in ASM_FPU_WITHOUT_OPERAND.PAS  "Error in ASM statement (Illegal assembler instruction)"
}
{ An x87 mnemonic that needs an operand does not take the next line's
  first word as one: a numbered error at the mnemonic. }
PROGRAM AsmFpuWithoutOperand;
PROCEDURE P; ASSEMBLER;
ASM
  FLD
  NOP
END;
BEGIN
  P;
END.
