{ EXPECT
  output: EZeroDivide: Float zero divide exception (EZeroDivide) occured
  output: EInvalidOp: Float invalid operation exception (EInvalidOp) occured
  output: still running
}
{ Compiled real divisions fault with zero divide and invalid operation
  unmasked and are caught as their exception classes; the program goes
  on.  (The other processor faults, and these from assembler, are in
  tests/run/exc_faults.pas.) }
PROGRAM ExcFloatFaults;
VAR
  X, Y: Double;
  FloatControl: Word;

PROCEDURE Show(E: SysException);
VAR
  M, Head: String;
  I: LongInt;
BEGIN
  M := E.GetMessage;
  Head := '';
  I := 1;
  WHILE (I <= Length(M)) AND (M[I] <> #13) DO BEGIN
    Head := Head + M[I];
    Inc(I);
  END;
  WriteLn(E.ClassName, ': ', Head);
END;

{ The working mode masks every floating-point exception: zero divide and
  invalid operation are let through here. }
PROCEDURE UnmaskFloatFaults; ASSEMBLER;
ASM
  FLDCW FloatControl
END;

BEGIN
  FloatControl := $1332;
  UnmaskFloatFaults;
  X := 0;
  TRY
    Y := 1 / X;
  EXCEPT
    ON E: EZeroDivide DO Show(E);
  END;
  TRY
    Y := X / X;
  EXCEPT
    ON E: EInvalidOp DO Show(E);
  END;
  WriteLn('still running');
END.
