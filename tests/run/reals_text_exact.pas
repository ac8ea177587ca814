{ EXPECT
  output: 0.1 3FFBCCCCCCCCCCCCCCCD agree
  output: .5 3FFE8000000000000000 agree
  output: 7. 4001E000000000000000 agree
  output: -2.5e-300 BC1BD64D3D9DB981787D agree
  output: 0.000001 3FEB8637BD05AF6C69B6 agree
  output: 1e25 405284595161401484A0 agree
  output: 000123.4500000e+2 400CC0E4000000000000 agree
  output: 3.14159265358979323846 4000C90FDAA22168C235 agree
  output: 2.718281828459045235360287 4000ADF85458A2BB4A9B agree
  output: 123456789012345678901234567890 405FC77487FB61B9F077 agree
  output: 1.7976931348623157e308 43FEFFFFFFFFFFFFF7AC agree
  output: 4.9e-324 3BCCFDE4B4FB194FCED9 agree
  output: 18446744073709551617 403F8000000000000000 agree
  output: 18446744073709551619 403F8000000000000002 agree
  output: 18446744073709551617.0000000000000000000001 403F8000000000000001 agree
  output: 1e4932 7FFED72CB2A95C7EF6CD agree
  output: 1.18973149535723176502e4932 7FFEFFFFFFFFFFFFFFFF agree
  output: 1.19e4932 7FFF8000000000000000 agree, Read: IOResult 106
  output: 1e-4940 00000000000663278E62 agree
  output: 3.6e-4951 00000000000000000001 agree
  output: 1e-4952 00000000000000000000 agree
  output: -0 80000000000000000000 agree
}
{ Text becomes a real through one reader: Val of a short string, Val of
  an AnsiString, a Variant holding the text and Read from a Text file
  give the same Extended, the nearest to the decimal value (ties to the
  even mantissa).  Each line shows the bits from Val and whether the
  other three agree (else their bits).  The cases: values one rounding
  from exact, more digits than an Extended holds (their last ones decide,
  also far behind a tie), ties that round down and up, the largest finite
  value and beyond it INF (which Read refuses: a number read from text
  beyond the range is a wrong number), denormals and below them zero,
  signs, zeros around the digits. }
PROGRAM RealsTextExact;
CONST
  Count = 22;
  Texts: ARRAY[1..Count] OF String[60] = (
    '0.1',
    '.5',
    '7.',
    '-2.5e-300',
    '0.000001',
    '1e25',
    '000123.4500000e+2',
    '3.14159265358979323846',
    '2.718281828459045235360287',
    '123456789012345678901234567890',
    '1.7976931348623157e308',
    '4.9e-324',
    '18446744073709551617',
    '18446744073709551619',
    '18446744073709551617.0000000000000000000001',
    '1e4932',
    '1.18973149535723176502e4932',
    '1.19e4932',
    '1e-4940',
    '3.6e-4951',
    '1e-4952',
    '-0');
  HexDigits: String[16] = '0123456789ABCDEF';
TYPE
  TBytes = ARRAY[0..9] OF Byte;
VAR
  F: Text;
  I: LongInt;
  Code: Integer;
  A: AnsiString;
  V: Variant;
  FromVal, FromAnsi, FromVariant, FromRead: Extended;
  Others: String;
  Refused: LongInt;

FUNCTION Bits(X: Extended): String;
VAR
  P: ^TBytes;
  I: LongInt;
  T: String;
BEGIN
  P := @X;
  T := '';
  FOR I := 9 DOWNTO 0 DO T := T + HexDigits[P^[I] SHR 4 + 1] + HexDigits[P^[I] AND 15 + 1];
  Bits := T;
END;

BEGIN
  Assign(F, 'reals.txt');
  Rewrite(F);
  FOR I := 1 TO Count DO WriteLn(F, Texts[I]);
  Close(F);
  Reset(F);
  FOR I := 1 TO Count DO BEGIN
    Val(Texts[I], FromVal, Code);
    A := Texts[I];
    Val(A, FromAnsi, Code);
    V := Texts[I];
    FromVariant := V;
    {$I-}
    ReadLn(F, FromRead);
    {$I+}
    Refused := IOResult;
    IF Refused <> 0 THEN FromRead := FromVal;
    Others := Bits(FromAnsi) + ' ' + Bits(FromVariant) + ' ' + Bits(FromRead);
    IF Others = Bits(FromVal) + ' ' + Bits(FromVal) + ' ' + Bits(FromVal) THEN Others := 'agree';
    IF Refused <> 0 THEN WriteLn(Texts[I], ' ', Bits(FromVal), ' ', Others, ', Read: IOResult ', Refused)
    ELSE WriteLn(Texts[I], ' ', Bits(FromVal), ' ', Others);
  END;
  Close(F);
END.
