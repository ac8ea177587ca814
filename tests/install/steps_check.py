#!/usr/bin/env python3
"""The installation steps after extraction, with what only the host can
arrange or read back.  steps.pas (beside this script) is built at -O0 and
-O3 and run under os2run with a scratch folder as drive C:.

- CONFIG.SYS: with its temporary file CONFIG.$$$ a link to /dev/full the
  new text cannot be written: the update gives False and CONFIG.SYS keeps
  its bytes (the backup holds them too); without the link it gives True.
- The boot drive: with os2run's boot drive E: mapped to a folder of its
  own, the CONFIG.SYS that the system names is that folder's.
- Project files: placeholders rewritten by RewriteProjectFile are read back
  by tvc20's project reader (tvrdump), which must find the expected
  Primary, ProjectType and IncSrcDir; one file is compared byte for byte.
- Desktop objects: os2run's log of WinCreateObject holds the five objects
  in order, for a target, for the root with its backslash and for a target
  so long that the setup strings are cut at 255 characters."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, 'steps.pas')

CONFIG = b'LIBPATH=.;C:\\OS2\\DLL;\r\nSET PATH=C:\\OS2;\r\nSET HELP=C:\\OS2\\HELP;\r\n'

# (placeholder path under the drive, its bytes or None for a missing file,
#  Primary, ProjectType, IncSrcDir, Object Inspector visible)
PROJECTS = [
    ('ULMOR_G1/SAMPLES/CLOCK/CLOCK.TVR', b'VISUAL\r\nCLOCKFRM.PAS\r\n',
     'C:\\ULMOR_G1\\SAMPLES\\CLOCK\\CLOCK.pas', 0, 'C:\\ULMOR_G1\\SAMPLES\\CLOCK\\', 1),
    ('ULMOR_G1/SAMPLES/lower/lower.tvr', b'visual\nMAIN.PAS\n',
     'C:\\ULMOR_G1\\SAMPLES\\LOWER\\LOWER.pas', 0, 'C:\\ULMOR_G1\\SAMPLES\\LOWER\\', 1),
    ('ULMOR_G1/SAMPLES/BLANK/BLANK.TVR', b'VISUAL \r\nMAIN.PAS\r\n',
     'C:\\ULMOR_G1\\SAMPLES\\BLANK\\BLANK.pas', 1, 'C:\\ULMOR_G1\\SAMPLES\\BLANK\\', 0),
    ('ULMOR_G1/SAMPLES/ONE/ONE.TVR', b'VISUAL',
     'C:\\ULMOR_G1\\SAMPLES\\ONE\\ONE.pas', 0, 'C:\\ULMOR_G1\\SAMPLES\\ONE\\', 1),
    ('ULMOR_G1/SAMPLES/CONS/CONS.TVR', b'\r\nCONS.PAS\r\n',
     'C:\\ULMOR_G1\\SAMPLES\\CONS\\CONS.pas', 1, 'C:\\ULMOR_G1\\SAMPLES\\CONS\\', 0),
    ('ULMOR_G1/GONE/GONE.TVR', None,
     'C:\\ULMOR_G1\\GONE\\GONE.pas', 1, 'C:\\ULMOR_G1\\GONE\\', 0),
]

CLOCK = (b'[Directories]\r\n\r\nLastDir=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\\r\nIncSrcDir=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\\r\n'
         b'\r\n\r\n[Project Files]\r\n\r\nPrimary=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\CLOCK.pas\r\n\r\n\r\n'
         b'[Last Open Files]\r\n\r\nFile0=C:\\ULMOR_G1\\SAMPLES\\CLOCK\\CLOCKFRM.PAS\r\n\r\n\r\n'
         b'[Object Inspector]\r\n\r\nVisible=TRUE\r\n\r\n')


def run_steps(a, exe, drive, commands, options=(), **env):
    with open(os.path.join(drive, 'STEPS.TXT'), 'w', newline='') as f:
        f.write(''.join(c + '\r\n' for c in commands))
    run = subprocess.run([a.os2run, *options, exe, 'C:\\STEPS.TXT'], capture_output=True, text=True, cwd=drive,
                         env=dict(os.environ, OS2RUN_DRIVE_C=drive, **env), timeout=60)
    return run.returncode, run.stdout.splitlines()


def check_boot_drive(a, exe, fails):
    with tempfile.TemporaryDirectory() as drive, tempfile.TemporaryDirectory() as boot:
        open(os.path.join(boot, 'CONFIG.SYS'), 'wb').write(CONFIG)
        rc, lines = run_steps(a, exe, drive, ['config|boot|C:\\X'], ['--boot-drive=E:' + boot])
        if lines != ['config True'] or rc != 0:
            fails.append(f'boot drive: {lines}, exit code {rc}')
        if open(os.path.join(boot, 'CONFIG.SYS'), 'rb').read() == CONFIG:
            fails.append('the CONFIG.SYS of the boot drive was not updated')
        if sorted(os.listdir(drive)) != ['STEPS.TXT']:
            fails.append(f'drive C: got {sorted(os.listdir(drive))}')


def desktop_log(t):
    folder = '<HALVERNIK ULMOR GAMMA Folder>'
    rows = [('WPFolder', 'Halvernik Ulmor Field Test', f'OBJECTID={folder};ICONFILE={t}\\BIN\\ULMOR.ICO',
             '<WP_DESKTOP>'),
            ('WPProgram', 'Halvernik Ulmor',
             f'ICONFILE={t}\\BIN\\ULMOR.ICO;EXENAME={t}\\BIN\\ULMOR.EXE;ASSOCFILTER=*.TVR,*.PAS', folder),
            ('WPProgram', 'Database driver setup', f'ICONFILE={t}\\BIN\\ULMOR.ICO;EXENAME={t}\\BIN\\DBALIAS.EXE;',
             folder),
            ('WPShadow', 'Halvernik Ulmor Samples', f'ICONFILE={t}\\BIN\\SAMPLES.ICO;SHADOWID={t}\\SAMPLES', folder),
            ('WPShadow', 'Halvernik Ulmor Documentation', f'ICONFILE={t}\\BIN\\DOCU.ICO;SHADOWID={t}\\DOC', folder)]
    return [f'WinCreateObject "{c}" "{title}" "{setup[:255]}" "{loc}" 1' for c, title, setup, loc in rows]


def check_desktop(a, exe, fails):
    long_target = 'C:\\' + 'L' * 150
    with tempfile.TemporaryDirectory() as drive, tempfile.TemporaryDirectory() as logdir:
        log = os.path.join(logdir, 'objects.log')
        rc, lines = run_steps(a, exe, drive, ['desktop|C:\\ULMOR_G1', 'desktop|C:\\', 'desktop|' + long_target],
                              OS2RUN_OBJECT_LOG=log)
        got = open(log).read().splitlines() if os.path.exists(log) else []
        want = desktop_log('C:\\ULMOR_G1') + desktop_log('C:') + desktop_log(long_target)
        if rc != 0 or lines or got != want:
            diff = [(g, w) for g, w in zip(got, want) if g != w][:2]
            fails.append(f'desktop objects: exit code {rc}, {lines}, {len(got)} calls logged, first differences {diff}')


def check_config(a, exe, fails):
    with tempfile.TemporaryDirectory() as drive:
        for folder in ('FULL', 'FINE'):
            os.makedirs(os.path.join(drive, folder))
            open(os.path.join(drive, folder, 'CONFIG.SYS'), 'wb').write(CONFIG)
        os.symlink('/dev/full', os.path.join(drive, 'FULL', 'CONFIG.$$$'))
        rc, lines = run_steps(a, exe, drive, ['config|C:\\FULL\\CONFIG.SYS|C:\\X', 'config|C:\\FINE\\CONFIG.SYS|C:\\X'])
        if lines != ['config False', 'config True'] or rc != 0:
            fails.append(f'config results {lines}, exit code {rc}')
        read = lambda *p: open(os.path.join(drive, *p), 'rb').read()
        if read('FULL', 'CONFIG.SYS') != CONFIG:
            fails.append('a failed write changed CONFIG.SYS')
        if read('FULL', 'CONFIG.BAK') != CONFIG:
            fails.append('the backup does not hold the old CONFIG.SYS')
        if os.path.lexists(os.path.join(drive, 'FULL', 'CONFIG.$$$')):
            fails.append('the temporary file stays after a failed write')
        if read('FINE', 'CONFIG.SYS') == CONFIG or os.path.exists(os.path.join(drive, 'FINE', 'CONFIG.$$$')):
            fails.append('the update without a failure did not put the new text in place')


def check_projects(a, exe, fails):
    with tempfile.TemporaryDirectory() as drive:
        commands = []
        for rel, data, *_ in PROJECTS:
            path = os.path.join(drive, *rel.split('/'))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if data is not None:
                open(path, 'wb').write(data)
            commands.append('project|C:\\' + rel.replace('/', '\\').upper())
        rc, lines = run_steps(a, exe, drive, commands)
        if rc != 0 or lines:
            fails.append(f'project rewrite: exit code {rc}, {lines}')
        for rel, _, primary, kind, incsrc, visible in PROJECTS:
            path = os.path.join(drive, *rel.split('/'))
            dump = subprocess.run([a.tvrdump, path], capture_output=True, text=True)
            fields = dict(l.split('=', 1) for l in dump.stdout.splitlines() if '=' in l)
            want = {'Primary': primary, 'ProjectType': str(kind), 'IncSrcDir': incsrc, 'LastDir': incsrc,
                    'ObjectInspectorVisible': str(visible)}
            if dump.returncode != 0 or fields != want:
                fails.append(f'{rel}: tvrdump gives {fields or dump.stderr.strip()}, want {want}')
        clock = open(os.path.join(drive, 'ULMOR_G1', 'SAMPLES', 'CLOCK', 'CLOCK.TVR'), 'rb').read()
        if clock != CLOCK:
            fails.append(f'CLOCK.TVR differs:\n{clock!r}\n{CLOCK!r}')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--tvrdump', required=True)
    ap.add_argument('--units', required=True, help='unit folders: the run-time library\'s;the installer\'s')
    a = ap.parse_args()
    a.os2run, a.tvrdump = os.path.abspath(a.os2run), os.path.abspath(a.tvrdump)
    fails = []
    for level in ('-O0', '-O3'):
        with tempfile.TemporaryDirectory() as outdir:
            run = subprocess.run([a.tvc, DRIVER, outdir + '/', a.units + '/', '-T2', level], capture_output=True,
                                 text=True)
            exe = os.path.join(outdir, 'STEPS.EXE')
            if run.returncode != 0 or not os.path.exists(exe):
                print(f'steps.pas does not build at {level}:\n{run.stdout}')
                return 1
            before = len(fails)
            check_config(a, exe, fails)
            check_boot_drive(a, exe, fails)
            check_projects(a, exe, fails)
            check_desktop(a, exe, fails)
            fails[before:] = [f'{level}: {f}' for f in fails[before:]]
    if fails:
        print('\n'.join(fails))
        return 1
    print('CONFIG.SYS on the boot drive and with a failing write, project files and desktop objects checked')
    return 0


if __name__ == '__main__':
    sys.exit(main())
