{ EXPECT
  output: [1.5]
  output: [100]
  output: [-0.5]
  output: [0.00000000000000]
  output: [1.00000000000000E+20]
  output: [0.1]
  output: [0.333333333333333333]
  output: [123456789012345]
  output: [1.23456789012346E+15]
  output: [-1.23456789012345E+14]
  output: [1.00000000000000E-5]
  output: [0.000011]
  output: [1.00000000000000E+36]
  output: [0.0025]
  output: [1.235E+003]
  output: [1.000]
  output: [1.000E-5]
  output: [-1.2E+03]
  output: [5.00000000000000E+0000]
  output: [5.00000000000000E+0]
  output: [0.00]
  output: [1.00E-10]
  output: [3.14]
  output: [3]
  output: [-0.01]
  output: [2.50]
  output: [1000000000000000.000000000000000]
  output: [-7]
  output: [1,234,567.89]
  output: [-123.00]
  output: [1,234,568]
  output: [-1,234.5]
  output: [999]
  output: [100,000]
  output: [-100,000]
  output: [12,345.68]
  output: [$1,234.50]
  output: [-$5.00]
  output: [$1,234,567]
  output: [$0.125000000000000]
  output: [$1]
  output: [1$]
  output: [$ 1]
  output: [1 $]
  output: [1]
  output: [($1)]
  output: [-$1]
  output: [$-1]
  output: [$1-]
  output: [(1$)]
  output: [-1$]
  output: [1-$]
  output: [1$-]
  output: [-1 $]
  output: [-$ 1]
  output: [$ 1-]
  output: [1]
  output: [DM3]
  output: [1.234,50]
  output: [1234,5]
  output: [1,235E+003]
  output: float [2,5] = 2.5000
  output: float [2.5] = 2.5000
  output: float [2.5] = 2.5000
  output: float [-1e3] = -1000.0000
  output: float [ 3] = 3.0000
  output: ! '1,234.5' is not a legal floating point value
  output: ! '' is not a legal floating point value
  output: ! 'abc' is not a legal floating point value
  output: int [-17] = -17
  output: int [$FF] = 255
  output: int [2147483647] = 2147483647
  output: int [-2147483648] = -2147483648
  output: int [$FFFFFFFF] = -1
  output: ! '12a' is not a legal integer value
  output: ! '' is not a legal integer value
  output: ! '  ' is not a legal integer value
  output: int [ 42 ] = 42
  output: ! '2147483648' is not a legal integer value
  output: ! '4294967295' is not a legal integer value
  output: 12 7 7 7
}
{ Number formatting by the national settings: FloatToStr, every kind of
  FloatToTextFmt with its precisions and digit counts, every currency
  layout, other separators; StrToFloat, StrToInt and StrToIntDef with
  their failures. }
PROGRAM Numbers;
USES SysUtils;
VAR
  I: LongInt;
  Third: Extended;

PROCEDURE G(V: Extended);
BEGIN
  WriteLn('[', FloatToStr(V), ']');
END;

PROCEDURE K(V: Extended; Kind, Precision, Digits: LongInt);
BEGIN
  WriteLn('[', FloatToTextFmt(V, Kind, Precision, Digits), ']');
END;

PROCEDURE ReadFloat(const S: String);
VAR
  V: Extended;
BEGIN
  TRY
    V := StrToFloat(S);
    WriteLn('float [', S, '] = ', V:0:4);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

PROCEDURE ReadInt(const S: String);
VAR
  V: LongInt;
BEGIN
  TRY
    V := StrToInt(S);
    WriteLn('int [', S, '] = ', V);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

BEGIN
  Third := 1.0 / 3.0;
  G(1.5); G(100.0); G(-0.5); G(0.0); G(1E20); G(0.1); G(Third);
  G(123456789012345.0); G(1234567890123456.0); G(-123456789012345.0);
  G(0.00001); G(0.000011); G(1E36); G(0.0025);
  K(1234.5, 1, 4, 3); K(1.0, 1, 4, 0); K(0.00001, 1, 4, 0); K(-1234.5, 1, 2, 2);
  K(5.0, 1, -1, 4); K(5.0, 1, 20, 1); K(0.0, 1, 3, 0); K(1E-10, 1, 3, 1);
  K(3.14159, 2, 0, 2); K(3.14159, 2, 0, 0); K(-0.005, 2, 0, 2); K(2.5, 2, 0, -1);
  K(1E15, 2, 0, 20); K(-7.0, 2, 0, 0);
  K(1234567.891, 3, 0, 2); K(-123.0, 3, 0, 2); K(1234567.5, 3, 0, 0); K(-1234.5, 3, 0, 1);
  K(999.0, 3, 0, 0); K(100000.0, 3, 0, 0); K(-100000.0, 3, 0, 0); K(12345.678, 3, 0, -1);
  K(1234.5, 4, 0, -1); K(-5.0, 4, 0, -1); K(1234567.0, 4, 0, 0); K(0.125, 4, 0, 20);
  FOR I := 0 TO 4 DO BEGIN
    CurrencyFormat := I;
    K(1.0, 4, 0, 0);
  END;
  FOR I := 0 TO 11 DO BEGIN
    NegCurrFormat := I;
    K(-1.0, 4, 0, 0);
  END;
  CurrencyFormat := 0;
  NegCurrFormat := 1;
  CurrencyDecimals := 0;
  CurrencyString := 'DM';
  K(2.5, 4, 0, -1);
  CurrencyString := '$';
  CurrencyDecimals := 2;
  DecimalSeparator := ',';
  ThousandSeparator := '.';
  K(1234.5, 3, 0, 2); K(1234.5, 0, 15, 0); K(1234.5, 1, 4, 3);
  ReadFloat('2,5'); ReadFloat('2.5');
  DecimalSeparator := '.';
  ThousandSeparator := ',';
  ReadFloat('2.5'); ReadFloat('-1e3'); ReadFloat(' 3');
  ReadFloat('1,234.5'); ReadFloat(''); ReadFloat('abc');
  ReadInt('-17'); ReadInt('$FF'); ReadInt('2147483647'); ReadInt('-2147483648'); ReadInt('$FFFFFFFF');
  ReadInt('12a'); ReadInt(''); ReadInt('  '); ReadInt(' 42 '); ReadInt('2147483648'); ReadInt('4294967295');
  WriteLn(StrToIntDef('12', 7), ' ', StrToIntDef('12X', 7), ' ', StrToIntDef('', 7), ' ',
    StrToIntDef('3000000000', 7));
END.
