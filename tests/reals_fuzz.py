#!/usr/bin/env python3
"""Random real expressions against an exact model.

Generates expressions over Double, Extended, Single, LongInt and Word
variables with + - * /, negation, calls of a real function and of Sqr,
nested deep enough to spill, and comparisons in both operand orders.
Values and divisors are chosen so that every result is exact in Extended
(a zero may carry either sign);
the program prints each result with Str (r:0:6) and each comparison, and
both must equal the model (Python fractions, formatted by the exact
decimal reference of reals_decimal.py).  Built at -O0 and -O3.

    reals_fuzz.py --tvc TVC --units DIR --os2run OS2RUN [--count N] [--seed S]
"""
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction as Q

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reals_decimal import build, reference, tool_arguments  # noqa: E402

VARS = {'A': ('Double', Q(3, 2)), 'B': ('Double', Q(-11, 4)), 'C': ('Extended', Q(5, 8)),
        'D': ('Single', Q(-3)), 'E': ('Extended', Q(7, 16)), 'I': ('LongInt', Q(-6)), 'W': ('Word', Q(50000))}
FUNCS = {'Twice': lambda x: 2 * x + 1, 'Sqr': lambda x: x * x}


def exact_in_extended(q):
    if q == 0:
        return True
    d = q.denominator
    return d & (d - 1) == 0 and abs(q.numerator).bit_length() <= 62 and abs(q) < Q(2) ** 60


def expression(rnd, depth):
    """(Pascal text, exact value)."""
    if depth == 0 or rnd.random() < 0.2:
        if rnd.random() < 0.8:
            name = rnd.choice(sorted(VARS))
            if VARS[name][0] in ('LongInt', 'Word'):
                # an integer stays an operand of a real operation, either side
                form = '(%s * 1.0)' if rnd.random() < 0.5 else '(1.0 * %s)'
                return form % name, VARS[name][1]
            return name, VARS[name][1]
        c = rnd.choice([Q(1, 2), Q(2), Q(3), Q(1, 4), Q(-5, 2)])
        return '(%s)' % float(c) if c < 0 else str(float(c)), c
    kind = rnd.random()
    if kind < 0.1:
        t, v = expression(rnd, depth - 1)
        return '-(%s)' % t, -v
    if kind < 0.22:
        f = rnd.choice(sorted(FUNCS))
        t, v = expression(rnd, depth - 1)
        return '%s(%s)' % (f, t), FUNCS[f](v)
    if kind < 0.3:
        t, v = expression(rnd, depth - 1)
        d = rnd.choice([Q(2), Q(4), Q(1, 2)])
        return '(%s) / %s' % (t, float(d)), v / d
    op = rnd.choice('+-*')
    lt, lv = expression(rnd, depth - 1)
    rt, rv = expression(rnd, depth - 1)
    value = lv + rv if op == '+' else lv - rv if op == '-' else lv * rv
    return '(%s %s %s)' % (lt, op, rt), value


def image_of(q):
    """The 80-bit image of a value that Extended holds exactly."""
    if q == 0:
        return (0, 0, 0)
    sign = 0x8000 if q < 0 else 0
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Q(2) ** e > q:
        e -= 1
    while Q(2) ** (e + 1) <= q:
        e += 1
    mantissa = int(q / Q(2) ** (e - 63))
    return (mantissa & 0xFFFFFFFF, mantissa >> 32, sign | (e + 16383))


def generate(count, seed):
    rnd = random.Random(seed)
    lines, expected = [], []
    while len(lines) < count:
        text, value = expression(rnd, rnd.randint(2, 7))
        if not exact_in_extended(value):
            continue
        if rnd.random() < 0.3:
            other, ov = expression(rnd, rnd.randint(1, 4))
            if not exact_in_extended(ov):
                continue
            rel = rnd.choice(['<', '>', '<=', '>=', '=', '<>'])
            truth = {'<': value < ov, '>': value > ov, '<=': value <= ov, '>=': value >= ov,
                     '=': value == ov, '<>': value != ov}[rel]
            lines.append("  WriteLn(%s %s %s);" % (text, rel, other))
            expected.append('True' if truth else 'False')
        else:
            lines.append('  WriteLn(%s:0:6);' % text)
            # The model has no signed zero: an exact zero may print with
            # the sign the coprocessor gave it.
            expected.append(reference(image_of(value), 0, 6) if value else ('0.000000', '-0.000000'))
    return lines, expected


def program(lines):
    decls = '\n'.join('  %s: %s;' % (n, t) for n, (t, _) in sorted(VARS.items()))
    inits = '\n'.join('  %s := %s;' % (n, float(v) if v.denominator != 1 else v.numerator)
                      for n, (_, v) in sorted(VARS.items()))
    return """PROGRAM RealFuzz;
VAR
%s

FUNCTION Twice(X: Extended): Extended;
BEGIN
  Twice := X * 2 + 1;
END;

BEGIN
%s
%s
END.
""" % (decls, inits, '\n'.join(lines))


def main():
    ap = tool_arguments(300)
    ap.add_argument('--seed', type=int, default=5)
    a = ap.parse_args()
    lines, expected = generate(a.count, a.seed)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for level in ('-O0', '-O3'):
            exe = build(a, work, 'realfuzz', program(lines), level)
            if not exe:
                return 1
            out = subprocess.run([a.os2run, exe], capture_output=True, text=True, timeout=120).stdout.splitlines()
            if len(out) != len(expected):
                print('%s: expected %d lines, got %d' % (level, len(expected), len(out)))
                return 1
            for line, got, want in zip(lines, out, expected):
                if got != want and not (isinstance(want, tuple) and got in want):
                    failures += 1
                    if failures <= 10:
                        print('%s: %s\n  got %r, want %r' % (level, line.strip(), got, want))
    print('%d expressions, %d differences' % (len(lines), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
