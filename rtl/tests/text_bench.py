#!/usr/bin/env python3
"""Benchmark (not a test): text-file write and read throughput of a program
compiled by tvc20 and run under os2run, against the same source compiled
by Free Pascal for the host.  Prints MB/s and lines/s of each phase (best
of three runs; os2run's start-up of about 3 ms is included)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'text_bench.pas')
LINES = 200000


def best(cmd, cwd, env=None):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times)


def measure(name, write_cmd, read_cmd, cwd, env=None):
    tw = best(write_cmd, cwd, env)
    size = os.path.getsize(os.path.join(cwd, 'BENCH.TXT'))
    tr = best(read_cmd, cwd, env)
    mb = size / 1e6
    print(f'{name:6} write {mb / tw:7.1f} MB/s {LINES / tw:10.0f} lines/s   '
          f'read {mb / tr:7.1f} MB/s {LINES / tr:10.0f} lines/s   ({mb:.1f} MB)')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default='build')
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, 'TEXTBNCH.PAS')
        shutil.copy(SOURCE, src)
        out = subprocess.run([os.path.join(build, 'tvc', 'tvc20'), src, work + '/', os.path.join(build, 'rtl') + '/',
                              '-T2', '-O3'], capture_output=True, text=True)
        if out.returncode != 0:
            print(out.stdout)
            return 1
        os2run = os.path.join(build, 'os2', 'os2run')
        exe = os.path.join(work, 'TEXTBNCH.EXE')
        env = dict(os.environ, OS2RUN_DRIVE_C=work)
        measure('tvc20', [os2run, exe, 'w'], [os2run, exe, 'r'], work, env)
        if shutil.which('fpc'):
            fsrc = os.path.join(work, 'fpcbench.pas')
            shutil.copy(SOURCE, fsrc)
            f = subprocess.run(['fpc', '-O2', '-o' + os.path.join(work, 'fpcbench'), fsrc], capture_output=True,
                               text=True, cwd=work)
            if f.returncode == 0:
                fexe = os.path.join(work, 'fpcbench')
                measure('fpc', [fexe, 'w'], [fexe, 'r'], work)
            else:
                print('fpc failed:', f.stdout[-500:])
    return 0


if __name__ == '__main__':
    sys.exit(main())
