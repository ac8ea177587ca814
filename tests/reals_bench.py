#!/usr/bin/env python3
"""Benchmark (not a test): Str of reals per second in a compiled program.

Compiles a program that formats Extended values with Str (the default
layout and r:0:6 alternately), runs it under os2run with a small and a
large count and reports the conversions per second from the difference,
so start-up and loading cancel out.

    reals_bench.py --tvc TVC --units DIR --os2run OS2RUN [--count N]
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reals_decimal import build, tool_arguments  # noqa: E402

SOURCE = """PROGRAM StrBench;
VAR
  E: Extended;
  S: String;
  I, N: LongInt;
  Code: Integer;
  Sum: LongInt;
BEGIN
  Val(ParamStr(1), N, Code);
  E := 1.0;
  Sum := 0;
  FOR I := 1 TO N DO BEGIN
    E := E * 1.000123 + 0.37;
    IF Odd(I) THEN Str(E, S) ELSE Str(E:0:6, S);
    Sum := Sum + Length(S);
  END;
  WriteLn(Sum);
END.
"""


def timed(os2run, exe, n):
    start = time.perf_counter()
    subprocess.run([os2run, exe, str(n)], check=True, capture_output=True, timeout=600)
    return time.perf_counter() - start


def main():
    a = tool_arguments(200000).parse_args()
    with tempfile.TemporaryDirectory() as work:
        exe = build(a, work, 'strbench', SOURCE, '-O3')
        if not exe:
            return 1
        base = min(timed(a.os2run, exe, 1) for _ in range(3))
        full = min(timed(a.os2run, exe, a.count) for _ in range(3))
    rate = a.count / max(full - base, 1e-9)
    print('Str of reals: %d conversions in %.3f s, %.0f per second' % (a.count, full - base, rate))
    return 0


if __name__ == '__main__':
    sys.exit(main())
