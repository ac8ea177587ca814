#!/usr/bin/env python3
"""Compile throughput of tvc20 end to end (parse, code generation, link,
executable) on a generated program, for the OS/2 and the Win32 target.

    compile_bench.py --tvc build/tvc/tvc20 --units build/rtl [--lines 100000] [--runs 3]

Prints the best of the runs per target in lines a second.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

BLOCK = '''
PROCEDURE P{n}(VAR A: LongInt; B: LongInt);
VAR
  I, J: LongInt;
  S: String;
BEGIN
  J := 0;
  FOR I := 1 TO B DO BEGIN
    IF (I MOD 3 = 0) AND (A > J) THEN J := J + I * 2
    ELSE J := J - (A DIV 7);
    CASE I AND 3 OF
      0: A := A + 1;
      1: A := A XOR J;
    ELSE
      A := A - 1;
    END;
  END;
  S := 'P{n}';
  WHILE J > 100 DO J := J SHR 1;
  IF Length(S) > 200 THEN WriteLn(S, ' ', J);
  A := A + J;
END;
'''


def generate(lines):
    per = BLOCK.count('\n')
    count = max(1, (lines - 10) // (per + 1))
    parts = ['PROGRAM Bench;\nVAR\n  X: LongInt;\n']
    parts += [BLOCK.replace('{n}', str(n)) for n in range(count)]
    parts.append('BEGIN\n  X := 1;\n')
    parts += [f'  P{n}(X, 10);\n' for n in range(count)]
    parts.append('  WriteLn(X);\nEND.\n')
    text = ''.join(parts)
    return text, text.count('\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--lines', type=int, default=100000)
    ap.add_argument('--runs', type=int, default=3)
    a = ap.parse_args()
    text, lines = generate(a.lines)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'bench.pas')
        with open(source, 'w') as f:
            f.write(text)
        for name, options in (('OS/2', []), ('Win32', ['-W32'])):
            best = None
            for _ in range(a.runs):
                start = time.perf_counter()
                run = subprocess.run([a.tvc, source, work + '/', a.units + '/', '-T2', '-O3'] + options,
                                     capture_output=True, text=True, errors='replace')
                took = time.perf_counter() - start
                if run.returncode != 0:
                    print(f'{name}: tvc20 failed\n{run.stdout}')
                    return 1
                best = took if best is None else min(best, took)
            print(f'compile_bench {name}: {lines} lines in {best:.3f} s (best of {a.runs}), '
                  f'{lines / best / 1e3:.0f} K lines/s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
