#!/usr/bin/env python3
"""Text to real against an exact reference.

Generates decimal texts (the exact midpoints between neighbouring 80-bit
values and texts a digit above and below them, random digit strings with
random exponents, the edges of the range), has a compiled program read
each through Val and through a Variant and print the bits of both, and
compares them with the 80-bit value nearest to the text (ties to the even
mantissa, INF beyond the range), computed here with fractions.

    reals_parse.py --tvc TVC --units DIR --os2run OS2RUN [--count N] [--seed S]
"""
import os
import random
import subprocess
import sys
import tempfile
from decimal import Decimal
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reals_decimal import build, tool_arguments  # noqa: E402

MIN_EXPONENT = -16382   # of the normal range
LONGEST = 250           # Val reads short strings


def nearest_image(text):
    """The 80-bit image (an int) nearest to the decimal text."""
    d = Decimal(text.strip())
    sign = 1 << 79 if d.is_signed() else 0
    q = abs(Fraction(d))
    if q == 0:
        return sign
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    e = max(e, MIN_EXPONENT)                 # denormals keep the least exponent
    scaled = q / Fraction(2) ** (e - 63)
    m, rest = divmod(scaled.numerator, scaled.denominator)
    half = Fraction(rest, scaled.denominator)
    if half > Fraction(1, 2) or (half == Fraction(1, 2) and m & 1):
        m += 1
    if m == 1 << 64:
        m, e = 1 << 63, e + 1
    if e > 16383:
        return sign | 0x7FFF << 64 | 1 << 63
    biased = e + 16383 if m >= 1 << 63 else 0
    return sign | biased << 64 | m


def exact_text(value):
    """The decimal text of a dyadic Fraction, every digit."""
    k = value.denominator.bit_length() - 1
    digits = str(value.numerator * 5 ** k)
    if k == 0:
        return digits
    digits = digits.rjust(k + 1, '0')
    return digits[:-k] + '.' + digits[-k:]


def generate(count, seed):
    rnd = random.Random(seed)
    texts = ['0', '-0', '.5', '7.', '1e-4952', '3.6e-4951', '1.8e-4951', '1.83e-4951',
             '1.18973149535723176502e4932', '1.18973149535723176506e4932', '1.19e4932', '1e4933',
             '3.3621031431120935063e-4932', '18446744073709551617', '18446744073709551619']
    while len(texts) < count:
        kind = rnd.random()
        if kind < 0.4:
            # a midpoint between two neighbours, and texts just off it
            m = rnd.randrange(1 << 63, 1 << 64)
            mid = Fraction(2 * m + 1) * Fraction(2) ** rnd.randrange(-200, 700)
            text = exact_text(mid)
            if len(text) > LONGEST - 1:
                continue
            texts.append(text)
            texts.append(text + ('1' if '.' in text else '.1'))
            texts.append(text[:-1] + str(int(text[-1]) - 1) if text[-1] not in '.0' else text + '.0')
        else:
            n = rnd.choice([1, 3, 9, 15, 18, 19, 20, 21, 24, 30, 45, 90])
            digits = str(rnd.randrange(1, 10)) + ''.join(rnd.choice('0123456789') for _ in range(n - 1))
            e = rnd.choice([rnd.randint(-30, 30), rnd.randint(-400, 400), rnd.randint(-4960, 4935)])
            point = rnd.randint(0, n)
            texts.append(rnd.choice(['', '-']) + digits[:point] + '.' + digits[point:] + 'e%d' % e)
    return texts


PROGRAM = """PROGRAM RealsParse;
TYPE
  TBytes = ARRAY[0..9] OF Byte;
CONST
  HexDigits: String[16] = '0123456789ABCDEF';
VAR
  S: String;
  X: Extended;
  V: Variant;
  Code: Integer;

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
  WHILE NOT Eof DO BEGIN
    ReadLn(S);
    IF S = '' THEN Break;
    Val(S, X, Code);
    Write(Bits(X), ' ', Code, ' ');
    V := S;
    X := V;
    WriteLn(Bits(X));
  END;
END.
"""


def main():
    ap = tool_arguments(1500)
    ap.add_argument('--seed', type=int, default=29)
    a = ap.parse_args()
    texts = generate(a.count, a.seed)
    with tempfile.TemporaryDirectory() as work:
        exe = build(a, work, 'parse', PROGRAM)
        if not exe:
            return 1
        run = subprocess.run([a.os2run, exe], input='\n'.join(texts) + '\n', capture_output=True, text=True,
                             timeout=240)
    out = run.stdout.splitlines()
    if len(out) != len(texts):
        print('expected %d lines, got %d' % (len(texts), len(out)))
        return 1
    failures = 0
    for text, line in zip(texts, out):
        want = '%020X' % nearest_image(text)
        got = line.split()
        if got != [want, '0', want]:
            failures += 1
            if failures <= 20:
                print('%s  want %s  got Val %s (code %s), Variant %s' % (text, want, got[0], got[1], got[2]))
    print('%d texts, %d differences' % (len(texts), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
