"""Builds and runs one program with tvc20 (-O0, -O3; OS/2 under os2run or Win32 under Wine) and with fpc."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import runner  # noqa: E402

ERROR = re.compile(r'^(Error|Fatal Error) at \[(\d+),(\d+)\] in \S+\s+"(.*)"')


class Tools:
    def __init__(self, tvc, units, os2run, wine=None, wineprefix=None, fpc=None):
        self.tvc, self.units, self.os2run = tvc, units, os2run
        self.wine, self.wineprefix, self.fpc = wine, wineprefix, fpc


def default_tools(build, use_wine=True, given=None):
    """The tools of a build folder, each replaceable by a given path (tvc, units, os2run, wineprefix)."""
    given = given or {}
    wine = shutil.which('wine') if use_wine else None
    return Tools(given.get('tvc') or os.path.join(build, 'tvc', 'tvc20'), given.get('units') or os.path.join(build, 'rtl'),
                 given.get('os2run') or os.path.join(build, 'os2', 'os2run'), wine,
                 given.get('wineprefix') or os.path.join(build, 'wineprefix'), shutil.which('fpc'))


class Outcome:
    """What one build and run gave: `kind` is ok-to-compare ('ran'), 'compile' (with its message) or 'timeout'."""

    def __init__(self, kind, lines=(), rc=0, message=''):
        self.kind, self.lines, self.rc, self.message = kind, list(lines), rc, message

    def key(self):
        return (self.kind, tuple(self.lines), self.rc, self.message)


def compile_message(stdout):
    for line in stdout.splitlines():
        m = ERROR.match(line.strip())
        if m:
            return '%s [%s,%s] %s' % (m.group(1), m.group(2), m.group(3), m.group(4))
    lines = [l for l in stdout.splitlines() if l.strip()]
    return lines[-1] if lines else 'no output'


def build_and_run(tools, source, name, level, win32=False):
    """One tvc20 build at an optimisation level and its run."""
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, name + '.pas')
        with open(src, 'w', encoding='latin-1') as f:
            f.write(source)
        options = level + ' -T2' + (' -W32' if win32 else '')
        try:
            code, _, stdout = runner.compile_source(tools.tvc, src, work, tools.units, options)
        except subprocess.TimeoutExpired:
            return Outcome('compile', message='tvc20 hangs')
        if code != 0:
            return Outcome('compile', rc=code, message=compile_message(stdout))
        exe = runner.find_program(work)
        if exe is None:
            return Outcome('compile', message='no executable written after "0 Errors"')
        if win32:
            rc, lines = runner.run_under_wine(tools.wine, tools.wineprefix, exe, '', [])
        else:
            rc, lines = run_os2(tools.os2run, exe)
        if rc == 'timeout':
            return Outcome('timeout', lines)
        return Outcome('ran', lines, rc)


def run_os2(os2run, exe, timeout=6):
    """Runs a program under os2run in a scratch drive C: (as runner.py does, with a shorter timeout:
    the programs run in well under a second, and a hang costs every reduction step)."""
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, OS2RUN_DRIVE_C=scratch)
        try:
            run = subprocess.run([os.path.abspath(os2run), os.path.abspath(exe)], capture_output=True, text=True,
                                 errors='replace', timeout=timeout, cwd=scratch, env=env, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return 'timeout', []
    return run.returncode, run.stdout.splitlines()


def fpc_run(tools, source, name):
    """Free Pascal's build of the same text; None when it does not compile (a fault of the generator)."""
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, name.lower() + '.pas')
        with open(src, 'w', encoding='latin-1') as f:
            f.write(source)
        exe = os.path.join(work, 'prog')
        run = subprocess.run([tools.fpc, '-O1', '-Mobjfpc', '-FU' + work, '-o' + exe, src], capture_output=True,
                             text=True, errors='replace', timeout=120)
        if run.returncode != 0 or not os.path.exists(exe):
            msgs = [l for l in run.stdout.splitlines() if 'Error' in l or 'Fatal' in l]
            return Outcome('compile', message=(msgs or ['fpc failed'])[0])
        try:
            r = subprocess.run([exe], capture_output=True, text=True, errors='replace', timeout=30, cwd=work)
        except subprocess.TimeoutExpired:
            return Outcome('timeout')
        return Outcome('ran', r.stdout.splitlines(), r.returncode)


def prepare_wine(tools):
    if tools.wine:
        runner.prepare_prefix(tools.wine, tools.wineprefix)
