#!/usr/bin/env python3
"""Compile throughput of tvc20 end to end (parse, code generation, link,
executable) on a generated program, for the OS/2 and the Win32 target.

    compile_bench.py --tvc build/tvc/tvc20 --units build/rtl [--lines 100000] [--runs 3]

Prints the best of the runs per target in lines a second.

    compile_bench.py --tvc ... --units ... --many-units [--count 99] [--runs 3]

builds a program of `count` units from scratch under make (-M), once with
units that use only System and once with each unit using the one before
(a chain), and a single file of the same size; prints each time per line
against the single file's.  With --instructions each build runs once under
valgrind's callgrind and the figures are instructions, which a loaded
machine does not disturb.

    compile_bench.py --tvc ... --units ... --scales [--sizes 4000,16000] [--runs 1]

compiles programs that grow in one dimension each (an inheritance chain,
the virtual methods of one class, distinct string literals, procedures)
at each size and prints the time and its ratio to the previous size: a
compiler linear in that dimension shows ratios near the size ratio.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

BLOCK = '''
PROCEDURE P{n}(VAR A: LongInt; B: LongInt);
VAR
  I, J: LongInt;
  S: String;
BEGIN
  J := 0;
  FOR I := 1 TO B DO BEGIN
    IF (I MOD 3 = 0) AND (A > J) THEN J := J + I * 2
    ELSE J := J - (A DIV 7);
    CASE I AND 3 OF
      0: A := A + 1;
      1: A := A XOR J;
    ELSE
      A := A - 1;
    END;
  END;
  S := 'P{n}';
  WHILE J > 100 DO J := J SHR 1;
  IF Length(S) > 200 THEN WriteLn(S, ' ', J);
  A := A + J;
END;
'''


def generate(lines):
    per = BLOCK.count('\n')
    count = max(1, (lines - 10) // (per + 1))
    parts = ['PROGRAM Bench;\nVAR\n  X: LongInt;\n']
    parts += [BLOCK.replace('{n}', str(n)) for n in range(count)]
    parts.append('BEGIN\n  X := 1;\n')
    parts += [f'  P{n}(X, 10);\n' for n in range(count)]
    parts.append('  WriteLn(X);\nEND.\n')
    text = ''.join(parts)
    return text, text.count('\n')


# One program per dimension, n items of it.
def chain_of_classes(n):
    parts = ['PROGRAM Chain;\nTYPE\n  C0 = CLASS\n    PROCEDURE M; VIRTUAL;\n  END;\n']
    parts += [f'  C{i} = CLASS(C{i - 1})\n    PROCEDURE M; OVERRIDE;\n  END;\n' for i in range(1, n)]
    parts.append('VAR G: LongInt;\nPROCEDURE C0.M;\nBEGIN\nEND;\n')
    parts += [f'PROCEDURE C{i}.M;\nBEGIN\n  G := G + 1;\n  INHERITED M;\nEND;\n' for i in range(1, n)]
    parts.append(f'VAR X: C0;\nBEGIN\n  X := C{n - 1}.Create;\n  X.M;\nEND.\n')
    return ''.join(parts)


def virtual_methods(n):
    parts = ['PROGRAM Virtuals;\nTYPE\n  TWide = CLASS\n']
    parts += [f'    PROCEDURE M{i}; VIRTUAL;\n' for i in range(n)]
    parts.append('  END;\n')
    parts += [f'PROCEDURE TWide.M{i};\nBEGIN\nEND;\n' for i in range(n)]
    parts.append('VAR X: TWide;\nBEGIN\n  X := TWide.Create;\n  X.M0;\nEND.\n')
    return ''.join(parts)


def string_literals(n):
    parts = ['PROGRAM Literals;\nVAR S: String;\nBEGIN\n']
    parts += [f"  S := 'literal number {i}';\n" for i in range(n)]
    parts.append('  WriteLn(S);\nEND.\n')
    return ''.join(parts)


def procedures(n):
    parts = ['PROGRAM Procs;\nVAR G: LongInt;\n']
    parts += [f'PROCEDURE P{i};\nBEGIN\n  G := G + {i % 7};\nEND;\n' for i in range(n)]
    parts.append('BEGIN\n')
    parts += [f'  P{i};\n' for i in range(0, n, 97)]
    parts.append('  WriteLn(G);\nEND.\n')
    return ''.join(parts)


def unit_project(work, count, chained, per_unit=10):
    """`count` units of `per_unit` procedures and a program using them all;
    returns the number of lines."""
    lines = 0
    for u in range(count):
        parts = [f'UNIT U{u};\nINTERFACE\n']
        if chained and u > 0:
            parts.append(f'USES U{u - 1};\n')
        parts += [f'PROCEDURE P{u}_{k}(VAR A: LongInt; B: LongInt);\n' for k in range(per_unit)]
        parts.append('IMPLEMENTATION\n')
        parts += [BLOCK.replace('{n}', f'{u}_{k}') for k in range(per_unit)]
        parts.append('END.\n')
        text = ''.join(parts)
        lines += text.count('\n')
        with open(os.path.join(work, f'U{u}.PAS'), 'w') as f:
            f.write(text)
    main = ['PROGRAM Main;\nUSES ' + ', '.join(f'U{u}' for u in range(count)) + ';\nVAR X: LongInt;\nBEGIN\n  X := 1;\n']
    main += [f'  P{u}_0(X, 10);\n' for u in range(count)]
    main.append('  WriteLn(X);\nEND.\n')
    text = ''.join(main)
    with open(os.path.join(work, 'MAIN.PAS'), 'w') as f:
        f.write(text)
    return lines + text.count('\n')


def callgrind_instructions(command, work):
    out = os.path.join(work, 'callgrind.out')
    run = subprocess.run(['valgrind', '--tool=callgrind', f'--callgrind-out-file={out}'] + command,
                         capture_output=True, text=True, errors='replace')
    if run.returncode != 0:
        raise SystemExit(f'tvc20 failed under callgrind\n{run.stdout[-2000:]}{run.stderr[-2000:]}')
    with open(out) as f:
        for line in f:
            if line.startswith(('summary:', 'totals:')):
                os.remove(out)
                return int(line.split()[1])
    raise SystemExit('callgrind wrote no totals')


def build_time(a, work, options):
    best = None
    for _ in range(1 if a.instructions else a.runs):
        for name in os.listdir(work):
            if name.upper().endswith(('.TVU', '.EXE')):
                os.remove(os.path.join(work, name))
        command = [a.tvc, os.path.join(work, 'MAIN.PAS'), work + '/', a.units + '/', '-T2'] + options
        if a.instructions:
            return callgrind_instructions(command, work)
        start = time.perf_counter()
        run = subprocess.run(command, capture_output=True, text=True, errors='replace')
        took = time.perf_counter() - start
        if run.returncode != 0:
            raise SystemExit(f'tvc20 failed\n{run.stdout[-2000:]}')
        best = took if best is None else min(best, took)
    return best


def many_units(a):
    results = []
    for label, chained in (('units using System', False), ('a chain of units', True)):
        with tempfile.TemporaryDirectory() as work:
            lines = unit_project(work, a.count, chained)
            results.append((label, lines, build_time(a, work, ['-M'])))
    with tempfile.TemporaryDirectory() as work:
        text, lines = generate(results[0][1])
        with open(os.path.join(work, 'MAIN.PAS'), 'w') as f:
            f.write(text)
        single = build_time(a, work, [])
    amount = (lambda v: f'{v / 1e6:.1f} M instructions') if a.instructions else (lambda v: f'{v:.3f} s')
    print(f'compile_bench one file: {lines} lines in {amount(single)}', flush=True)
    for label, lines_u, took in results:
        ratio = (took / lines_u) / (single / lines)
        print(f'compile_bench {a.count} {label}: {lines_u} lines in {amount(took)}, x{ratio:.2f} per line of one file',
              flush=True)
    return 0


SCALES = (('inheritance chain', chain_of_classes), ('virtual methods', virtual_methods),
          ('string literals', string_literals), ('procedures', procedures))


def compile_time(a, work, text, runs):
    source = os.path.join(work, 'scale.pas')
    with open(source, 'w') as f:
        f.write(text)
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        run = subprocess.run([a.tvc, source, work + '/', a.units + '/', '-T2'], capture_output=True, text=True,
                             errors='replace')
        took = time.perf_counter() - start
        if run.returncode != 0:
            raise SystemExit(f'tvc20 failed\n{run.stdout[-2000:]}')
        best = took if best is None else min(best, took)
    return best


def scales(a):
    sizes = [int(x) for x in a.sizes.split(',')]
    with tempfile.TemporaryDirectory() as work:
        for name, make in SCALES:
            previous = None
            for n in sizes:
                took = compile_time(a, work, make(n), a.runs)
                ratio = f'  x{took / previous[1]:.1f} for x{n / previous[0]:.0f}' if previous else ''
                print(f'compile_bench scale {name}: {n} in {took:.3f} s{ratio}', flush=True)
                previous = (n, took)
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--units', required=True)
    ap.add_argument('--lines', type=int, default=100000)
    ap.add_argument('--runs', type=int, default=3)
    ap.add_argument('--scales', action='store_true')
    ap.add_argument('--sizes', default='4000,16000')
    ap.add_argument('--many-units', action='store_true')
    ap.add_argument('--count', type=int, default=99)
    ap.add_argument('--instructions', action='store_true')
    a = ap.parse_args()
    if a.scales:
        return scales(a)
    if a.many_units:
        return many_units(a)
    text, lines = generate(a.lines)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'bench.pas')
        with open(source, 'w') as f:
            f.write(text)
        for name, options in (('OS/2', []), ('Win32', ['-W32'])):
            best = None
            for _ in range(a.runs):
                start = time.perf_counter()
                run = subprocess.run([a.tvc, source, work + '/', a.units + '/', '-T2', '-O3'] + options,
                                     capture_output=True, text=True, errors='replace')
                took = time.perf_counter() - start
                if run.returncode != 0:
                    print(f'{name}: tvc20 failed\n{run.stdout}')
                    return 1
                best = took if best is None else min(best, took)
            print(f'compile_bench {name}: {lines} lines in {best:.3f} s (best of {a.runs}), '
                  f'{lines / best / 1e3:.0f} K lines/s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
