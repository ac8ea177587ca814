#!/usr/bin/env python3
"""Benchmark (not a test) of Classes: TStringList ADD of 100,000 strings,
ADD and SORT of them, and TMemoryStream writes of 16 bytes per second,
against Free Pascal's Classes on the same work.

rtl/bench/classes_bench.pas is compiled with tvc20 at -O3 (run under
os2run) and with fpc -O2 (run natively, 64-bit); each runs once with a
count of 0 (start-up and exit) and once with the full count, and the
difference gives the time of the work; the time to make the words is
taken off the ADD time, the ADD time off the SORT time.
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


def seconds(command, mode, count):
    base = min(run(command, mode, 0) for _ in range(3))
    full = min(run(command, mode, count) for _ in range(3))
    return max(full - base, 1e-6)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--fpc', default=shutil.which('fpc'))
    ap.add_argument('--strings', type=int, default=100000)
    ap.add_argument('--writes', type=int, default=5000000)
    a = ap.parse_args()
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'bench', 'classes_bench.pas')
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([a.tvc, source, out + '/', a.units + '/', '-O3', '-T2'], check=True, capture_output=True)
        exe = next(os.path.join(out, n) for n in os.listdir(out) if n.upper().endswith('.EXE'))
        ours = [a.os2run, exe]
        theirs = None
        if a.fpc:
            fpc_out = os.path.join(out, 'fpc')
            os.makedirs(fpc_out)
            subprocess.run([a.fpc, '-O2', '-v0', f'-FE{fpc_out}', source], check=True, capture_output=True)
            theirs = [os.path.join(fpc_out, 'classes_bench')]
        words = {k: seconds(c, 'words', a.strings) for k, c in (('ours', ours), ('fpc', theirs)) if c}
        add = {k: seconds(c, 'add', a.strings) for k, c in (('ours', ours), ('fpc', theirs)) if c}
        both = {k: seconds(c, 'sort', a.strings) for k, c in (('ours', ours), ('fpc', theirs)) if c}
        writes = {k: seconds(c, 'stream', a.writes) for k, c in (('ours', ours), ('fpc', theirs)) if c}
        def line(what, ours_text, fpc_text):
            print(f'classes_bench {what}: {ours_text}' + (f' (Free Pascal: {fpc_text})' if theirs else ''))
        def less(x, y, k):
            return max(x.get(k, 0) - y.get(k, 0), 0) * 1000
        line(f'TStringList ADD of {a.strings}', f'{less(add, words, "ours"):.0f} ms', f'{less(add, words, "fpc"):.0f} ms')
        line(f'TStringList SORT of {a.strings}', f'{less(both, add, "ours"):.0f} ms', f'{less(both, add, "fpc"):.0f} ms')
        line('TMemoryStream writes of 16 bytes', f'{a.writes / writes["ours"] / 1e6:.1f} million per second',
             f'{a.writes / writes["fpc"] / 1e6:.1f} million per second' if theirs else '')


if __name__ == '__main__':
    main()
