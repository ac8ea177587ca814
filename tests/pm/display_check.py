#!/usr/bin/env python3
"""The live display under Xvfb: `os2run --display` shows what the program
drew, and the X window's keyboard and mouse reach the program.

Builds pm_picture.pas, starts an X server of its own (Xvfb, on a display
number the server picks), and runs the program with --display and an
input script that takes a picture of the desktop.  Then a screenshot of
the X window (xshot grab) must equal that picture pel for pel; keys and a
click sent to the X window must arrive as WM_CHAR and WM_BUTTON1CLICK;
closing the X window ends the program with exit code 0.  A display that
cannot be opened and a picture that cannot be written end os2run with
exit code 240 before the program starts.  Without Xvfb the X part is
skipped (exit code 77)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import runner  # noqa: E402

SKIPPED = 77
HERE = os.path.dirname(os.path.abspath(__file__))


def start_xvfb(xvfb):
    """An X server on a free display; (process, display name)."""
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b''
    with os.fdopen(read, 'rb') as pipe:
        while not number.endswith(b'\n'):
            byte = pipe.read(1)
            if not byte:
                break
            number += byte
    if not number.strip():
        server.kill()
        raise SystemExit('Xvfb did not start')
    return server, ':' + number.decode().strip()


def wait_for(path, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path):
            return True
        time.sleep(0.05)
    return False


def build(a, outdir):
    source = os.path.join(HERE, 'pm_picture.pas')
    failed = runner.compile_resources(a.tvrc, source, outdir, ['pm_picture.rc'], False)
    if failed:
        raise SystemExit(failed)
    code, _, out = runner.compile_source(a.tvc, source, outdir, a.units, '-T1')
    exe = runner.find_program(outdir)
    if code != 0 or not exe:
        raise SystemExit('tvc20 failed\n' + out)
    return exe


def check(a, exe, work, display):
    env = dict(os.environ, DISPLAY=display, OS2RUN_DRIVE_C=work)
    shot, grabbed = os.path.join(work, 'shot.png'), os.path.join(work, 'grabbed.png')
    script = os.path.join(work, 'script')
    with open(script, 'w') as f:
        f.write(f'picture {shot}\n')
    program = subprocess.Popen([a.os2run, '--display', f'--pm-script={script}', exe, 'stay'], cwd=work, env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    title = 'os2run ' + os.path.basename(exe)
    xshot = lambda *args: subprocess.run([a.xshot] + list(args), env=env, timeout=30).returncode  # noqa: E731
    failures = []
    try:
        if not wait_for(shot):
            failures.append('os2run wrote no picture')
        elif xshot('grab', title, grabbed) != 0 or xshot('same', shot, grabbed) != 0:
            failures.append('the X window does not show the picture os2run wrote')
        # The client's lower left corner is at (100, 100) of the screen: X
        # counts from the top of the 768 rows.
        if xshot('key', title, 'a', 'b') != 0 or xshot('click', title, '110', str(767 - 110)) != 0:
            failures.append('cannot send input to the X window')
        if xshot('close', title) != 0:
            failures.append('cannot close the X window')
        out, err = program.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        out, err = program.communicate()
        failures.append('os2run did not end after its window was closed')
    want = ['text box 0 -3 35 14', 'painted 382 x 252', 'char a', 'char b', 'click 10 10', 'end']
    if out.splitlines() != want:
        failures.append(f'output differs\n  got:  {out.splitlines()}\n  want: {want}\n{err}')
    if program.returncode != 0:
        failures.append(f'exit code {program.returncode}\n{err}')
    return failures


def refusals(a, exe, work):
    """os2run refuses to start without what its options need."""
    failures = []
    cases = (({}, ['--display'], 'os2run: cannot open the X display (DISPLAY is not set)'),
             ({'DISPLAY': ':'}, ['--pm-picture=' + os.path.join(work, 'none', 'x.png')],
              'os2run: cannot write the picture '))
    for extra, options, message in cases:
        env = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
        env.update(extra, OS2RUN_DRIVE_C=work)
        run = subprocess.run([a.os2run] + options + [exe], env=env, capture_output=True, text=True, timeout=30)
        if run.returncode != 240 or not run.stderr.startswith(message):
            failures.append(f'{options}: exit code {run.returncode}, standard error {run.stderr!r}')
    return failures


def main():
    ap = argparse.ArgumentParser()
    for option in ('--tvc', '--units', '--tvrc', '--os2run', '--xshot'):
        ap.add_argument(option, required=True)
    a = ap.parse_args()
    xvfb = shutil.which('Xvfb')
    with tempfile.TemporaryDirectory() as outdir, tempfile.TemporaryDirectory() as work:
        exe = build(a, outdir)
        failures = refusals(a, exe, work)
        if not xvfb and not failures:
            print('skipped: no Xvfb')
            return SKIPPED
        if xvfb:
            server, display = start_xvfb(xvfb)
            try:
                failures += check(a, exe, work, display)
            finally:
                server.terminate()
                server.wait(timeout=10)
    if failures:
        print('\n'.join(failures))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
