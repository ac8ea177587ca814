#!/usr/bin/env python3
"""The alias tool as it is delivered: DBALIAS.EXE runs under os2run from a
folder of its own with an alias file beside it; an input script deletes
the alias Test and closes the form.  Answering Yes writes the expected
bytes (the comment and the other section kept, the old file kept as
ULMOR.BAK); answering No leaves the file byte for byte.

    program_check.py --os2run OS2RUN --exe DBALIAS.EXE
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

OLD = (b'; kept\r\n[DRIVERS]\r\nAlias=Test\r\nDriver=MYDRV.DLL\r\nalias=Two\n'
       b'driver=two.dll\r\n\r\n[OTHER]\r\nx=1')
SAVED = b'; kept\r\n[DRIVERS]\r\nAlias=Two\r\nDriver=two.dll\r\n\r\n[OTHER]\r\nx=1'

# The fourth row (Test) is selected, then "Delete alias"; Alt+F4 closes.
SCRIPT = '''click @"Ulmor database driver setup"/0x8008 111 210
click @"Ulmor database driver setup"/0x8008 190 32
key alt+f4
answer {answer}
'''


def run(os2run, exe, answer):
    """Runs the tool over OLD; returns the failures and the files left."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, 'TOOL')
        os.mkdir(folder)
        shutil.copy(exe, os.path.join(folder, 'DBALIAS.EXE'))
        with open(os.path.join(folder, 'ULMOR.DBD'), 'wb') as f:
            f.write(OLD)
        script = os.path.join(scratch, 'script.pms')
        with open(script, 'w') as f:
            f.write(SCRIPT.format(answer=answer))
        # Drive C: is the host's root, so that the program's own path (by
        # which it finds its alias file) names the folder it lies in.
        env = dict(os.environ, OS2RUN_DRIVE_C='/')
        env.pop('OS2RUN_USER_PROFILE', None)
        done = subprocess.run([os2run, '--pm-script=' + script, os.path.join(folder, 'DBALIAS.EXE')],
                              cwd=scratch, env=env, capture_output=True, timeout=60)
        files = {}
        for name in sorted(os.listdir(folder)):
            if name != 'DBALIAS.EXE':
                with open(os.path.join(folder, name), 'rb') as f:
                    files[name] = f.read()
        failures = []
        if done.returncode != 0:
            failures.append(f'{answer}: exit code {done.returncode}\n{done.stderr.decode(errors="replace")}')
        return failures, files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--exe', required=True)
    a = ap.parse_args()
    a.os2run, a.exe = os.path.abspath(a.os2run), os.path.abspath(a.exe)
    failures = []
    found, files = run(a.os2run, a.exe, 'yes')
    failures += found
    if files != {'ULMOR.DBD': SAVED, 'ULMOR.BAK': OLD}:
        failures.append(f'yes: the files left are {files}')
    found, files = run(a.os2run, a.exe, 'no')
    failures += found
    if files != {'ULMOR.DBD': OLD}:
        failures.append(f'no: the files left are {files}')
    print('\n'.join(failures) if failures else 'ok')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
