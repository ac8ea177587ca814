#!/usr/bin/env python3
"""Random-program differential test of tvc20.

Each seed gives one program (gen.py) and its exact output (interp.py, the
dialect's rules).  The program is built with tvc20 at -O0 and -O3 and run
under os2run; both runs must print that output and end with exit code 0.
Free Pascal builds the same text too: the lines whose values the two
dialects compute alike must agree with it (this checks the interpreter).
Every Nth program is also built with -W32 and run under Wine.

A failing program is reduced (reduce.py) to a small one showing the same
failure, written to the findings folder with its expected and actual
outputs; the findings are grouped by failure in summary.txt there.

    run.py [--count N] [--first S] [--profile check|full] [--jobs J]
           [--fpc-every N] [--wine-every N] [--no-reduce] [--out DIR] [--build DIR]
    run.py --check     the fixed seeds of `make check` (profile check)
    run.py --seed S    one program: prints it, its expected output and what each build gave
"""
import argparse
import collections
import copy
import concurrent.futures
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import generate  # noqa: E402
from interp import run_program  # noqa: E402
from profiles import profile_features  # noqa: E402
from reduce import Reducer, folding_hazard  # noqa: E402
from steer import FAULTS, steer, suspects  # noqa: E402
from toolchain import build_and_run, default_tools, fpc_run, prepare_wine  # noqa: E402

LEVELS = ('-O0', '-O3')
HERE = os.path.dirname(os.path.abspath(__file__))


def status(outcome, expected):
    """One build's verdict: ok, wrong, exit N, timeout or the compiler's message."""
    if outcome.kind == 'compile':
        # positions and the numbers in messages (Zeile=217, offset 4093) change as a program shrinks
        return 'compile: ' + re.sub(r'\d+', 'N', re.sub(r' \[\d+,\d+\]', '', outcome.message))
    if outcome.kind == 'timeout':
        return 'timeout'
    if outcome.rc != 0:
        return 'exit %s' % outcome.rc
    return 'ok' if outcome.lines == expected else 'wrong'


def signature(outcomes, expected):
    sig = tuple((lv, status(o, expected)) for lv, o in outcomes.items())
    if all(s == 'wrong' for _, s in sig) and len({tuple(o.lines) for o in outcomes.values()}) > 1:
        sig += (('-O0/-O3', 'disagree'),)
    return sig


def failed(sig):
    return any(s != 'ok' for _, s in sig)


def build_all(tools, src, name, win32=False):
    return {('W32 ' if win32 else '') + lv: build_and_run(tools, src, name, lv, win32) for lv in LEVELS}


def first_difference(lines, expected):
    for i, (a, b) in enumerate(zip(lines, expected)):
        if a != b:
            return i
    return min(len(lines), len(expected)) if len(lines) != len(expected) else None


def fpc_check(tools, src, name, out):
    """Lines the dialects agree on where Free Pascal's run gives another text: (index, fpc, expected)."""
    f = fpc_run(tools, src, name)
    if f.kind != 'ran':
        return 'fpc %s: %s' % (f.kind, f.message)
    bad = []
    # Free Pascal stopped by a fault (a divisor its own arithmetic made zero): compare what it wrote
    end = len(out) if f.rc == 0 else len(f.lines) - 1
    for i, (text, portable) in enumerate(out[:end]):
        if portable and (i >= len(f.lines) or f.lines[i] != text):
            bad.append((i, f.lines[i] if i < len(f.lines) else None, text))
    return bad


def fpc_note(fpc, out, outcomes):
    """What Free Pascal's build printed where the first tvc20 build went wrong."""
    if fpc is None:
        return 'not run'
    if fpc.kind != 'ran':
        return '%s: %s' % (fpc.kind, fpc.message)
    expected = [t for t, _ in out]
    firsts = [first_difference(o.lines, expected) for o in outcomes.values() if o.kind == 'ran']
    i = min([x for x in firsts if x is not None], default=None)
    if i is None or i >= len(out):
        agree = all(p <= (k < len(fpc.lines) and fpc.lines[k] == t) for k, (t, p) in enumerate(out))
        return 'agrees on the lines the dialects share' if agree else 'differs on a shared line'
    got = fpc.lines[i] if i < len(fpc.lines) else '(no line)'
    return 'line %d is "%s" (%s)' % (i + 1, got, 'a line the dialects share' if out[i][1] else
                                     'where the dialects differ')


def describe(program, out, outcomes, fpc, sig, seed, features, rules):
    """The reduced case: its EXPECT comment, then what each build gave."""
    expected = [t for t, _ in out]
    notes = ['{ Found by tests/progfuzz (seed %d, features %s).' % (seed, ' '.join(sorted(features.on))),
             '  ' + '; '.join('%s: %s' % kv for kv in sig),
             '  suspected: %s' % (', '.join('%s (%s)' % (r, FAULTS[r]) for r in rules) or 'nothing known')]
    for lv, o in outcomes.items():
        if o.kind == 'compile':
            notes.append('  %s: %s' % (lv, o.message))
            continue
        i = first_difference(o.lines, expected)
        if i is None:
            notes.append('  %s: as expected' % lv)
        else:
            got = o.lines[i] if i < len(o.lines) else '(no line)'
            notes.append('  %s: line %d is "%s" (exit %s)' % (lv, i + 1, got, o.rc))
    notes.append('  fpc: ' + fpc_note(fpc, out, outcomes))
    text = program.text(expected)
    head, _, rest = text.partition('}\n')
    return head + '}\n' + '\n'.join(notes) + ' }\n' + rest


def check_seed(job):
    """Runs one seed; returns a result record (and the reduced case when asked)."""
    try:
        return check_seed_unguarded(job)
    except Exception:
        import traceback
        return {'seed': job[0], 'focus': '?', 'verdict': 'tool fault', 'trace': traceback.format_exc()}


def check_seed_unguarded(job):
    seed, opts = job
    tools = default_tools(opts['build'], opts['wine'], opts['tools'])
    features = profile_features(opts['profile'], seed, opts.get('allow', ()))
    t0 = time.time()
    program, out = generate(seed, features, opts['size'])
    res = {'seed': seed, 'focus': features.focus, 'features': sorted(features.on)}
    if program is None:
        res['verdict'] = 'no program'
        return res
    expected = [t for t, _ in out]
    src = program.text(expected)
    win32 = opts['wine_every'] and seed % opts['wine_every'] == 0 and tools.wine
    outcomes = build_all(tools, src, program.name)
    if win32:
        outcomes.update(build_all(tools, src, program.name, True))
    sig = signature(outcomes, expected)
    fpc_bad = []
    if opts['fpc_every'] and seed % opts['fpc_every'] == 0 and tools.fpc:
        fpc_bad = fpc_check(tools, src, program.name, out)
        if isinstance(fpc_bad, str):
            res['fpc_refused'], fpc_bad = fpc_bad, []
        else:
            res['fpc_compared'] = sum(p for _, p in out)
    res.update(sig=sig, fpc_bad=fpc_bad, failed=failed(sig), seconds=time.time() - t0)
    if failed(sig) and opts['reduce']:
        reduce_failure(res, program, sig, tools, features, opts, bool(win32))
    return res


def reduce_failure(res, program, sig, tools, features, opts, win32):
    # reduce on the first failing build only: the rest of the signature is kept as found
    key = [(lv, s) for lv, s in sig if s != 'ok'][0]
    levels = [key[0].split()[-1]] if key[0] != '-O0/-O3' else list(LEVELS)
    wanted = tuple((lv, s) for lv, s in sig if lv.split()[-1] in levels and (lv.startswith('W32') == win32))
    name = program.name

    def interesting(p):
        try:
            if features.avoid:      # a check-profile reduction stays off the known faults
                p = steer(copy.deepcopy(p), sorted(features.avoid))
            if folding_hazard(p):
                return False
            out = run_program(p)
        except Exception:
            return False
        exp = [t for t, _ in out]
        src = p.text(exp)
        got = signature({('W32 ' if win32 else '') + lv: build_and_run(tools, src, name, lv, win32) for lv in LEVELS},
                        exp)
        return tuple(x for x in got if x[0].split()[-1] in levels) == wanted
    if not interesting(program):
        res['reduced'] = None
        return
    small = Reducer(program, interesting, max_tests=opts['max_tests']).run()
    if features.avoid:
        small = steer(small, sorted(features.avoid))     # as the last successful step tested it
    out = run_program(small)
    exp = [t for t, _ in out]
    src = small.text(exp)
    outcomes = build_all(tools, src, name, win32)
    fpc = fpc_run(tools, src, name) if tools.fpc else None
    res['suspects'] = suspects(small)
    text = describe(small, out, outcomes, fpc, sig, res['seed'], features, res['suspects'])
    os.makedirs(opts['out'], exist_ok=True)
    path = os.path.join(opts['out'], 'seed%d.pas' % res['seed'])
    with open(path, 'w', encoding='latin-1') as f:
        f.write(text)
    res['reduced'] = path
    res['reduced_lines'] = text.count('\n')


def summary(results, elapsed):
    lines = []
    fails = [r for r in results if r.get('failed')]
    ran = [r for r in results if 'sig' in r]
    lines.append('%d programs, %d failed (%.1f%%), %d without a program, %.0f s' % (
        len(ran), len(fails), 100.0 * len(fails) / max(1, len(ran)), len(results) - len(ran), elapsed))
    groups = collections.defaultdict(list)
    for r in fails:
        groups[r['sig']].append(r)
    for sig, rs in sorted(groups.items(), key=lambda kv: -len(kv[1])):
        seeds = ' '.join(str(r['seed']) for r in rs[:12])
        lines.append('  %4d  %s   seeds %s' % (len(rs), '; '.join('%s: %s' % kv for kv in sig), seeds))
    causes = collections.defaultdict(list)
    for r in fails:
        if 'suspects' in r:
            causes[' + '.join(r['suspects']) or 'unknown'].append(r['seed'])
    if causes:
        lines.append('reduced failures by suspected fault (steering rules whose rewrite changes them):')
        for cause, seeds in sorted(causes.items(), key=lambda kv: -len(kv[1])):
            lines.append('  %4d  %s   seeds %s' % (len(seeds), cause, ' '.join(map(str, seeds[:12]))))
    by_focus = collections.defaultdict(lambda: [0, 0])
    for r in ran:
        by_focus[r['focus']][0] += 1
        by_focus[r['focus']][1] += bool(r.get('failed'))
    lines.append('failures by feature focus:')
    for focus, (n, f) in sorted(by_focus.items()):
        lines.append('  %-12s %4d programs %4d failed (%.1f%%)' % (focus, n, f, 100.0 * f / n))
    fb = [r for r in ran if r.get('fpc_bad')]
    compared = sum(r.get('fpc_compared', 0) for r in ran)
    lines.append('Free Pascal: %d lines compared, %d programs where it disagrees on a portable line%s' % (
        compared, len(fb), (': seeds ' + ' '.join(str(r['seed']) for r in fb[:20])) if fb else ''))
    for r in fb[:5]:
        lines.append('    seed %d: %s' % (r['seed'], r['fpc_bad'][:2]))
    refused = [r for r in ran if r.get('fpc_refused')]
    if refused:
        lines.append('Free Pascal refused %d programs:' % len(refused))
        for r in refused[:5]:
            lines.append('    seed %d: %s' % (r['seed'], r['fpc_refused']))
    return '\n'.join(lines)


def show_seed(opts, seed):
    tools = default_tools(opts['build'], opts['wine'], opts['tools'])
    features = profile_features(opts['profile'], seed, opts.get('allow', ()))
    program, out = generate(seed, features, opts['size'])
    if program is None:
        print('seed %d: no program with a defined meaning' % seed)
        return 1
    expected = [t for t, _ in out]
    src = program.text(expected)
    print(src)
    outcomes = build_all(tools, src, program.name)
    if opts['wine'] and tools.wine:
        outcomes.update(build_all(tools, src, program.name, True))
    for lv, o in outcomes.items():
        i = first_difference(o.lines, expected) if o.kind == 'ran' else None
        print('%s: %s%s' % (lv, status(o, expected), '' if i is None else ' at line %d: "%s"' % (
            i + 1, o.lines[i] if i < len(o.lines) else '')))
    if tools.fpc:
        print('fpc:', fpc_check(tools, src, program.name, out) or 'agrees on %d portable lines' %
              sum(p for _, p in out))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--count', type=int, default=200)
    ap.add_argument('--first', type=int, default=1)
    ap.add_argument('--seed', type=int)
    ap.add_argument('--profile', default='full', choices=['check', 'full'])
    ap.add_argument('--check', action='store_true', help='the fixed seeds of make check')
    ap.add_argument('--jobs', type=int, default=3)
    ap.add_argument('--size', type=float, default=1.0)
    ap.add_argument('--fpc-every', type=int, default=1)
    ap.add_argument('--wine-every', type=int, default=0)
    ap.add_argument('--allow', action='append', default=[], metavar='RULE',
                    help='with the check profile: steer not around this fault (its rate shows)')
    ap.add_argument('--no-reduce', action='store_true')
    ap.add_argument('--max-tests', type=int, default=2500)
    ap.add_argument('--out', default=None)
    ap.add_argument('--build', default=os.path.join(os.path.dirname(os.path.dirname(HERE)), 'build'))
    ap.add_argument('--tvc', help='tvc20 (default: in the build folder)')
    ap.add_argument('--units', help='the run-time library unit folder (default: in the build folder)')
    ap.add_argument('--os2run', help='os2run (default: in the build folder)')
    ap.add_argument('--wineprefix', help='the Wine prefix (default: in the build folder)')
    a = ap.parse_args()
    if a.check:
        a.profile, a.count, a.first, a.no_reduce = 'check', a.count if a.count != 200 else 500, 1, True
        a.fpc_every = a.fpc_every if a.fpc_every != 1 else 5
        a.wine_every = a.wine_every or 25
    opts = {'build': os.path.abspath(a.build), 'profile': a.profile, 'size': a.size, 'fpc_every': a.fpc_every,
            'wine_every': a.wine_every, 'wine': a.wine_every > 0, 'reduce': not a.no_reduce,
            'max_tests': a.max_tests, 'out': os.path.abspath(a.out or os.path.join(a.build, 'progfuzz-findings')),
            'tools': {k: getattr(a, k) for k in ('tvc', 'units', 'os2run', 'wineprefix') if getattr(a, k)},
            'allow': a.allow}
    if a.seed is not None:
        return show_seed(opts, a.seed)
    tools = default_tools(opts['build'], opts['wine'], opts['tools'])
    if opts['wine']:
        prepare_wine(tools)
    t0 = time.time()
    jobs = [(s, opts) for s in range(a.first, a.first + a.count)]
    results = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=a.jobs) as pool:
        for res in pool.map(check_seed, jobs):
            results.append(res)
            if res.get('failed') and not a.check:
                print('seed %d: %s%s' % (res['seed'], '; '.join('%s: %s' % kv for kv in res['sig']),
                                         ' -> %s' % res['reduced'] if res.get('reduced') else ''), flush=True)
    text = summary(results, time.time() - t0)
    print(text)
    if opts['reduce']:
        os.makedirs(opts['out'], exist_ok=True)
        with open(os.path.join(opts['out'], 'summary.txt'), 'w') as f:
            f.write(text + '\n')
    for r in results:
        if r.get('verdict') == 'tool fault':
            print('seed %d: fault of the fuzzer itself\n%s' % (r['seed'], r['trace']))
    bad = [r for r in results if r.get('failed') or r.get('fpc_bad') or r.get('verdict') == 'tool fault']
    if a.check and bad:
        for r in bad:
            print('seed %d fails: %s %s' % (r['seed'], r.get('sig'), r.get('fpc_bad', '')[:2]))
        print('reproduce one with: tests/progfuzz/run.py --profile check --seed N')
    return 1 if a.check and bad else 0


if __name__ == '__main__':
    sys.exit(main())
