{ EXPECT
  options: -$R+ -$Q+
  output: EDivByZero: Integer divide by zero exception (EDivByZero) occured
  output: EGPFault: Access violation exception (EGPFault) occured
  output: ERangeError: Range check error exception (ERangeError) occured
  output: EIntOverflow: Integer overflow exception (EIntOverFlow) occured
  output: EZeroDivide: Float zero divide exception (EZeroDivide) occured
  output: EInvalidOp: Float invalid operation exception (EInvalidOp) occured
  output: EStackFault: Stack fault exception (EStackFault) occured
  output: EBreakpoint: Breakpoint exception (EBreakPoint) occured
  output: EInvalidOpCode: Invalid instruction exception (EInvalidOpCode) occured
  output: EInvalidOpCode: Invalid instruction exception (EInvalidOpCode) occured
  output: ESingleStep: Single step exception (ESingleStep) occured
  output: EOverflow: Float overflow exception (EOverFlow) occured
  output: EUnderflow: Float underflow exception (EUnderFlow) occured
  output: EMathError: General float exception (EMathError) occured
  output: 14 positions well formed
  output: still running
}
{ Processor faults become objects of their exception classes (the x87
  faults, a breakpoint, an undefined and a privileged instruction and a
  single step come from assembler; x87 stack overflow is the general
  float exception); each message ends with a line giving the position as
  "at CS:EIP  =$xxxxxxxx:$xxxxxxxx", and the program goes on after each. }
PROGRAM ExcFaults;
VAR
  Zero, Big, Depth, WellFormed: LongInt;
  P: ^LongInt;
  Small: Byte;
  FloatControl: Word;
  Huge, Tiny, Store: Double;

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

PROCEDURE Breakpoint; ASSEMBLER;
ASM
  DB $CC
END;

PROCEDURE Undefined; ASSEMBLER;
ASM
  DB $0F,$0B
END;

PROCEDURE Privileged; ASSEMBLER;
ASM
  DB $F4
END;

PROCEDURE SingleStep; ASSEMBLER;
ASM
  PUSHFD
  OR DWORD PTR [ESP],$100
  POPFD
  NOP
END;

PROCEDURE FloatOverflow; ASSEMBLER;
ASM
  FLD Huge
  FMUL Huge
  FSTP Store
  FWAIT
END;

PROCEDURE FloatUnderflow; ASSEMBLER;
ASM
  FLD Tiny
  FMUL Tiny
  FSTP Store
  FWAIT
END;

{ Nine values on the eight x87 registers. }
PROCEDURE FloatStackCheck; ASSEMBLER;
ASM
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FLDZ
  FWAIT
END;

FUNCTION Runaway(N: LongInt): LongInt;
VAR
  Pad: ARRAY[0..255] OF LongInt;
BEGIN
  Pad[0] := N;
  Depth := N;
  Runaway := Runaway(N + 1) + Pad[0];
END;

PROCEDURE IntegerDivide;
BEGIN
  WriteLn(10 DIV Zero);
END;

PROCEDURE NilWrite;
BEGIN
  P := NIL;
  P^ := 1;
END;

PROCEDURE ByteBeyond;
BEGIN
  Small := 255;
  Small := Small + 1;
END;

PROCEDURE SumBeyond;
BEGIN
  Big := 2147483647;
  Big := Big + 1;
END;

PROCEDURE Recursion;
BEGIN
  Runaway(0);
END;

TYPE
  TFault = PROCEDURE;

CONST
  { Each fault with the float control word it runs under. }
  Faults: ARRAY[1..14] OF TFault = (IntegerDivide, NilWrite, ByteBeyond, SumBeyond, FloatZeroDivide,
    FloatInvalid, Recursion, Breakpoint, Undefined, Privileged, SingleStep, FloatOverflow, FloatUnderflow,
    FloatStackCheck);
  Controls: ARRAY[1..14] OF Word = ($1332, $1332, $1332, $1332, $1332, $1332, $1332, $1332, $1332, $1332,
    $1332, $1320, $1320, $1332);

VAR
  K: LongInt;
BEGIN
  WellFormed := 0;
  Zero := 0;
  Huge := 1E300;
  Tiny := 1E-300;
  FOR K := 1 TO 14 DO BEGIN
    FloatControl := Controls[K];
    UnmaskFloatFaults;
    TRY
      Faults[K];
    EXCEPT
      ON E: SysException DO Show(E);
    END;
  END;
  WriteLn(WellFormed, ' positions well formed');
  IF Depth > 10 THEN WriteLn('still running');
END.
