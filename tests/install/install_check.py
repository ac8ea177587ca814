#!/usr/bin/env python3
"""The installer INSTALL.EXE as the build makes it, run under os2run with
an input script that goes through its wizard.  Each run gets a scratch
drive C: holding CONFIG.SYS and the distribution folder C:\\DISK (the
program and its archives, stored entries written by Python's zipfile).

- lxdump --strict passes the program (given --lxdump).
- full: the default target C:\\ULMOR_G1 gets the trees of all four
  archives and none of the archive copies, CONFIG.SYS its three
  statements, the object log the five desktop objects, the example
  project its rewritten text; exit code 0.  The wizard's pages are
  pictured on the way (PNG files beside the test's build folder).
- missing: Minimum with the units' archive missing: the disk prompt asks
  for disk 2 and comes again after OK, Cancel then gives "Installation
  not completed." and the backdrop's "Installation aborted ..."; the
  binaries stay extracted, CONFIG.SYS and the object log are untouched;
  exit code 2.  The progress window is pictured under the prompt, its
  bar at the four files counted.
- damaged: a binaries archive that is no archive: the worker's fatal
  text reaches the window, which ends; no "Installation not completed.",
  the copy stays in the target, nothing else changes; exit code 2.
- custom: only the examples, CONFIG.SYS not chosen: the worker warns,
  the examples are installed, CONFIG.SYS stays, the objects are made;
  exit code 0.
- cancel: "~Cancel Installation" pressed while the worker shows its
  CONFIG.SYS warning: once the box is answered the worker stops before
  the desktop objects; the examples stay extracted, their project is not
  rewritten, nothing else changes; exit code 2.
- own folder: the target C:\\DISK\\ULMOR (inside the installer's folder)
  is refused with its box, the wizard comes back and Cancel ends it:
  exit code 1, the archives untouched and no folder made."""
import argparse
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from steps_check import desktop_log  # noqa: E402

sys.path.insert(0, os.path.dirname(HERE))
from runner import read_png  # noqa: E402

CONFIG = b'LIBPATH=.;C:\\OS2\\DLL;\r\nSET PATH=C:\\OS2;\r\nSET HELP=C:\\OS2\\HELP;\r\n'
CONFIG_AFTER = (b'LIBPATH=C:\\ULMOR_G1\\BIN;.;C:\\OS2\\DLL;\r\nSET PATH=C:\\ULMOR_G1\\BIN;C:\\OS2;\r\n'
                b'SET HELP=C:\\ULMOR_G1\\DOC;C:\\ULMOR_G1\\BIN;C:\\OS2\\HELP;\r\n')

# The archives of the distribution folder: entry name -> bytes.
ARCHIVES = {
    'BIN.DAT': {'BIN/ULMOR.EXE': b'MZ' + bytes(range(256)) * 3, 'BIN/ULMOR.ICO': b'icon\r\n' * 40,
                'BIN/DBALIAS.EXE': b'alias tool', 'BIN/EMPTY.TXT': b'', 'BIN/README.TXT': b'read me\r\n'},
    'SAMPLES.DAT': {'SAMPLES/CLOCK/CLOCK.TVR': b'VISUAL\r\nCLOCKFRM.PAS\r\n',
                    'SAMPLES/CLOCK/CLOCKFRM.PAS': b'unit ClockFrm;\r\nend.\r\n',
                    'SAMPLES/README.TXT': b'The examples.\r\n'},
    'DOC.DAT': {'DOC/GUIDE.INF': b'guide ' * 500},
    'TVU.DAT': {'LIB/SYSTEM.TVU': bytes(reversed(range(256))) * 20, 'LIB/FORMS.TVU': b'forms'},
}
CLOCK_TVR = (b'[Directories]\r\n\r\nLastDir=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\\r\nIncSrcDir=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\\r\n'
             b'\r\n\r\n[Project Files]\r\n\r\nPrimary=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\CLOCK.pas\r\n\r\n\r\n'
             b'[Last Open Files]\r\n\r\nFile0=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\CLOCKFRM.PAS\r\n\r\n\r\n'
             b'[Object Inspector]\r\n\r\nVisible=TRUE\r\n\r\n')

# Places on the 1024 x 768 screen (from its lower left corner): the wizard's buttons, the radio
# buttons of the setup type, the check boxes of the components and the
# edit and box of the directories page.
NEXT, PREVIOUS, CANCEL = '583 231', '470 231', '695 231'
MINIMUM, CUSTOM = '440 422', '440 361'
BINARIES, LIBRARIES = '447 479', '447 454'
TARGET, UPDATE_CONFIG = '541 418', '451 315'
# "~Cancel Installation" of the progress window, below the worker's boxes.
CANCEL_INSTALLATION = '614 305'


def archive_bytes(entries):
    data = io.BytesIO()
    with zipfile.ZipFile(data, 'w', zipfile.ZIP_STORED) as z:
        for name, body in entries.items():
            z.writestr(zipfile.ZipInfo(name, (1997, 5, 3, 14, 5, 10)), body)
    return data.getvalue()


def tree(folder):
    """Relative path (with /) -> bytes of every file below folder."""
    found = {}
    for root, _, files in os.walk(folder):
        for f in files:
            path = os.path.join(root, f)
            found[os.path.relpath(path, folder).replace(os.sep, '/')] = open(path, 'rb').read()
    return found


def expected_tree(names):
    want = {}
    for n in names:
        want.update(ARCHIVES[n])
    if 'SAMPLES.DAT' in names:
        want['SAMPLES/CLOCK/CLOCK.TVR'] = CLOCK_TVR
    return want


def script(*steps):
    """Clicks and keys, each after a pause, so that no two clicks make a
    double click."""
    lines = []
    for s in steps:
        lines += ['wait 600', s]
    return '\n'.join(lines) + '\n'


def type_target(text):
    return [f'click {TARGET}', 'key end'] + ['key backspace'] * 11 + [f'type "{text}"']


class Run:
    def __init__(self, a, name, archives):
        self.a, self.name = a, name
        self.tmp = tempfile.TemporaryDirectory()
        self.drive = os.path.join(self.tmp.name, 'c')
        disk = os.path.join(self.drive, 'DISK')
        os.makedirs(disk)
        shutil.copy(a.install, os.path.join(disk, 'INSTALL.EXE'))
        for n in ARCHIVES:
            if n in archives:
                open(os.path.join(disk, n), 'wb').write(archive_bytes(ARCHIVES[n]))
        if name == 'damaged':
            open(os.path.join(disk, 'BIN.DAT'), 'wb').write(b'NOT AN ARCHIVE AT ALL')
        open(os.path.join(self.drive, 'CONFIG.SYS'), 'wb').write(CONFIG)
        self.disk = tree(disk)
        self.log = os.path.join(self.tmp.name, 'objects.log')

    def play(self, steps):
        pms = os.path.join(self.tmp.name, 'run.pms')
        open(pms, 'w').write(steps)
        run = subprocess.run([self.a.os2run, '--pm-script=' + pms, os.path.join(self.drive, 'DISK', 'INSTALL.EXE')], capture_output=True,
                             text=True, cwd=self.drive, timeout=300,
                             env=dict(os.environ, OS2RUN_DRIVE_C=self.drive, OS2RUN_OBJECT_LOG=self.log, TZ='UTC'))
        self.code, self.err = run.returncode, run.stderr
        return self

    def read(self, *path):
        return open(os.path.join(self.drive, *path), 'rb').read()

    def objects(self):
        return open(self.log).read().splitlines() if os.path.exists(self.log) else []

    def target(self):
        return tree(os.path.join(self.drive, 'ULMOR_G1'))

    def boxes(self):
        """The texts of the message boxes shown (os2run writes each to
        standard error)."""
        return self.err


def picture(a, name):
    return f'picture {os.path.join(a.pictures, "install_" + name + ".png")}'


def ink(png, x0, y0, x1, y1):
    """Dark pels in a box of the picture (top-down screen co-ordinates)."""
    _, _, rows = png
    return sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if max(rows[y][3 * x:3 * x + 3]) < 0x60)


def check_directories_page(a, fails):
    """The page reached by Next shows every control, not only the focused
    one, and its button the whole of "~Install" (the two l's at its end)."""
    png = read_png(open(os.path.join(a.pictures, 'install_directories.png'), 'rb').read())
    boxes = {'label "Source directory:"': ((438, 266, 520, 280), 50),
             'label "Target directory:"': ((438, 325, 520, 339), 50),
             'the end of "Install"': ((603, 532, 607, 546), 10)}
    for what, (box, least) in boxes.items():
        if ink(png, *box) < least:
            fails.append(f'full: the directories page does not show {what}')


def check_full(a, fails):
    r = Run(a, 'full', ARCHIVES).play(script(
        picture(a, 'welcome'), f'click {NEXT}', picture(a, 'notes'), f'click {NEXT}', picture(a, 'setup_type'),
        f'click {NEXT}', picture(a, 'directories'), f'click {NEXT}', picture(a, 'completed'), 'key enter'))
    want = expected_tree(ARCHIVES)
    got = r.target()
    if r.code != 0:
        fails.append(f'full: exit code {r.code}\n{r.err[-2000:]}')
    if got != want:
        fails.append(f'full: target tree {sorted(got)} differs from {sorted(want)}; '
                     f'differing files {[k for k in want if got.get(k) != want[k]]}')
    if r.read('CONFIG.SYS') != CONFIG_AFTER:
        fails.append(f'full: CONFIG.SYS is {r.read("CONFIG.SYS")!r}')
    if r.read('CONFIG.BAK') != CONFIG:
        fails.append('full: the backup of CONFIG.SYS does not hold the old text')
    if r.objects() != desktop_log('C:\\ULMOR_G1'):
        fails.append(f'full: object log {r.objects()}')
    if tree(os.path.join(r.drive, 'DISK')) != r.disk:
        fails.append('full: the distribution folder changed')
    check_directories_page(a, fails)


def check_missing(a, fails):
    r = Run(a, 'missing', ['BIN.DAT', 'SAMPLES.DAT', 'DOC.DAT']).play(script(
        f'click {NEXT}', f'click {NEXT}', f'click {MINIMUM}', f'click {NEXT}', f'click {NEXT}',
        picture(a, 'disk_prompt'), 'key enter', 'key esc', 'answer ok', 'answer ok'))
    if r.code != 2:
        fails.append(f'missing: exit code {r.code}\n{r.err[-2000:]}')
    if r.target() != ARCHIVES['BIN.DAT']:
        fails.append(f'missing: target tree {sorted(r.target())}')
    if r.read('CONFIG.SYS') != CONFIG or os.path.exists(os.path.join(r.drive, 'CONFIG.BAK')):
        fails.append('missing: CONFIG.SYS was touched')
    if r.objects():
        fails.append(f'missing: objects made {r.objects()}')
    # Five binaries, the first uncounted (its folder had to be made): four
    # files give the bar 4 of its 200 steps, a few pels in its pen colour.
    _, _, rows = read_png(open(os.path.join(a.pictures, 'install_disk_prompt.png'), 'rb').read())
    bar = [tuple(rows[513][3 * x:3 * x + 3]) for x in (310, 330)]
    if bar != [(0, 0, 128), (204, 204, 204)]:
        fails.append(f'missing: the progress bar under the prompt shows {bar}')
    # OK at the prompt asks again: only the second prompt's Cancel leads
    # to the worker's box (a key for a prompt that is not there would
    # reach the progress window, and a cancelled run shows no box).
    order = [r.err.find(t) for t in ('Installation not completed.',
                                     'Installation aborted. The installed component(s) may not run !')]
    if -1 in order or order != sorted(order):
        fails.append(f'missing: final boxes {order} in {r.err[-1500:]!r}')


def check_damaged(a, fails):
    r = Run(a, 'damaged', ['TVU.DAT']).play(script(
        f'click {NEXT}', f'click {NEXT}', f'click {MINIMUM}', f'click {NEXT}', f'click {NEXT}', 'answer ok',
        'answer ok'))
    damaged = b'NOT AN ARCHIVE AT ALL'
    if r.code != 2:
        fails.append(f'damaged: exit code {r.code}\n{r.err[-2000:]}')
    if r.target() != {'BIN.DAT': damaged}:
        fails.append(f'damaged: target tree {sorted(r.target())} (the copy of the damaged archive stays)')
    order = [r.err.find(t) for t in ('Missing or invalid local file header in C:\\ULMOR_G1\\BIN.DAT',
                                     'Installation aborted. The installed component(s) may not run !')]
    if -1 in order or order != sorted(order) or 'Installation not completed.' in r.err:
        fails.append(f'damaged: boxes {r.err[-1500:]!r}')
    if r.read('CONFIG.SYS') != CONFIG or r.objects():
        fails.append('damaged: the system was changed')


def check_custom(a, fails):
    r = Run(a, 'custom', ARCHIVES).play(script(
        f'click {NEXT}', f'click {NEXT}', f'click {CUSTOM}', f'click {NEXT}', picture(a, 'customize'), f'click {BINARIES}',
        f'click {LIBRARIES}', f'click {NEXT}', f'click {UPDATE_CONFIG}', f'click {NEXT}',
        picture(a, 'progress'), 'answer ok', 'key enter'))
    if r.code != 0:
        fails.append(f'custom: exit code {r.code}\n{r.err[-2000:]}')
    if r.target() != expected_tree(['SAMPLES.DAT']):
        fails.append(f'custom: target tree {sorted(r.target())}')
    if r.read('CONFIG.SYS') != CONFIG:
        fails.append('custom: CONFIG.SYS changed though not chosen')
    if 'You have not selected to update CONFIG.SYS.' not in r.err:
        fails.append(f'custom: no warning in {r.err[-1000:]!r}')
    if r.objects() != desktop_log('C:\\ULMOR_G1'):
        fails.append(f'custom: object log {r.objects()}')


def check_cancel(a, fails):
    r = Run(a, 'cancel', ARCHIVES).play(script(
        f'click {NEXT}', f'click {NEXT}', f'click {CUSTOM}', f'click {NEXT}', f'click {BINARIES}',
        f'click {LIBRARIES}', f'click {NEXT}', f'click {UPDATE_CONFIG}', f'click {NEXT}',
        f'click {CANCEL_INSTALLATION}', 'answer ok', 'answer ok'))
    if r.code != 2:
        fails.append(f'cancel: exit code {r.code}\n{r.err[-2000:]}')
    want = dict(ARCHIVES['SAMPLES.DAT'])
    if r.target() != want:
        fails.append(f'cancel: target tree {sorted(r.target())} (the project is not to be rewritten)')
    if r.objects() or r.read('CONFIG.SYS') != CONFIG:
        fails.append(f'cancel: the system was changed: {r.objects()}')
    if 'Installation aborted. The installed component(s) may not run !' not in r.err or \
            'Installation not completed.' in r.err:
        fails.append(f'cancel: boxes {r.err[-1000:]!r}')


def check_own_folder(a, fails):
    r = Run(a, 'own', ARCHIVES).play(script(
        f'click {NEXT}', f'click {NEXT}', f'click {NEXT}', *type_target('C:\\\\DISK\\\\ULMOR'), f'click {NEXT}',
        'answer ok', f'click {CANCEL}', 'answer ok'))
    if r.code != 1:
        fails.append(f'own folder: exit code {r.code}\n{r.err[-2000:]}')
    if 'Destination directory invalid' not in r.err or 'Installation aborted' not in r.err:
        fails.append(f'own folder: boxes {r.err[-1000:]!r}')
    if tree(os.path.join(r.drive, 'DISK')) != r.disk or os.path.exists(os.path.join(r.drive, 'DISK', 'ULMOR')):
        fails.append('own folder: the distribution folder changed')
    if r.read('CONFIG.SYS') != CONFIG or r.objects():
        fails.append('own folder: the system was changed')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--install', required=True, help='INSTALL.EXE')
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--lxdump', help='lxdump, which must pass INSTALL.EXE with --strict')
    ap.add_argument('--pictures', default='pictures', help='folder for the PNG files of the pages')
    a = ap.parse_args()
    a.install, a.os2run, a.pictures = map(os.path.abspath, (a.install, a.os2run, a.pictures))
    os.makedirs(a.pictures, exist_ok=True)
    fails = []
    if a.lxdump:
        run = subprocess.run([a.lxdump, '--strict', '--check', a.install], capture_output=True, text=True)
        if run.returncode != 0:
            fails.append(f'lxdump --strict refuses INSTALL.EXE\n{run.stdout}{run.stderr}')
    for check in (check_full, check_missing, check_damaged, check_custom, check_cancel, check_own_folder):
        check(a, fails)
    if fails:
        print('\n'.join(fails))
        return 1
    print('full, minimum with a missing archive, a damaged archive, custom without CONFIG.SYS, a cancelled run '
          'and a target in the installer\'s folder')
    return 0


if __name__ == '__main__':
    sys.exit(main())
