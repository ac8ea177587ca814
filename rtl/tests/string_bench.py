#!/usr/bin/env python3
"""Benchmark (not a test) of the string run-time: AnsiString joins,
AnsiString assignments and ShortString joins per second.

string_bench.pas is compiled with tvc20 at -O3 and run under os2run, once
with a count of 0 (start-up and exit) and once with the full count; the
difference gives the rate.
"""
import argparse
import os
import subprocess
import tempfile
import time


def run(os2run, exe, mode, count):
    start = time.perf_counter()
    subprocess.run([os2run, exe, mode, str(count)], check=True, capture_output=True, timeout=300)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--count', type=int, default=2000000)
    a = ap.parse_args()
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'string_bench.pas')
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([a.tvc, source, out + '/', a.units + '/', '-O3', '-T2'], check=True, capture_output=True)
        exe = next(os.path.join(out, n) for n in os.listdir(out) if n.upper().endswith('.EXE'))
        for mode, what in (('concat', 'AnsiString joins'), ('assign', 'AnsiString assignments'),
                           ('short', 'ShortString join and copy pairs')):
            base = min(run(a.os2run, exe, mode, 0) for _ in range(3))
            full = run(a.os2run, exe, mode, a.count)
            ops = a.count * (2 if mode == 'assign' else 1)
            rate = ops / max(full - base, 1e-6)
            print(f'string_bench {what}: {rate / 1e6:.1f} million per second')


if __name__ == '__main__':
    main()
