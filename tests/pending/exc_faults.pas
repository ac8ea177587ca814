{ EXPECT
  options: -$R+ -$Q+
  output: EDivByZero: Integer divide by zero exception (EDivByZero) occured
  output: position: at CS:EIP  =$
  output: EGPFault: Access violation exception (EGPFault) occured
  output: ERangeError: Range check error exception (ERangeError) occured
  output: EIntOverflow: Integer overflow exception (EIntOverFlow) occured
  output: EZeroDivide: Float zero divide exception (EZeroDivide) occured
  output: EInvalidOp: Float invalid operation exception (EInvalidOp) occured
  output: still running
}
{ Processor faults become objects of their exception classes, whose
  message ends with the position of the fault, and the program goes on
  after each. }
PROGRAM ExcFaults;
VAR
  Zero, Big: LongInt;
  P: ^LongInt;
  A: ARRAY[1..4] OF LongInt;
  X, Y: Double;
  Head, Tail: String;
  FloatControl: Word;

{ The message up to the line end of its position text, and the first
  14 characters behind that line end. }
PROCEDURE Split(const M: String; VAR Head, Tail: String);
VAR
  I: LongInt;
BEGIN
  I := 1;
  Head := '';
  WHILE (I <= Length(M)) AND (M[I] <> #13) DO BEGIN
    Head := Head + M[I];
    Inc(I);
  END;
  Tail := '';
  I := I + 2;
  WHILE (I <= Length(M)) AND (Length(Tail) < 14) DO BEGIN
    Tail := Tail + M[I];
    Inc(I);
  END;
END;

PROCEDURE Show(E: SysException);
VAR
  Head, Tail: String;
BEGIN
  Split(E.GetMessage, Head, Tail);
  WriteLn(E.ClassName, ': ', Head);
END;

{ The working mode masks every floating-point exception: zero divide and
  invalid operation are let through here. }
PROCEDURE UnmaskFloatFaults; ASSEMBLER;
ASM
  FLDCW FloatControl
END;

BEGIN
  Zero := 0;
  TRY
    WriteLn(10 DIV Zero);
  EXCEPT
    ON E: EDivByZero DO BEGIN
      Show(E);
      Split(E.GetMessage, Head, Tail);
      WriteLn('position: ', Tail);
    END;
  END;
  P := NIL;
  TRY
    P^ := 1;
  EXCEPT
    ON E: EGPFault DO Show(E);
  END;
  Big := 5;
  TRY
    A[Big] := 1;
  EXCEPT
    ON E: ERangeError DO Show(E);
  END;
  Big := 2147483647;
  TRY
    Big := Big + 1;
  EXCEPT
    ON E: EIntOverflow DO Show(E);
  END;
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
