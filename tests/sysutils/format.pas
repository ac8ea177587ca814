{ EXPECT
  output: [12 items]
  output: [0]
  output: [-17]
  output: [2147483647]
  output: [-2147483648]
  output: [   12|]
  output: [12   |]
  output: [12345|]
  output: [0012]
  output: [00-5]
  output: [     007|]
  output: [0-7     |]
  output: [0]
  output: [5]
  output: [FF]
  output: [BEE]
  output: [00FF]
  output: [FFFFFFFF]
  output: [0]
  output: [1000]
  output: [      FF|]
  output: [FF      |]
  output: [abc]
  output: [x]
  output: [ab]
  output: [ab  |]
  output: [  ab|]
  output: [       abc|]
  output: [|]
  output: [ab]
  output: [[]]
  output: [ansi text]
  output: [pchar]
  output: [  c|]
  output: [3.14]
  output: [1.50]
  output: [3]
  output: [-2.000]
  output: [    3.14|]
  output: [3.14    |]
  output: [0.3]
  output: [10000000000.00]
  output: [1.23450000000000E+003]
  output: [1.235E+003]
  output: [-1.2E-004]
  output: [1.00000000000000E+000]
  output: [3.14159]
  output: [0.5]
  output: [100]
  output: [1.00000000000000E+020]
  output: [1.23E+003]
  output: [0.00000000000000E+000]
  output: [-2.5]
  output: [1,234,567.89]
  output: [1,234,568]
  output: [-123.00]
  output: [999.0]
  output: [12.00]
  output: [$1,234.50]
  output: [-$5.00]
  output: [$12]
  output: [   $1,234.50|]
  output: [0001:A0F0]
  output: [0000:0000]
  output: [2.3]
  output: [007]
  output: [a b]
  output: [5]
  output: [abc]
  output: [10 z A]
  output: [1a]
  output: [123|]
  output: ! Format specifier 'D' illegal or incompatible with argument
  output: ! No argument found for format specifier 'D'
  output: ! Format specifier '%' illegal or incompatible with argument
  output: ! Format specifier 'Q' illegal or incompatible with argument
  output: ! Format specifier 'S' illegal or incompatible with argument
  output: ! Format specifier 'F' illegal or incompatible with argument
  output: ! Format specifier 'P' illegal or incompatible with argument
  output: ! Format specifier 'X' illegal or incompatible with argument
  output: ! Format specifier '*' illegal or incompatible with argument
  output: ! Format specifier 'D' illegal or incompatible with argument
  output: ! No argument found for format specifier 'D'
  output: ! Format specifier '' illegal or incompatible with argument
  output: ! Format specifier '' illegal or incompatible with argument
  output: ! Format specifier '' illegal or incompatible with argument
  output: ! Format specifier '' illegal or incompatible with argument
  output: buffer 5 [abcde]
  output: width 300 gives 255, the number at 0
  output: precision 100: 80 [0000000001]
  output: hex precision 100: 80 [00000000FF]
  output: IntToHex 300 digits: 255
  output: after the error [abep]
  output: own format [x42y]
  output: cut at 255: 255 [xxxxxxxxxx]
}
{ The format engine: a table of specifiers (the texts agree with Free
  Pascal's Format but where the dialect differs: a "D" precision pads in
  front of the sign, %e and %g give 15 digits and three exponent digits,
  %p writes segment and offset, and an index does not reorder), every
  failure with its message, and the bounds of the buffers. }
PROGRAM FormatTable;
USES SysUtils;
CONST
  MaxLong = 2147483647;
  MinLong = -2147483647 - 1;
VAR
  Ansi: AnsiString;
  PC: PChar;
  Ch: Char;
  S: String;
  T: String;
  N, I: LongInt;

PROCEDURE C(const Fmt: String; const Args: array of const);
VAR
  T: String;
BEGIN
  T := '';
  FmtStr(T, Fmt, Args);
  WriteLn('[', T, ']');
END;

PROCEDURE F(const Fmt: String; const Args: array of const);
VAR
  T: String;
BEGIN
  TRY
    FmtStr(T, Fmt, Args);
    WriteLn('no error: ', T);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END;

FUNCTION Tail(const T: String): String;
BEGIN
  Tail := Copy(T, Length(T) - 9, 10);
END;

BEGIN
  Ansi := 'ansi text';
  PC := 'pchar';
  Ch := 'c';
  C('%d items', [12]);
  C('%d', [0]);
  C('%d', [-17]);
  C('%d', [MaxLong]);
  C('%d', [MinLong]);
  C('%5d|', [12]);
  C('%-5d|', [12]);
  C('%3d|', [12345]);
  C('%.4d', [12]);
  C('%.4d', [-5]);
  C('%8.3d|', [7]);
  C('%-8.3d|', [-7]);
  C('%.0d', [0]);
  C('%0d', [5]);
  C('%x', [255]);
  C('%X', [3054]);
  C('%.4x', [255]);
  C('%x', [-1]);
  C('%x', [0]);
  C('%.2x', [4096]);
  C('%8x|', [255]);
  C('%-8x|', [255]);
  C('%s', ['abc']);
  C('%s', ['x']);
  C('%.2s', ['abcdef']);
  C('%-4s|', ['ab']);
  C('%4s|', ['ab']);
  C('%10.3s|', ['abcdef']);
  C('%.0s|', ['abc']);
  C('%s%s', ['a', 'b']);
  C('[%s]', ['']);
  C('%S', [Ansi]);
  C('%s', [PC]);
  C('%3s|', [Ch]);
  C('%.2f', [3.14159]);
  C('%f', [1.5]);
  C('%.0f', [3.14159]);
  C('%.3f', [-2.0]);
  C('%8.2f|', [3.14159]);
  C('%-8.2f|', [3.14159]);
  C('%.1f', [0.25]);
  C('%.2f', [1e10]);
  C('%e', [1234.5]);
  C('%.4e', [1234.5]);
  C('%.2e', [-0.000123]);
  C('%E', [1.0]);
  C('%g', [3.14159]);
  C('%g', [0.5]);
  C('%g', [100.0]);
  C('%g', [1e20]);
  C('%.3g', [1234.5]);
  C('%g', [0.0]);
  C('%g', [-2.5]);
  C('%n', [1234567.891]);
  C('%.0n', [1234567.5]);
  C('%n', [-123.0]);
  C('%.1n', [999.0]);
  C('%n', [12.0]);
  C('%m', [1234.5]);
  C('%m', [-5.0]);
  C('%.0m', [12.0]);
  C('%12m|', [1234.5]);
  C('%p', [Pointer($1A0F0)]);
  C('%p', [nil]);
  C('%.*f', [1, 2.25]);
  C('%.*d', [3, 7]);
  C('%1:s %0:s', ['a', 'b']);
  C('%0:d', [5]);
  C('abc', [0]);
  C('%d %s %x', [10, 'z', 10]);
  C('%d%s', [1, 'a', 'leftover']);
  C('%-1d|', [123]);
  F('%d', ['s']);
  F('%d %d', [1]);
  F('100%%', [0]);
  F('%q', [1]);
  F('%s', [3.5]);
  F('%f', [1]);
  F('%p', [1]);
  F('%x', [Ch]);
  F('%*d', [3, 7]);
  F('%.*d', ['x', 1]);
  F('%.*d', [3]);
  F('abc%', [1]);
  F('%5', [1]);
  F('%-', [1]);
  F('%.', [1]);
  S := 'abcdefgh';
  T := '..........';
  N := FormatBuf(T[1], 5, S[1], Length(S), [0]);
  T[0] := Chr(N);
  WriteLn('buffer ', N, ' [', T, ']');
  FmtStr(S, '%300d', [1]);
  WriteLn('width 300 gives ', Length(S), ', the number at ', Pos('1', S));
  FmtStr(S, '%.100d', [1]);
  WriteLn('precision 100: ', Length(S), ' [', Tail(S), ']');
  FmtStr(S, '%.100x', [255]);
  WriteLn('hex precision 100: ', Length(S), ' [', Tail(S), ']');
  WriteLn('IntToHex 300 digits: ', Length(IntToHex(1, 300)));
  S := 'keep';
  TRY
    FmtStr(S, 'ab%d', ['x']);
  EXCEPT
    ON E: EConvertError DO ;
  END;
  WriteLn('after the error [', S, ']');
  S := 'x%dy';
  FmtStr(S, S, [42]);
  WriteLn('own format [', S, ']');
  S := '';
  FOR I := 1 TO 200 DO S := S + 'x';
  FmtStr(S, '%s%s', [S, S]);
  WriteLn('cut at 255: ', Length(S), ' [', Tail(S), ']');
END.
