#!/usr/bin/env python3
"""Str of reals against an exact decimal reference.

Generates a few hundred 80-bit values (random mantissas and exponents,
halves and ties, extremes), has a compiled program print each with Str in
several layouts, and compares every text with the one built here from the
exact value: Python's decimal module takes the 80-bit number exactly,
rounds it to 18 significant digits (to nearest, ties to even, as an
18-digit packed decimal store does), then half away from zero at the
requested digit, and lays it out in fixed or exponent notation.

    reals_decimal.py --tvc TVC --units DIR --os2run OS2RUN [--count N] [--seed S]
"""
import argparse
import decimal
import os
import random
import subprocess
import sys
import tempfile

D = decimal.Decimal
EXACT = decimal.Context(prec=6000)
# (width, decimals) of each Str call; decimals None is the exponent form.
LAYOUTS = [(23, None), (12, None), (26, None), (0, 0), (0, 2), (0, 6), (0, 18), (10, 3)]


def exact_value(image):
    lo, hi, se = image
    biased = se & 0x7FFF
    negative = bool(se & 0x8000)
    mantissa = (hi << 32) | lo
    if biased == 0x7FFF:
        return negative, None, 'INF' if (hi >> 16) == 0x8000 else 'NAN'
    if biased == 0:
        return negative, D(0), None
    e2 = biased - 16383 - 63
    value = EXACT.multiply(D(mantissa), EXACT.power(D(2), e2))
    return negative, value, None


def digits_of(value, request):
    """The digit string and decimal exponent after both roundings."""
    if value == 0:
        return '', 0, request
    d18 = decimal.Context(prec=18, rounding=decimal.ROUND_HALF_EVEN).plus(value)
    e10 = d18.adjusted()
    exponent = request < 0
    n = -request
    if not exponent and e10 >= 36:
        request, n, exponent = -18, 18, True
    keep = n if exponent else request + e10 + 1
    digits = ''.join(map(str, d18.as_tuple().digits))
    if keep < 0:
        return '', e10, request
    if keep == 0:
        return ('1', e10 + 1, request) if digits[0] >= '5' else ('', e10, request)
    if keep < 18:
        r = decimal.Context(prec=keep, rounding=decimal.ROUND_HALF_UP).plus(d18)
        digits, e10 = ''.join(map(str, r.as_tuple().digits)), r.adjusted()
    return digits, e10, request


def reference(image, width, decimals):
    negative, value, special = exact_value(image)
    w = 1 if width == 0 else 23 if width >= 254 else width
    if decimals is None:
        request = -max(w - 8, 2)
    else:
        request = min(decimals, 18)
    if special:
        text = '-INF' if special == 'INF' and negative else special
        return text.rjust(w)
    digits, e10, request = digits_of(value, request)
    taken = iter(digits)

    def digit():
        return next(taken, '0')
    if request < 0:
        n = -request
        text = ('-' if negative else ' ') + digit()
        if n > 1:
            text += '.' + ''.join(digit() for _ in range(n - 1))
        text += 'E' + ('-' if e10 < 0 else '+') + '%04d' % abs(e10)
    else:
        text = '-' if negative else ''
        text += '0' if e10 < 0 else ''.join(digit() for _ in range(e10 + 1))
        if request > 0:
            zeros = min(request, -e10 - 1) if e10 < 0 else 0
            text += '.' + '0' * zeros + ''.join(digit() for _ in range(request - zeros))
    return text.rjust(w)


def image_of(x):
    """The 80-bit image of a Python float (exact: doubles fit)."""
    if x == 0:
        return (0, 0, 0x8000 if str(x).startswith('-') else 0)
    m, e = __import__('math').frexp(abs(x))
    mantissa = int(m * (1 << 64))
    return (mantissa & 0xFFFFFFFF, mantissa >> 32, (0x8000 if x < 0 else 0) | (e - 1 + 16383))


def generate(count, seed):
    rnd = random.Random(seed)
    images = []
    for x in (0.5, 1.5, 2.5, 0.125, 0.005, 0.001, 1e40, 123.456, 9.5, 0.05, -0.0, 1e-300, 1e300,
              999999.5, 0.9999995, 1.0 / 3):
        images.append(image_of(x))
    images.append((0, 0x80000000, 0x7FFF))          # infinity
    images.append((0, 0x80000000, 0xFFFF))          # minus infinity
    images.append((1, 0xC0000000, 0x7FFF))          # NaN
    images.append((12345, 0x00001234, 0))           # denormal: printed as zero
    images.append((0xFFFFFFFF, 0xFFFFFFFF, 0x7FFE))  # the largest value
    images.append((0, 0x80000000, 1))                # the smallest normal
    while len(images) < count:
        hi = rnd.getrandbits(32) | 0x80000000
        lo = rnd.getrandbits(32)
        kind = rnd.random()
        if kind < 0.6:
            biased = 16383 + rnd.randint(-70, 70)
        elif kind < 0.8:
            # short mantissas make exact ties at the rounding digits
            hi &= 0xFFFF0000
            lo = 0
            biased = 16383 + rnd.randint(-20, 40)
        else:
            biased = rnd.randint(1, 0x7FFE)
        sign = 0x8000 if rnd.random() < 0.5 else 0
        images.append((lo, hi, sign | biased))
    return images


def program(images):
    rows = ',\n    '.join('%d, %d, %d' % im for im in images)
    calls = []
    for width, decimals in LAYOUTS:
        layout = '%d' % width if decimals is None else '%d:%d' % (width, decimals)
        calls.append("    Str(E:%s, S); Write(S, '|');" % layout)
    return """PROGRAM StrDecimal;
TYPE
  TImage = PACKED RECORD Lo, Hi: LongWord; SE: Word; END;
  PImage = ^TImage;
CONST
  Count = %d;
  Images: ARRAY[0..Count * 3 - 1] OF LongWord = (
    %s);
VAR
  E: Extended;
  S: String;
  I: LongInt;
  P: PImage;
BEGIN
  P := PImage(@E);
  FOR I := 0 TO Count - 1 DO BEGIN
    P^.Lo := Images[I * 3];
    P^.Hi := Images[I * 3 + 1];
    P^.SE := Images[I * 3 + 2];
%s
    WriteLn;
  END;
END.
""" % (len(images), rows, '\n'.join(calls))


def tool_arguments(count):
    """The command line of the scripts that build and run a program."""
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--count', type=int, default=count)
    return ap


def build(a, work, name, text, *options):
    """Compiles `text` as <work>/<name>.pas; the executable's path or None."""
    source = os.path.join(work, name + '.pas')
    with open(source, 'w') as f:
        f.write(text)
    run = subprocess.run([a.tvc, source, work + '/', a.units + '/', '-T2'] + list(options),
                         capture_output=True, text=True)
    exe = os.path.join(work, name.upper() + '.EXE')
    if os.path.exists(exe):
        return exe
    print(run.stdout)
    return None


def main():
    ap = tool_arguments(300)
    ap.add_argument('--seed', type=int, default=17)
    a = ap.parse_args()
    images = generate(a.count, a.seed)
    with tempfile.TemporaryDirectory() as work:
        exe = build(a, work, 'strdec', program(images))
        if not exe:
            return 1
        out = subprocess.run([a.os2run, exe], capture_output=True, text=True, timeout=120).stdout.splitlines()
    failures = 0
    if len(out) != len(images):
        print('expected %d lines, got %d' % (len(images), len(out)))
        return 1
    for image, line in zip(images, out):
        got = line.split('|')[:len(LAYOUTS)]
        for (width, decimals), text in zip(LAYOUTS, got):
            want = reference(image, width, decimals)
            if text != want:
                failures += 1
                if failures <= 20:
                    print('%08X%08X %04X  %s:%s  got %r  want %r' % (image[1], image[0], image[2], width, decimals,
                                                                   text, want))
    print('%d values, %d layouts, %d differences' % (len(images), len(LAYOUTS), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
