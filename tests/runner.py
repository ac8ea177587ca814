#!/usr/bin/env python3
"""Whole-program test runner.

Each test is a Pascal source whose first comment states what it expects:

    { EXPECT
      compile: fail
      diag: Fatal Error at [3,8] in LEX.PAS  "Unexpected character (?)"
      output: Hello
      exit: 0
      options: -$R+
      args: one two
      input: 42
      resources: STRS.RC
      forms: MAIN.UFD classes.ufdtypes main.form
      library: mylib.pas
      units: old
      profile: national.ini
      env: NAME=value
    }

  compile  ok (default) or fail: the expected outcome of tvc20
  diag     a diagnostic line as tvc20 prints it; all of them, in order
  output   a line the program prints; all of them, in order
  match    a line the program prints, given as a regular expression that
           must match all of it (for text that differs between builds,
           such as a code address); it takes its place among the output
           lines
  exit     the program's exit code (default 0)
  options  extra options for tvc20 (without -T1, -T2 or -T3 a program is
           built with -T2, as a text-window program writing to standard
           output)
  args     the program's command-line arguments (split as a shell does, so
           quotes keep blanks: os2run joins the arguments with one blank)
  input    a line the program reads from standard input; all of them, in order
  resources  a resource script beside the test, compiled by tvrc20 (--tvrc)
           into the output directory before the program, where {$R} finds
           it; all of them, in order
  forms    a form data file made by ufdc (--ufdc) in the output directory,
           where {$R *.UFD} finds it: its name, then the class
           descriptions (.ufdtypes) and form texts beside the test, and -30
           for the older build's blocks; all of them, in order
  library  a library source (relative to the test) built into the
           program's folder first, with the same options; all of them
  os2only  why the program holds for the OS/2 target only (the Wine runs
           skip it)
  units    old: the program is built against the older (console) build of
           the run-time units (--old-units), an OS/2 build only
  profile  a user profile (os2/README.md) beside the test that os2run
           answers the program's profile queries from
  env      an environment variable the program gets; all of them
  pmscript an input script beside the test that os2run plays to the
           Presentation Manager program (--pm-script)
  pmtrace  a file beside the test that the program's message trace
           (--pm-trace) must equal
  pmtree   a file beside the test that the dumps of its window tree
           (--pm-tree) must equal
  pmpicture  the window (a path as in the input script, or "desktop")
           whose picture the program leaves (--pm-picture); the picture
           is kept as pictures/NAME.png in the runner's folder
  pel      X Y RRGGBB: the pel of that picture at (X, Y), counted from its
           lower left corner, has this colour; all of them
  database an SQL script beside the test that psql runs against the
           database tests' PostgreSQL cluster (--database) before each
           run; the program reaches the cluster through the ODBC data
           source TVTEST (ODBCSYSINI and ODBCINI are set for it)
  dbquery  a query psql runs after each run; its rows (columns joined by
           "|") must be the dbrow lines
  dbrow    a row the query gives; all of them, in order

Sources without an EXPECT comment are units and libraries of a program
beside them (a program finds the units next to it with -M).

A program that compiles is checked, with the libraries it built, by
lxdump --strict (given --lxdump) and run under os2run, once built at -O0
and once at -O3; both runs must print the expected lines and agree (but for the
lines given by a pattern).  Each run
starts in a fresh scratch directory that is os2run's drive C: (and its
current directory C:\\), so programs may create, rename and delete files.

With --wine the program is built for Win32 (-W32) and runs under Wine
instead, with the same expectations, in a fresh scratch directory as its
current directory; objdump -p must parse every EXE and DLL it built.

A test with a database line counts as skipped, with the reason, when
the cluster could not be started (tests/db/cluster.py writes the state
file --database names).

--pm-update writes the trace and tree files a run gives over the expected
ones (for a person who checked them).
--wineprefix names the prefix, which the first run makes (under a lock:
the Wine runs go in parallel).
"""
import argparse
import fcntl
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import zlib

DIAG = re.compile(r'^(Warning|Error|Fatal Error) at \[')
SKIPPED = 77


def parse_expectations(path):
    text = open(path, encoding='latin-1').read()
    m = re.search(r'\{\s*EXPECT\b(.*?)\}', text, re.S)
    if not m:
        raise SystemExit(f'{path}: no {{ EXPECT ... }} comment')
    exp = {'compile': 'ok', 'diag': [], 'output': [], 'exit': 0, 'options': '', 'args': '', 'input': [],
           'patterns': set(), 'resources': [], 'forms': [], 'library': [], 'os2only': '', 'units': '', 'profile': '',
           'env': [], 'pmscript': '', 'pmtrace': '', 'pmtree': '', 'pmpicture': '', 'pel': [], 'database': '',
           'dbquery': '', 'dbrow': []}
    for raw in m.group(1).splitlines():
        line = raw.strip()
        if not line:
            continue
        key, _, value = line.partition(':')
        key, value = key.strip(), value[1:] if value.startswith(' ') else value
        if key in ('diag', 'output', 'input', 'resources', 'forms', 'library', 'env', 'pel', 'dbrow'):
            exp[key].append(value)
        elif key == 'match':
            exp['patterns'].add(len(exp['output']))
            exp['output'].append(re.compile(value))
        elif key == 'exit':
            exp['exit'] = int(value)
        elif key in ('compile', 'options', 'args', 'os2only', 'units', 'profile', 'pmscript', 'pmtrace', 'pmtree',
                     'pmpicture', 'database', 'dbquery'):
            exp[key] = value.strip()
        else:
            raise SystemExit(f'{path}: unknown expectation "{key}"')
    return exp


def compile_resources(tvrc, source, outdir, scripts, win32):
    if not tvrc:
        return 'resource scripts need --tvrc'
    for script in scripts:
        path = os.path.join(os.path.dirname(os.path.abspath(source)), script.strip())
        args = [tvrc, path, outdir + '/'] + (['-W95'] if win32 else [])
        run = subprocess.run(args, capture_output=True, text=True, errors='replace', timeout=60)
        if run.returncode != 0:
            return f'tvrc20 failed on {script}\n{run.stdout}'
    return None


def compile_forms(ufdc, source, outdir, specs):
    if not ufdc:
        return 'form texts need --ufdc'
    here = os.path.dirname(os.path.abspath(source))
    for spec in specs:
        name, *files = spec.split()
        args = [ufdc, '-o', os.path.join(outdir, name)]
        for f in files:
            if f == '-30':
                args.append(f)
            elif f.endswith('.ufdtypes'):
                args += ['-t', os.path.join(here, f)]
            else:
                args.append(os.path.join(here, f))
        run = subprocess.run(args, capture_output=True, text=True, errors='replace', timeout=60)
        if run.returncode != 0:
            return f'ufdc failed on {spec}\n{run.stderr}'
    return None


def compile_source(tvc, source, outdir, units, options):
    args = [tvc, source, outdir + '/', units + '/']
    if options:
        args += options.split()
    run = subprocess.run(args, capture_output=True, text=True, errors='replace', timeout=120)
    diags = [l for l in run.stdout.splitlines() if DIAG.match(l)]
    return run.returncode, diags, run.stdout


def build_libraries(a, exp, outdir, options):
    """Compiles the libraries a program calls into its folder; what failed, or ''."""
    for lib in exp['library']:
        path = os.path.join(os.path.dirname(os.path.abspath(a.source)), lib)
        code, _, stdout = compile_source(a.tvc, path, outdir, a.units, options)
        if code != 0:
            return f'library {lib} failed to compile\n{stdout}'
    return ''


def lxdump_refusals(lxdump, outdir):
    """lxdump --strict must pass every executable and DLL the test built; what it refused."""
    refused = []
    for name in sorted(os.listdir(outdir)):
        if name.upper().endswith(('.EXE', '.DLL')):
            run = subprocess.run([lxdump, '--strict', '--check', os.path.join(outdir, name)], capture_output=True,
                                 text=True, errors='replace', timeout=60)
            if run.returncode != 0:
                refused.append(f'lxdump --strict refuses {name}\n{run.stdout}{run.stderr}')
    return refused


def objdump_refusals(outdir):
    """objdump -p must parse every Win32 file the test built; what it refused."""
    objdump = shutil.which('objdump')
    refused = []
    for name in sorted(os.listdir(outdir)) if objdump else []:
        if name.upper().endswith(('.EXE', '.DLL')):
            run = subprocess.run([objdump, '-p', os.path.join(outdir, name)], capture_output=True, text=True,
                                 errors='replace', timeout=60)
            if run.returncode != 0:
                refused.append(f'objdump -p refuses {name}: {run.stderr.strip()}')
    return refused


def find_program(outdir):
    for name in os.listdir(outdir):
        if name.upper().endswith('.EXE'):
            return os.path.join(outdir, name)
    return None


def program_env(base, assignments):
    env = dict(base)
    for a in assignments:
        name, _, value = a.partition('=')
        env[name] = value
    return env


def run_program(os2run, exe, args, input_lines, profile=None, assignments=(), pm=None):
    """Runs the program; with `pm` (the test's source and expectations) it
    plays its input script and returns its trace and tree dumps as well."""
    stdin = ''.join(line + '\r\n' for line in input_lines)
    records = {}
    with tempfile.TemporaryDirectory() as scratch:
        env = program_env(os.environ, assignments)
        env['OS2RUN_DRIVE_C'] = scratch
        env.pop('OS2RUN_USER_PROFILE', None)
        options = [f'--user-profile={profile}'] if profile else []
        if pm:
            source, exp = pm
            here = os.path.dirname(os.path.abspath(source))
            if exp['pmscript']:
                options.append('--pm-script=' + os.path.join(here, exp['pmscript']))
            for key, option in (('pmtrace', '--pm-trace='), ('pmtree', '--pm-tree='), ('pmpicture', '--pm-picture=')):
                if exp[key]:
                    options.append(option + os.path.join(scratch, key))
            if exp['pmpicture'] and exp['pmpicture'] != 'desktop':
                options.append('--pm-picture-window=' + exp['pmpicture'])
        try:
            run = subprocess.run([os.path.abspath(os2run)] + options + [os.path.abspath(exe)] + shlex.split(args),
                                 input=stdin, capture_output=True, text=True, errors='replace', timeout=60,
                                 cwd=scratch, env=env)
        except subprocess.TimeoutExpired as hung:
            # A program that hangs is a failed test, reported like any other.
            out = hung.stdout or b''
            text = out.decode('latin-1') if isinstance(out, bytes) else out
            return 'timeout', text.splitlines(), records
        for key in ('pmtrace', 'pmtree'):
            path = os.path.join(scratch, key)
            if os.path.exists(path):
                records[key] = open(path, encoding='latin-1').read()
        path = os.path.join(scratch, 'pmpicture')
        if os.path.exists(path):
            records['pmpicture'] = open(path, 'rb').read()
    return run.returncode, run.stdout.splitlines(), records


def read_png(data):
    """Width, height and rows (top first, 3 bytes a pel) of an 8-bit RGB
    PNG as os2run writes it; None for anything else."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        return None
    at, chunks = 8, {}
    while at + 8 <= len(data):
        size, kind = int.from_bytes(data[at:at + 4], 'big'), data[at + 4:at + 8]
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + size])
        at += 12 + size
    head = chunks.get(b'IHDR', [b''])[0]
    if len(head) != 13 or head[8] != 8 or head[9] != 2 or head[12] != 0:
        return None
    width, height = int.from_bytes(head[0:4], 'big'), int.from_bytes(head[4:8], 'big')
    raw = zlib.decompress(b''.join(chunks.get(b'IDAT', [])))
    stride, rows, prev = width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def picture_differences(source, exp, records, level):
    """The picture's pels against the pel lines; keeps the picture."""
    if not exp['pmpicture']:
        return []
    data = records.get('pmpicture')
    if not data:
        return ['no picture was written']
    os.makedirs('pictures', exist_ok=True)
    name = os.path.splitext(os.path.basename(source))[0]
    open(os.path.join('pictures', f'{name}{level}.png'), 'wb').write(data)
    png = read_png(data)
    if not png:
        return ['the picture is not an 8-bit RGB PNG']
    width, height, rows = png
    failures = []
    for line in exp['pel']:
        x, y, want = line.split()
        x, y = int(x), int(y)
        if not (0 <= x < width and 0 <= y < height):
            failures.append(f'pel {x} {y} lies outside the {width} x {height} picture')
            continue
        got = rows[height - 1 - y][x * 3:x * 3 + 3].hex().upper()
        if got != want.upper():
            failures.append(f'pel {x} {y} is {got}, expected {want.upper()}')
    return failures


def record_differences(source, exp, records, update):
    """The trace and tree dumps against their expected files; what differs."""
    failures = []
    here = os.path.dirname(os.path.abspath(source))
    for key in ('pmtrace', 'pmtree'):
        if not exp[key]:
            continue
        path = os.path.join(here, exp[key])
        got = records.get(key, '')
        if update:
            open(path, 'w', encoding='latin-1').write(got)
            continue
        want = open(path, encoding='latin-1').read() if os.path.exists(path) else ''
        if got != want:
            got_lines, want_lines = got.splitlines(), want.splitlines()
            at = next((i for i, (a, b) in enumerate(zip(got_lines, want_lines)) if a != b),
                      min(len(got_lines), len(want_lines)))
            failures.append(f'{exp[key]} differs at line {at + 1}\n'
                            f'  got:  {got_lines[at] if at < len(got_lines) else "(end)"}\n'
                            f'  want: {want_lines[at] if at < len(want_lines) else "(end)"}')
    return failures


def database_state(path):
    """The state of the database tests' cluster (cluster.py), or the reason it cannot be used."""
    if not path:
        return None, 'a program with a database needs --database'
    if not os.path.exists(path):
        return None, f'the database cluster was not started ({path} is missing: run the db/cluster_start test)'
    state = json.load(open(path))
    return (state, None) if state.get('ok') else (None, state.get('reason', 'the database cluster is not running'))


def run_psql(state, args):
    command = [state['psql'], '-X', '-q', '-v', 'ON_ERROR_STOP=1', '-h', state['socket'], '-p', str(state['port']),
               '-U', 'postgres', '-d', state['database']] + args
    return subprocess.run(command, capture_output=True, text=True, errors='replace', timeout=60,
                          stdin=subprocess.DEVNULL)


def prepare_database(state, source, exp):
    """Runs the test's SQL script; what failed, or ''."""
    if not exp['database']:
        return ''
    script = os.path.join(os.path.dirname(os.path.abspath(source)), exp['database'])
    done = run_psql(state, ['-f', script])
    return '' if done.returncode == 0 else f'psql failed on {exp["database"]}: {done.stderr.strip()}'


def database_differences(state, exp):
    """The rows of the test's query against its dbrow lines; what differs."""
    if not exp['dbquery']:
        return []
    done = run_psql(state, ['-A', '-t', '-F', '|', '-c', exp['dbquery']])
    if done.returncode != 0:
        return [f'psql failed on the query: {done.stderr.strip()}']
    rows = done.stdout.splitlines()
    return [] if rows == exp['dbrow'] else [f'database rows differ\n  got:  {rows}\n  want: {exp["dbrow"]}']


def wine_env(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=')
    return env


def prepare_prefix(wine, prefix):
    """Makes the prefix once; parallel runs wait on the lock meanwhile."""
    os.makedirs(os.path.dirname(prefix) or '.', exist_ok=True)
    with open(prefix + '.lock', 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(prefix, 'system.reg')):
            boot = os.path.join(os.path.dirname(wine), 'wineboot')
            subprocess.run([boot if os.path.exists(boot) else 'wineboot', '-i'], env=wine_env(prefix),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=300)


def run_under_wine(wine, prefix, exe, args, input_lines, assignments=()):
    # Standard output goes to a file, not a pipe: Wine's services, started
    # by the first program, inherit its descriptors and would hold a pipe
    # open.  Standard input is a pipe, as under os2run (a file could seek).
    folder = os.path.dirname(exe)
    stdin = ''.join(line + '\r\n' for line in input_lines).encode('latin-1')
    with tempfile.TemporaryDirectory() as scratch, open(os.path.join(folder, 'stdout.txt'), 'w+b') as stdout:
        try:
            rc = subprocess.run([wine, os.path.abspath(exe)] + shlex.split(args),
                                env=program_env(wine_env(prefix), assignments), input=stdin,
                                stdout=stdout, stderr=subprocess.DEVNULL, timeout=60, cwd=scratch).returncode
        except subprocess.TimeoutExpired:
            rc = 'timeout'
        stdout.seek(0)
        return rc, stdout.read().decode('latin-1').splitlines()


def output_fits(lines, expected):
    if len(lines) != len(expected):
        return False
    for line, want in zip(lines, expected):
        if hasattr(want, 'fullmatch'):
            if not want.fullmatch(line):
                return False
        elif line != want:
            return False
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--os2run', help='os2run, which runs the OS/2 builds')
    ap.add_argument('--wine', help='wine: build for Win32 and run the program under it')
    ap.add_argument('--wineprefix', help='the Wine prefix (made by the first run)')
    ap.add_argument('--units', required=True, help='unit directory of the run-time library')
    ap.add_argument('--old-units', help='unit directory of the older build of the run-time library')
    ap.add_argument('--lxdump', help='checks every executable with lxdump --strict --check')
    ap.add_argument('--tvrc', help='the resource compiler, for tests with resources')
    ap.add_argument('--ufdc', help='the form compiler, for tests with forms')
    ap.add_argument('--pm-update', action='store_true', help='write the trace and tree files a run gives')
    ap.add_argument('--database', help='the state file of the database tests\' cluster (tests/db/cluster.py)')
    ap.add_argument('source')
    a = ap.parse_args()
    exp = parse_expectations(a.source)
    if a.wine and exp['os2only']:
        print(f'skipped under Wine: {exp["os2only"]}')
        return SKIPPED
    if exp['units'] == 'old':
        if not exp['os2only']:
            raise SystemExit(f'{a.source}: the older build is OS/2 only: say so with os2only')
        if not a.old_units:
            ap.error('a program of the older build needs --old-units')
        a.units = a.old_units
    elif exp['units']:
        raise SystemExit(f'{a.source}: units is "old" or absent')
    profile = os.path.join(os.path.dirname(os.path.abspath(a.source)), exp['profile']) if exp['profile'] else None
    if not a.wine and not a.os2run:
        ap.error('--os2run or --wine is needed')
    database = None
    if exp['database'] or exp['dbquery']:
        if a.wine:
            ap.error('a program with a database runs under os2run only')
        database, why = database_state(a.database)
        if not database:
            print(f'skipped: {why}')
            return SKIPPED
        exp['env'] = exp['env'] + [f'ODBCSYSINI={database["odbcsysini"]}', f'ODBCINI={database["odbcini"]}']
    if a.wine:
        a.wineprefix = os.path.abspath(a.wineprefix or 'wineprefix')
        prepare_prefix(a.wine, a.wineprefix)
    failures = []
    outputs = {}
    for level in ('-O0', '-O3'):
        with tempfile.TemporaryDirectory() as outdir:
            options = (exp['options'] + ' ' + level).strip()
            if not re.search(r'(^|\s)-T[123]\b', options.upper()):
                options += ' -T2'
            if a.wine:
                options += ' -W32'
            if exp['resources']:
                failed = compile_resources(a.tvrc, a.source, outdir, exp['resources'], bool(a.wine))
                if failed:
                    failures.append(f'{level}: {failed}')
                    continue
            if exp['forms']:
                failed = compile_forms(a.ufdc, a.source, outdir, exp['forms'])
                if failed:
                    failures.append(f'{level}: {failed}')
                    continue
            failed = build_libraries(a, exp, outdir, options)
            if failed:
                failures.append(f'{level}: {failed}')
                continue
            code, diags, stdout = compile_source(a.tvc, a.source, outdir, a.units, options)
            want_ok = exp['compile'] == 'ok'
            if (code == 0) != want_ok:
                failures.append(f'{level}: tvc20 exit code {code}, expected compile {exp["compile"]}\n{stdout}')
            if diags != exp['diag']:
                failures.append(f'{level}: diagnostics differ\n  got:  {diags}\n  want: {exp["diag"]}')
            if code != 0 or not want_ok:
                continue
            exe = find_program(outdir)
            if not exe:
                failures.append(f'{level}: no executable written')
                continue
            if a.lxdump and not a.wine:
                failures += [f'{level}: {r}' for r in lxdump_refusals(a.lxdump, outdir)]
            if a.wine:
                failures += [f'{level}: {r}' for r in objdump_refusals(outdir)]
                rc, lines = run_under_wine(a.wine, a.wineprefix, exe, exp['args'], exp['input'], exp['env'])
            else:
                if database:
                    failed = prepare_database(database, a.source, exp)
                    if failed:
                        failures.append(f'{level}: {failed}')
                        continue
                pm = (a.source, exp) if exp['pmscript'] or exp['pmtrace'] or exp['pmtree'] or exp['pmpicture'] else None
                rc, lines, records = run_program(a.os2run, exe, exp['args'], exp['input'], profile, exp['env'], pm)
                if pm:
                    failures += [f'{level}: {f}' for f in record_differences(a.source, exp, records, a.pm_update)]
                    failures += [f'{level}: {f}' for f in picture_differences(a.source, exp, records, level)]
                if database:
                    failures += [f'{level}: {f}' for f in database_differences(database, exp)]
            outputs[level] = (rc, [l for i, l in enumerate(lines) if i not in exp['patterns']])
            if not output_fits(lines, exp['output']):
                want = [w.pattern if hasattr(w, 'pattern') else w for w in exp['output']]
                failures.append(f'{level}: output differs\n  got:  {lines}\n  want: {want}')
            if rc != exp['exit']:
                failures.append(f'{level}: exit code {rc}, expected {exp["exit"]}')
    if len(outputs) == 2 and outputs['-O0'] != outputs['-O3']:
        failures.append('-O0 and -O3 runs disagree')
    if failures:
        print('\n'.join(failures))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
