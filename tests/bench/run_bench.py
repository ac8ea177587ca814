#!/usr/bin/env python3
"""Benchmark (not a test) of compiled programs: each program of this
folder is compiled with tvc20 at -O3 and run under os2run, and, when Free
Pascal is installed, compiled with fpc -O2 and run natively; the processor times
(user and system) and their ratio are printed, and the outputs must agree.

Usage:
    run_bench.py --tvc TVC --units UNITS --os2run OS2RUN [--fpc FPC]
                 [--only NAME ...] [--runs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Programs whose output goes to /dev/null: only their time counts.
DISCARDED = {'writeln'}


def timed(command, discard, runs):
    """Least processor time (user and system) of runs runs, which the
    load of other programs on the machine changes less than wall time,
    and the output of the last one."""
    best, out = None, b''
    for _ in range(runs):
        with tempfile.TemporaryFile() as capture:
            child = subprocess.Popen(command, stdout=subprocess.DEVNULL if discard else capture)
            _, status, usage = os.wait4(child.pid, 0)
            if status != 0:
                raise SystemExit(f'{command[-1]}: exit status {status}')
            capture.seek(0)
            out = capture.read()
        took = usage.ru_utime + usage.ru_stime
        best = took if best is None else min(best, took)
    return best, out.replace(b'\r\n', b'\n').strip()


def build_tvc(a, source, out):
    subprocess.run([a.tvc, source, out + '/', a.units + '/', '-O3', '-T2'], check=True, capture_output=True)
    name = os.path.splitext(os.path.basename(source))[0].upper() + '.EXE'
    return [a.os2run, os.path.join(out, name)]


def build_fpc(a, source, out):
    r = subprocess.run([a.fpc, '-O2', '-v0', '-FE' + out, '-FU' + out, source], capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        return None
    return [os.path.join(out, os.path.splitext(os.path.basename(source))[0])]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--fpc', default=shutil.which('fpc'))
    ap.add_argument('--only', nargs='*')
    ap.add_argument('--runs', type=int, default=2)
    a = ap.parse_args()
    names = sorted(n[:-4] for n in os.listdir(HERE) if n.endswith('.pas'))
    if a.only:
        names = [n for n in names if n in a.only]
    print(f'{"program":10} {"tvc20 -O3":>10} {"fpc -O2":>10} {"ratio":>7}')
    mismatches = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            source = os.path.join(HERE, name + '.pas')
            out = os.path.join(tmp, name)
            os.makedirs(out + '/tvc')
            os.makedirs(out + '/fpc')
            ours, our_out = timed(build_tvc(a, source, out + '/tvc'), name in DISCARDED, a.runs)
            line = f'{name:10} {ours:9.3f}s'
            theirs_cmd = build_fpc(a, source, out + '/fpc') if a.fpc else None
            if theirs_cmd:
                theirs, their_out = timed(theirs_cmd, name in DISCARDED, a.runs)
                line += f' {theirs:9.3f}s {ours / theirs:6.1f}x'
                if our_out != their_out:
                    line += f'   outputs differ: {our_out!r} against {their_out!r}'
                    mismatches += 1
            print(line, flush=True)
    return 1 if mismatches else 0


if __name__ == '__main__':
    sys.exit(main())
