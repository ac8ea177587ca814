#!/usr/bin/env python3
"""Builds host_check.pas with Free Pascal and runs it.

System.pas is read with its include files in place (searched as tvc20
searches them for OS/2: beside System.pas, then in os2/, inc/ and i386/);
the parts between "{ host-checked part begins }" and "{ host-checked part
ends }" are cut out into system_parts.inc, which host_check.pas includes.
Usage:
    host_check.py --fpc FPC --system System.pas --workdir DIR [bench]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

PART = re.compile(r'\{ host-checked part begins \}\n(.*?)\{ host-checked part ends \}', re.S)
INCLUDE = re.compile(r'\{\$I(?:NCLUDE)?[ \t]+([^ \t}]+)[^}]*\}', re.I)
OS2_FOLDERS = ('os2', 'inc', 'i386')


def read_with_includes(path, folders):
    """The text of path with each {$I name} replaced by the text of the
    first file of that name in folders."""
    def find(name):
        for folder in folders:
            for candidate in (name, name.lower()):
                if os.path.isfile(os.path.join(folder, candidate)):
                    return os.path.join(folder, candidate)
        raise SystemExit(f'{path}: include file {name} not found')
    text = open(path, encoding='latin-1').read()
    return INCLUDE.sub(lambda m: read_with_includes(find(m.group(1)), folders), text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--fpc', required=True)
    ap.add_argument('--system', required=True)
    ap.add_argument('--workdir', required=True)
    ap.add_argument('mode', nargs='?', default='')
    a = ap.parse_args()
    rtl = os.path.dirname(os.path.abspath(a.system))
    folders = [rtl] + [os.path.join(rtl, f) for f in OS2_FOLDERS]
    parts = PART.findall(read_with_includes(a.system, folders))
    if not parts:
        print('no host-checked parts in', a.system)
        return 1
    os.makedirs(a.workdir, exist_ok=True)
    with open(os.path.join(a.workdir, 'system_parts.inc'), 'w', encoding='latin-1') as f:
        f.write('\n'.join(parts))
    source = os.path.join(a.workdir, 'host_check.pas')
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'host_check.pas'), source)
    build = subprocess.run([a.fpc, '-v0', '-O2', '-FE' + a.workdir, source], capture_output=True, text=True)
    if build.returncode != 0:
        print(build.stdout, build.stderr)
        return 1
    run = subprocess.run([os.path.join(a.workdir, 'host_check')] + ([a.mode] if a.mode else []),
                         capture_output=True, text=True, timeout=240)
    print(run.stdout, end='')
    return run.returncode


if __name__ == '__main__':
    sys.exit(main())
