#!/usr/bin/env python3
"""Compares what two builds of tvc20 write: every file and every message.

    compare_outputs.py --ref OTHER/build/tvc/tvc20 --new build/tvc/tvc20 [--build build] [--jobs 3]

A change that should not alter the compiler's output (a speed-up, a
clean-up) is checked by compiling the same inputs with the compiler before
and after it and comparing the results byte for byte:

- every Pascal source under tests/, under make at -O0, at -O3 and at -O3
  for Win32, and under build (-B), each into a fresh output folder against
  the build's run-time, class-library and installer units;
- projects of 40 units of both shapes (each unit using System only, and a
  chain of units each using the one before), under make;
- the run-time, class-library and installer units themselves, compiled by
  the build's own commands (ninja's command list) into copies of the
  build's unit folders.

Messages are compared with the output folder's path masked; executables
with their PE time stamp masked.  Every difference is listed; the exit
code is 1 when there is any.  `--ref` may name the same compiler as `--new`
to see that a build's output does not vary from run to run.
"""
import argparse
import concurrent.futures
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests'))

import compile_bench  # noqa: E402  (writes the unit projects)
from runner import parse_expectations  # noqa: E402

MODES = (('make-O0', ['-M', '-O0']), ('make-O3', ['-M', '-O3']), ('make-O3-W32', ['-M', '-O3', '-W32']),
         ('build', ['-B']))


def masked_pe(data):
    """The bytes of an executable with its PE time stamps zeroed: the file
    header's and those of the export and resource directories."""
    if len(data) < 0x40 or data[:2] != b'MZ':
        return data
    pe = int.from_bytes(data[0x3C:0x40], 'little')
    if pe + 24 > len(data) or data[pe:pe + 4] != b'PE\0\0':
        return data
    out = bytearray(data)
    stamps = [pe + 8]
    optional = pe + 24
    sections = optional + int.from_bytes(data[pe + 20:pe + 22], 'little')
    count = int.from_bytes(data[pe + 6:pe + 8], 'little')
    for directory in (0, 2):  # export, resource
        at = optional + 96 + 8 * directory
        rva = int.from_bytes(data[at:at + 4], 'little') if at + 4 <= len(data) else 0
        for k in range(count):
            h = sections + 40 * k
            va, raw, pos = (int.from_bytes(data[h + o:h + o + 4], 'little') for o in (12, 16, 20))
            if rva and va <= rva < va + raw:
                stamps.append(pos + rva - va + 4)
    for at in stamps:
        if at + 4 <= len(out):
            out[at:at + 4] = bytes(4)
    return bytes(out)


def folder_files(folder):
    """Every file below `folder` by relative path, with the folder's own
    path masked (project files and dependency lists name it)."""
    files = {}
    mask = os.path.abspath(folder).encode()
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, 'rb') as f:
                files[os.path.relpath(path, folder)] = masked_pe(f.read()).replace(mask, b'<ROOT>')
    return files


def compare_folders(label, ref, new):
    a, b = folder_files(ref), folder_files(new)
    diffs = [f'{label}: {name} only in the {"reference" if name in a else "new"} output'
             for name in sorted(set(a) ^ set(b))]
    for name in sorted(set(a) & set(b)):
        if a[name] != b[name]:
            at = next((i for i, (x, y) in enumerate(zip(a[name], b[name])) if x != y), min(len(a[name]), len(b[name])))
            diffs.append(f'{label}: {name} differs (sizes {len(a[name])} and {len(b[name])}, first at byte {at})')
    return diffs


def run_compiler(tvc, args, outdir):
    run = subprocess.run([tvc] + args, capture_output=True, timeout=300)
    text = (run.stdout + run.stderr).decode('latin-1').replace(outdir, '<OUT>')
    return f'exit {run.returncode}\n{text}'


def test_options(source):
    """Options and unit folders the test asks for, or none."""
    try:
        exp = parse_expectations(source)
    except SystemExit:
        return [], False
    options = shlex.split(exp['options'])
    if not any(re.fullmatch(r'-T[123]', o.upper()) for o in options):
        options.append('-T2')
    return options, exp['units'] == 'old'


def compare_source(job):
    """One source in one mode with both compilers; returns the differences."""
    a, source, mode, options, scratch = job
    extra, old = test_options(source)
    build = os.path.abspath(a.build)
    units = ';'.join(os.path.join(build, f) + '/' for f in (('rtl-old', 'classlib-old') if old else
                                                             ('rtl', 'classlib', 'install')))
    results = []
    for name, tvc in (('ref', a.ref), ('new', a.new)):
        outdir = os.path.join(scratch, name)
        os.makedirs(outdir)
        messages = run_compiler(tvc, [source, outdir + '/', units] + extra + options, outdir)
        results.append((outdir, messages))
    label = f'{os.path.relpath(source, ROOT)} [{mode}]'
    diffs = [] if results[0][1] == results[1][1] else [f'{label}: messages differ\n--- ref\n{results[0][1]}--- new\n{results[1][1]}']
    diffs += compare_folders(label, results[0][0], results[1][0])
    shutil.rmtree(scratch, ignore_errors=True)
    return diffs


def compare_tests(a, work):
    sources = sorted(os.path.join(base, n) for base, _, names in os.walk(os.path.join(ROOT, 'tests'))
                     for n in names if n.lower().endswith('.pas'))
    jobs = [(a, s, mode, options, os.path.join(work, f'{i}-{mode}'))
            for i, s in enumerate(sources) for mode, options in MODES]
    diffs = []
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        for found in pool.map(compare_source, jobs, chunksize=4):
            diffs += found
    print(f'compare_outputs: {len(sources)} sources in {len(MODES)} modes', flush=True)
    return diffs


def compare_projects(a, work):
    diffs = []
    units = os.path.join(os.path.abspath(a.build), 'rtl') + '/'
    for shape, chained in (('units using System', False), ('a chain of units', True)):
        outputs = []
        for name, tvc in (('ref', a.ref), ('new', a.new)):
            folder = os.path.join(work, 'projects', f'{int(chained)}-{name}')
            os.makedirs(folder)
            compile_bench.unit_project(folder, 40, chained)
            outputs.append((folder, run_compiler(tvc, [os.path.join(folder, 'MAIN.PAS'), folder + '/', units, '-T2', '-M'],
                                                 folder)))
        if outputs[0][1] != outputs[1][1]:
            diffs.append(f'40 {shape}: messages differ\n--- ref\n{outputs[0][1]}--- new\n{outputs[1][1]}')
        diffs += compare_folders(f'40 {shape}', outputs[0][0], outputs[1][0])
    print('compare_outputs: 40-unit projects of both shapes', flush=True)
    return diffs


def unit_commands(build):
    """The build's unit compilations in build order: (working folder, cmake arguments)."""
    listing = subprocess.run(['ninja', '-C', build, '-t', 'commands'], capture_output=True, text=True, check=True)
    commands = []
    for line in listing.stdout.splitlines():
        if '-DTVC=' not in line:
            continue
        first = line.split(' && ')
        folder = shlex.split(first[0])[1]
        commands.append((folder, shlex.split(first[1])))
    return commands


def unit_folders(build, commands):
    """The build's folders the unit compilations write or read (the compiler's own left out)."""
    named = set()
    for folder, args in commands:
        for text in [folder] + args:
            named.update(m.group(1) for m in re.finditer(re.escape(build) + r'/([^/;\s]+)', text))
    return sorted(f for f in named if f != 'tvc' and os.path.isdir(os.path.join(build, f)))


WRAPPER = '''#!/bin/bash
# Runs the compiler and keeps its messages for the comparison.
out=$("{tvc}" "$@" 2>&1); rc=$?
printf '%s\\n--- exit %s\\n%s\\n' "$*" "$rc" "$out" >> "{log}"
printf '%s\\n' "$out"
exit $rc
'''


def compare_units(a, work):
    build = os.path.abspath(a.build)
    commands = unit_commands(build)
    roots, logs = [], []
    for name, tvc in (('ref', a.ref), ('new', a.new)):
        root = os.path.join(work, 'units', name)
        for folder in unit_folders(build, commands):
            shutil.copytree(os.path.join(build, folder), os.path.join(root, folder), symlinks=True)
        log = os.path.join(root, 'messages.log')
        wrapper = os.path.join(work, 'units', f'{name}-tvc20')
        with open(wrapper, 'w') as f:
            f.write(WRAPPER.format(tvc=os.path.abspath(tvc), log=log))
        os.chmod(wrapper, 0o755)
        for folder, args in commands:
            args = ['-DTVC=' + wrapper if x.startswith('-DTVC=') else x.replace(build + '/', root + '/') for x in args]
            run = subprocess.run(args, cwd=folder.replace(build + '/', root + '/'), capture_output=True, text=True)
            if run.returncode != 0:
                with open(log, 'a') as f:
                    f.write(f'cmake failed: {run.stdout}{run.stderr}\n')
        roots.append(root)
        with open(log, encoding='latin-1') as f:
            logs.append(f.read().replace(root, '<BUILD>'))
    diffs = [] if logs[0] == logs[1] else ['unit builds: messages differ (see messages.log in both folders)']
    for path in (os.path.join(r, 'messages.log') for r in roots):
        os.remove(path)
    diffs += compare_folders('unit builds', roots[0], roots[1])
    print(f'compare_outputs: {len(commands)} unit compilations of the build', flush=True)
    return diffs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--ref', required=True, help='tvc20 before the change')
    ap.add_argument('--new', required=True, help='tvc20 after the change')
    ap.add_argument('--build', default=os.path.join(ROOT, 'build'), help='the build whose units the tests use')
    ap.add_argument('--jobs', type=int, default=3)
    ap.add_argument('--keep', action='store_true', help='keep the scratch folder')
    a = ap.parse_args()
    a.ref, a.new = os.path.abspath(a.ref), os.path.abspath(a.new)
    work = tempfile.mkdtemp(prefix='compare_outputs.')
    try:
        diffs = compare_units(a, work) + compare_projects(a, work) + compare_tests(a, work)
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    for d in diffs:
        print(d)
    print(f'compare_outputs: {"no differences" if not diffs else str(len(diffs)) + " differences"}')
    return 1 if diffs else 0


if __name__ == '__main__':
    sys.exit(main())
