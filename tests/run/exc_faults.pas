{ EXPECT
  options: -$R+ -$Q+
  output: EDivByZero: Integer divide by zero exception (EDivByZero) occured
  output: EGPFault: Access violation exception (EGPFault) occured
  output: ERangeError: Range check error exception (ERangeError) occured
  output: EIntOverflow: Integer overflow exception (EIntOverFlow) occured
  output: EZeroDivide: Float zero divide exception (EZeroDivide) occured
  output: EInvalidOp: Float invalid operation exception (EInvalidOp) occured
  output: EStackFault: Stack fault exception (EStackFault) occured
  output: 7 positions well formed
  output: still running
}
{ Processor faults become objects of their exception classes (the x87
  faults come from assembler, with zero divide and invalid operation
  unmasked); each message ends with a line giving the position as
  "at CS:EIP  =$xxxxxxxx:$xxxxxxxx", and the program goes on after each. }
PROGRAM ExcFaults;
VAR
  Zero, Big, Depth, WellFormed: LongInt;
  P: ^LongInt;
  Small: Byte;
  FloatControl: Word;

FUNCTION IsHex(C: Char): Boolean;
BEGIN
  IsHex := ((C >= '0') AND (C <= '9')) OR ((C >= 'A') AND (C <= 'F'));
END;

{ The position line: "at CS:EIP  =", "$", eight digits, ":", "$", eight
  digits, and nothing behind; it starts at index From of M. }
FUNCTION PositionOk(const M: String; From: LongInt): Boolean;
CONST
  Lead: String[13] = 'at CS:EIP  =$';
VAR
  I: LongInt;
  Ok: Boolean;
BEGIN
  Ok := Length(M) - From + 1 = 31;
  FOR I := 1 TO 13 DO Ok := Ok AND (M[From + I - 1] = Lead[I]);
  Ok := Ok AND (M[From + 21] = ':') AND (M[From + 22] = '$');
  FOR I := 13 TO 20 DO Ok := Ok AND IsHex(M[From + I]);
  FOR I := 23 TO 30 DO Ok := Ok AND IsHex(M[From + I]);
  PositionOk := Ok;
END;

PROCEDURE Show(E: SysException);
VAR
  M, Head: String;
  I: LongInt;
BEGIN
  M := E.GetMessage;
  I := 1;
  Head := '';
  WHILE (I <= Length(M)) AND (M[I] <> #13) DO BEGIN
    Head := Head + M[I];
    Inc(I);
  END;
  WriteLn(E.ClassName, ': ', Head);
  IF (I < Length(M)) AND (M[I + 1] = #10) AND PositionOk(M, I + 2) THEN Inc(WellFormed);
END;

PROCEDURE UnmaskFloatFaults; ASSEMBLER;
ASM
  FLDCW FloatControl
END;

PROCEDURE FloatZeroDivide; ASSEMBLER;
ASM
  FLD1
  FIDIV Zero
  FWAIT
  FSTP ST
END;

PROCEDURE FloatInvalid; ASSEMBLER;
ASM
  FLDZ
  FIDIV Zero
  FWAIT
  FSTP ST
END;

FUNCTION Runaway(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..255] OF LongInt;
BEGIN
  Pad[0] := N;
  Depth := N;
  Runaway := Runaway(N + 1) + Pad[0];
END;

BEGIN
  WellFormed := 0;
  Zero := 0;
  TRY
    WriteLn(10 DIV Zero);
  EXCEPT
    ON E: EDivByZero DO Show(E);
  END;
  P := NIL;
  TRY
    P^ := 1;
  EXCEPT
    ON E: EGPFault DO Show(E);
  END;
  Small := 255;
  TRY
    Small := Small + 1;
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
  TRY
    FloatZeroDivide;
  EXCEPT
    ON E: EZeroDivide DO Show(E);
  END;
  TRY
    FloatInvalid;
  EXCEPT
    ON E: EInvalidOp DO Show(E);
  END;
  TRY
    Runaway(0);
  EXCEPT
    ON E: EStackFault DO Show(E);
  END;
  WriteLn(WellFormed, ' positions well formed');
  IF Depth > 10 THEN WriteLn('still running');
END.
