#!/usr/bin/env python3
"""Benchmark (not a test) of SysUtils: FmtStr, FloatToStr and IntToDecStr
calls per second, against Free Pascal's Format, FloatToStr and IntToStr
on the same work.

rtl/bench/sysutils_bench.pas is compiled with tvc20 at -O3 (run under
os2run) and with fpc -O2 (run natively, 64-bit); each runs once with a
count of 0 (start-up and exit) and once with the full count, and the
difference gives the rate.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time


def run(command, mode, count):
    start = time.perf_counter()
    subprocess.run(command + [mode, str(count)], check=True, capture_output=True, timeout=600)
    return time.perf_counter() - start


def rate(command, mode, count):
    base = min(run(command, mode, 0) for _ in range(3))
    full = min(run(command, mode, count) for _ in range(2))
    return count / max(full - base, 1e-6)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--fpc', default=shutil.which('fpc'))
    ap.add_argument('--count', type=int, default=300000)
    a = ap.parse_args()
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'bench', 'sysutils_bench.pas')
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([a.tvc, source, out + '/', a.units + '/', '-O3', '-T2'], check=True, capture_output=True)
        exe = next(os.path.join(out, n) for n in os.listdir(out) if n.upper().endswith('.EXE'))
        ours = [a.os2run, exe]
        theirs = None
        if a.fpc:
            fpc_out = os.path.join(out, 'fpc')
            os.makedirs(fpc_out)
            subprocess.run([a.fpc, '-O2', '-v0', f'-FE{fpc_out}', source], check=True, capture_output=True)
            theirs = [os.path.join(fpc_out, 'sysutils_bench')]
        for mode, what, other in (('fmt', 'FmtStr', 'Format'), ('float', 'FloatToStr', 'FloatToStr'),
                                  ('int', 'IntToDecStr', 'IntToStr')):
            line = f'sysutils_bench {what}: {rate(ours, mode, a.count) / 1e6:.2f} million per second'
            if theirs:
                line += f' (Free Pascal {other}: {rate(theirs, mode, a.count) / 1e6:.2f} million per second)'
            print(line)


if __name__ == '__main__':
    main()
