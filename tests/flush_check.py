#!/usr/bin/env python3
"""Whole-program test of standard output's buffer: flush/flush_paths.pas
is built at -O0 and -O3 and run under os2run or Wine once per way of
ending (Halt, a run-time error, an unhandled exception, a thread that ends
the process by Halt or by an exception, the end of the program after much
output), where every line written must arrive in order; interactively,
where each prompt must arrive before the answer is given (a read of
standard input sends what was written before); and under os2run on a
terminal (a pseudo-terminal), where each line must arrive as it ends while
the program still runs, and into a pipe, where every write must.

Usage:
    flush_check.py --tvc TVC --units UNITS (--os2run OS2RUN | --wine WINE --wineprefix DIR)
"""
import argparse
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, 'flush', 'flush_paths.pas')
sys.path.insert(0, HERE)
import runner  # noqa: E402  (the Wine prefix and environment)

REPORT = re.compile(r'Exception occured: boom at \$[0-9A-F]+')
# A raise with no frame at all (the thread's) reports before its address
# is known.
THREAD_REPORT = 'Exception occured: thread boom'
# way: (exit code, the lines of standard output; a compiled pattern matches a line)
CASES = {
    'halt': (3, ['start halt', 'partialexit procedure']),
    'runerror': (201, ['start runerror', 'partialTorva Pascal/2 Runtime error 201', 'exit procedure']),
    'unhandled': (217, ['start unhandled', 'before the raise', REPORT, 'Program is terminated.', 'exit procedure']),
    'thread': (5, ['start thread', 'from the thread, exit procedure']),
    'threadraise': (217, ['start threadraise', 'from the thread, ' + THREAD_REPORT,
                          'Program is terminated.', 'exit procedure']),
    'many': (0, ['start many'] + [f'line {i}' for i in range(1, 20001)] + ['no line endexit procedure']),
}


def fits(lines, want):
    return len(lines) == len(want) and all(
        w.fullmatch(l) if hasattr(w, 'fullmatch') else l == w for l, w in zip(lines, want))


class Target:
    def __init__(self, a, work):
        self.a, self.work = a, work

    def build(self, opt):
        out = os.path.join(self.work, opt)
        os.makedirs(out, exist_ok=True)
        options = [opt, '-T2'] + (['-W32'] if self.a.wine else [])
        r = subprocess.run([self.a.tvc, SOURCE, out + '/', self.a.units + '/'] + options, capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit(f'{opt}: tvc20 failed:\n{r.stdout}')
        return os.path.join(out, 'FLUSH_PATHS.EXE')

    def command(self, exe, way):
        """The command line, its environment and a fresh scratch folder as
        its current folder (os2run's drive C:)."""
        scratch = tempfile.mkdtemp(dir=self.work)
        if self.a.wine:
            return [self.a.wine, exe, way], runner.wine_env(self.a.wineprefix), scratch
        return [self.a.os2run, exe, way], dict(os.environ, OS2RUN_DRIVE_C=scratch), scratch


def run_way(t, exe, way):
    """Runs one way with standard output to a file (Wine's services would
    hold a pipe open); answers (exit code, lines)."""
    cmd, env, cwd = t.command(exe, way)
    with tempfile.TemporaryFile(dir=t.work) as out:
        rc = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                            timeout=120, cwd=cwd).returncode
        out.seek(0)
        return rc, out.read().decode('latin-1').splitlines()


def wait_for(path, text, proc, timeout=30):
    """Waits until the file at path holds text; False when the program
    ended or the time ran out first."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        with open(path, 'rb') as f:
            if text.encode() in f.read():
                return True
        if proc.poll() is not None:
            return False
        time.sleep(0.02)
    return False


def run_prompt(t, exe):
    """Answers each prompt only once it has arrived."""
    cmd, env, cwd = t.command(exe, 'prompt')
    path = os.path.join(t.work, 'prompt.out')
    with open(path, 'wb') as out:
        proc = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=out, stderr=subprocess.DEVNULL, cwd=cwd)
        problems = []
        for prompt, answer in (('Name? ', b'Bob\r\n'), ('Number? ', b'21\r\n')):
            if not wait_for(path, prompt, proc):
                problems.append(f'the prompt {prompt!r} did not arrive before the answer')
                break
            proc.stdin.write(answer)
            proc.stdin.flush()
        proc.stdin.close()
        rc = proc.wait(timeout=60)
    lines = open(path, 'rb').read().decode('latin-1').splitlines()
    want = ['start prompt', 'Name? Hello Bob', 'Number? twice 42', 'exit procedure']
    if rc != 0 or lines != want:
        problems.append(f'exit {rc}, output {lines!r}, want {want!r}')
    return problems


def run_terminal(t, exe):
    """On a terminal each line arrives as it ends; the half line waits."""
    cmd, env, cwd = t.command(exe, 'terminal')
    master, slave = pty.openpty()
    proc = subprocess.Popen(cmd, env=env, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, cwd=cwd)
    os.close(slave)
    seen, problems = b'', []
    end = time.monotonic() + 30
    while b'a whole line' not in seen and time.monotonic() < end and proc.poll() is None:
        if select.select([master], [], [], 0.1)[0]:
            try:
                seen += os.read(master, 4096)
            except OSError:
                break
    if b'a whole line' not in seen:
        problems.append(f'the ended line did not arrive while the program ran: {seen!r}')
    open(os.path.join(cwd, 'GO'), 'w').close()
    end = time.monotonic() + 30
    while time.monotonic() < end:
        if select.select([master], [], [], 0.1)[0]:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        elif proc.poll() is not None:
            break
    rc = proc.wait(timeout=30)
    os.close(master)
    text = re.sub(rb'\x1b\[[0-9;]*[A-Za-z]', b'', seen).replace(b'\r', b'')
    if rc != 0 or b'half a line and its end\nexit procedure' not in text:
        problems.append(f'exit {rc}, terminal output {seen!r}')
    return problems


def run_pipe(t, exe):
    """Into a pipe every write goes at once: the half line arrives while
    the program waits."""
    cmd, env, cwd = t.command(exe, 'terminal')
    proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, cwd=cwd)
    seen, problems = b'', []
    end = time.monotonic() + 30
    fd = proc.stdout.fileno()
    while b'half a line' not in seen and time.monotonic() < end and proc.poll() is None:
        if select.select([fd], [], [], 0.1)[0]:
            seen += os.read(fd, 4096)
    if b'a whole line\r\nhalf a line' not in seen:
        problems.append(f'the written text did not arrive while the program ran: {seen!r}')
    open(os.path.join(cwd, 'GO'), 'w').close()
    seen += proc.stdout.read()
    rc = proc.wait(timeout=30)
    if rc != 0 or not seen.endswith(b'half a line and its end\r\nexit procedure\r\n'):
        problems.append(f'exit {rc}, output {seen!r}')
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--os2run')
    ap.add_argument('--wine')
    ap.add_argument('--wineprefix')
    a = ap.parse_args()
    for name in ('tvc', 'units', 'os2run'):
        if getattr(a, name):
            setattr(a, name, os.path.abspath(getattr(a, name)))
    if a.wine:
        a.wineprefix = os.path.abspath(a.wineprefix or 'wineprefix')
        runner.prepare_prefix(a.wine, a.wineprefix)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        t = Target(a, work)
        for opt in ('-O0', '-O3'):
            exe = t.build(opt)
            for way, (code, want) in CASES.items():
                rc, lines = run_way(t, exe, way)
                if rc != code or not fits(lines, want):
                    shown = lines if len(lines) < 12 else lines[:5] + ['...'] + lines[-5:]
                    failures.append(f'{opt} {way}: exit {rc} (want {code}), output {shown!r}')
            failures += [f'{opt} prompt: {p}' for p in run_prompt(t, exe)]
            if not a.wine:
                failures += [f'{opt} terminal: {p}' for p in run_terminal(t, exe)]
                failures += [f'{opt} pipe: {p}' for p in run_pipe(t, exe)]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
