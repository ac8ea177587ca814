#!/usr/bin/env python3
"""Runs one pinned case of the random-program test through tests/runner.py.

A case listed in known_failures.txt (beside the cases) meets a compiler
fault that is not mended yet: it passes here while runner.py still fails
on it, and fails as soon as runner.py passes, so that whoever mends the
fault takes its line out of the list and the case guards the mend.

    case_test.py [runner.py options] CASE.pas
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(os.path.dirname(HERE), 'runner.py')
KNOWN = os.path.join(HERE, 'cases', 'known_failures.txt')


def known_failures(target):
    """name -> the fault, for the cases listed as failing on the target (os2 or w32)."""
    out = {}
    with open(KNOWN) as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            name, targets, fault = line.split(None, 2)
            if target in targets.split(','):
                out[name] = fault
    return out


def main():
    source = sys.argv[-1]
    name = os.path.splitext(os.path.basename(source))[0]
    target = 'w32' if '--wine' in sys.argv else 'os2'
    run = subprocess.run([sys.executable, RUNNER] + sys.argv[1:], capture_output=True, text=True, errors='replace')
    fault = known_failures(target).get(name)
    if run.returncode == 77:
        print(run.stdout, end='')
        return 77
    if fault is None:
        print(run.stdout, end='')
        return run.returncode
    if run.returncode == 0:
        print('%s passes now: take its line (%s) out of %s' % (name, fault, KNOWN))
        return 1
    print('known failure, not mended yet: %s\n%s' % (fault, run.stdout), end='')
    return 0


if __name__ == '__main__':
    sys.exit(main())
