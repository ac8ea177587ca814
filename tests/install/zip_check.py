#!/usr/bin/env python3
"""Archive extraction of the installer's ZipUnit against unzip and 7zz.

unzipper.pas (beside this script) is built at -O0 and -O3 and run under
os2run with a scratch folder as drive C:; each build must pass:

- debian: trees made by Debian's zip (stored, with and without directory
  entries, written to a pipe so entries carry data descriptors) extract
  to the same files, bytes and modification times as unzip's; a deflated
  archive stops at its first deflated entry with the method text;
- methods: fixtures of zipenc.py (shrink without, with one and with many
  partial clears and with a full table, reduce with factors 1 to 4 and
  empty, small and full follower sets, implode with flags 0, 2, 4 and 6)
  extract to their data; `7zz t` passes every shrunk and imploded one,
  unzip those it decodes (it refuses a full code table and differs from
  the method after a second partial clear, which 7zz follows), and
  neither decodes reduce, whose fixtures a reference decoder written
  from the method's definition checks;
- edges: progress reports, the project list, archives with only a
  central directory or none, empty entries, the 255-character name;
- fatal: a table of crafted archives, each giving its fatal text;
- fuzz: mutated archives end in "ok" or a listed text (never another
  exception) and leave nothing outside their target folder and no
  temporary file.

--long runs 10,000 mutants instead of a few hundred; --bench prints the
extraction speed of each method instead of testing."""
import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zipenc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, 'unzipper.pas')

TEXTS = [
    'Error opening:', 'Read Error', 'Missing or invalid local file header in ',
    'Filename of compressed file exceeds 255 characters!', 'Extra field of compressed file exceeds 255 characters!',
    'Could not open output file ', 'Write Error', 'Not enough memory available to unshrink!',
    'Not enough memory available to unreduce!', 'Not enough memory available to unimplode!',
    'Unknown compression method used on ', 'File ', 'Encountered code 256 not followed by 1 or 2!',
    'Invalid code encountered!', 'Stack Overflow !', 'Ambiguous Shannon-Fano decode tree encountered!',
    'Bad Shannon-Fano code encountered in file!', 'Unsafe file name in archive: ',
    'Path of compressed file too long: ', 'Damaged compressed data in ', 'Invalid data descriptor for ',
    'Not enough memory available to unzip!',
]
FUZZ_OK = re.compile(r'^(ok \d+|fatal (' + '|'.join(re.escape(t) for t in TEXTS) + r').*)$')


class Failures(list):
    def check(self, cond, what):
        if not cond:
            self.append(what)
        return cond


def build(tvc, units, level, outdir):
    run = subprocess.run([tvc, DRIVER, outdir + '/', units + '/', '-T2', level], capture_output=True, text=True)
    exe = os.path.join(outdir, 'UNZIPPER.EXE')
    if run.returncode != 0 or not os.path.exists(exe):
        raise SystemExit(f'unzipper.pas does not build at {level}:\n{run.stdout}')
    return exe


def extract(a, drive, jobs, *options, timeout=120):
    """Runs the driver on (archive, target) pairs of OS/2 paths; its lines."""
    with open(os.path.join(drive, 'JOBS.TXT'), 'w', newline='') as f:
        for archive, target in jobs:
            f.write(f'{archive}|{target}\r\n')
    env = dict(os.environ, OS2RUN_DRIVE_C=drive, TZ='UTC')
    try:
        run = subprocess.run([a.os2run, a.exe, 'C:\\JOBS.TXT', *options], capture_output=True, text=True,
                             errors='replace', cwd=drive, env=env, timeout=timeout)
    except subprocess.TimeoutExpired:
        return ['timeout']
    lines = run.stdout.splitlines()
    if run.returncode != 0:
        lines.append(f'exit code {run.returncode}')
    return lines


def tree(root):
    """Relative paths of the files (with bytes and mtime) and directories."""
    files, dirs = {}, set()
    for base, subdirs, names in os.walk(root):
        rel = os.path.relpath(base, root)
        for d in subdirs:
            dirs.add(os.path.normpath(os.path.join(rel, d)))
        for n in names:
            p = os.path.join(base, n)
            files[os.path.normpath(os.path.join(rel, n))] = (open(p, 'rb').read(), int(os.stat(p).st_mtime))
    return files, dirs


# ---- archives of Debian's zip --------------------------------------------------------

def make_source_tree(root):
    rng = random.Random(3)
    os.makedirs(os.path.join(root, 'sub', 'deeper'))
    os.makedirs(os.path.join(root, 'emptydir'))
    files = {
        'empty.txt': b'',
        'one.txt': b'x',
        'Mixed Case Name.Txt': b'mixed\r\n',
        'sub/b8191.bin': bytes(rng.randrange(256) for _ in range(8191)),
        'sub/b8192.bin': bytes(rng.randrange(256) for _ in range(8192)),
        'sub/deeper/b8193.bin': bytes(rng.randrange(256) for _ in range(8193)),
        'sub/deeper/text.txt': b'Line of text\r\n' * 3000,
        'sub/project.tvr': b'VISUAL\r\nMAIN.PAS\r\n',
    }
    stamp = 946684800  # 2000-01-01 00:00:00
    for i, (name, data) in enumerate(sorted(files.items())):
        path = os.path.join(root, name)
        open(path, 'wb').write(data)
        os.utime(path, (stamp + i * 86402, stamp + i * 86402))
    return files


def check_debian(a, drive, fails):
    src = os.path.join(drive, 'src')
    make_source_tree(src)
    env = dict(os.environ, TZ='UTC')
    zips = {
        'STDIRS.ZIP': ['zip', '-q', '-X', '-0', '-r'],
        'STFILES.ZIP': ['zip', '-q', '-X', '-0', '-r', '-D'],
    }
    for name, cmd in zips.items():
        subprocess.run(cmd + [os.path.join(drive, name), '.'], cwd=src, check=True, env=env)
    with open(os.path.join(drive, 'STPIPE.ZIP'), 'wb') as out:
        zipper = subprocess.Popen(['zip', '-q', '-X', '-0', '-r', '-', '.'], cwd=src, stdout=subprocess.PIPE, env=env)
        out.write(zipper.stdout.read())
        zipper.wait()
    subprocess.run(['zip', '-q', '-X', '-r', os.path.join(drive, 'DEFL.ZIP'), '.'], cwd=src, check=True, env=env)
    archives = ['STDIRS.ZIP', 'STFILES.ZIP', 'STPIPE.ZIP']
    lines = extract(a, drive, [(f'C:\\{n}', f'C:\\OUT{i}\\') for i, n in enumerate(archives)] +
                    [('C:\\DEFL.ZIP', 'C:\\OUTD\\')])
    for i, name in enumerate(archives):
        ref = os.path.join(drive, f'ref{i}')
        subprocess.run(['unzip', '-q', os.path.join(drive, name), '-d', ref], check=True, env=env)
        want, got = tree(ref), tree(os.path.join(drive, f'OUT{i}'))
        fails.check(i < len(lines) and lines[i].startswith('ok'), f'{name}: {lines[i:i + 1]}')
        fails.check(want[0] == got[0], f'{name}: files differ from unzip\'s: '
                    f'{sorted(set(want[0]) ^ set(got[0])) or [k for k in want[0] if want[0][k] != got[0].get(k)]}')
        fails.check(want[1] == got[1], f'{name}: directories differ: {sorted(want[1] ^ got[1])}')
    listing = subprocess.run(['unzip', '-Z', '-v', os.path.join(drive, 'DEFL.ZIP')], capture_output=True,
                             text=True).stdout
    first = None
    for block in listing.split('Central directory entry #')[1:]:
        if 'compression method:                             deflated' in block:
            first = block.split('\n\n', 1)[1].split('\n', 1)[0].strip()
            break
    fails.check(first is not None, 'DEFL.ZIP: zip deflated nothing')
    fails.check(lines[3:4] == [f'fatal Unknown compression method used on {first}'], f'DEFL.ZIP: {lines[3:4]}')


# ---- fixtures of the encoder ----------------------------------------------------------

def datasets():
    rng = random.Random(11)
    text = open(os.path.join(HERE, '..', '..', 'install', 'ZipUnit.pas'), 'rb').read()
    words = [bytes(rng.choice(b'abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 9))) for _ in range(3000)]
    return {
        'text': text,
        'random': bytes(rng.randrange(256) for _ in range(12000)),
        'runs': b'A' * 700 + b'\x90' * 70 + b'xyz' * 300 + bytes(range(256)) * 4 + b'\x90\x00' * 40,
        'tiny': b'ab',
        'one': b'x',
        'empty': b'',
        'words': b' '.join(rng.choice(words) for _ in range(25000)),
    }


_FIXTURES = []


def method_fixtures():
    if not _FIXTURES:
        _FIXTURES.extend(make_method_fixtures())
    return _FIXTURES


def make_method_fixtures():
    """(archive name, [(entry name, data, method, flags, encoder options)], checked by)."""
    data = datasets()
    compat, sevenzip, reduced = [], [], []
    for key in ('text', 'random', 'runs', 'tiny', 'one', 'empty'):
        d = data[key]
        # unzip refuses a full code table, which random data fills.
        (sevenzip if key == 'random' else compat).append((f'{key}.shr', d, 1, 0, {'clear_when_full': False}))
        for flags in (0, 2, 4, 6):
            compat.append((f'{key}.im{flags}', d, 6, flags, {}))
        for factor in (1, 2, 3, 4):
            reduced.append((f'{key}.re{factor}', d, factor + 1, 0, {}))
        reduced.append((f'{key}.re0', d, 2, 0, {'followers': 0}))
        reduced.append((f'{key}.re3', d, 5, 0, {'followers': 3}))
    compat.append(('text.clr1', data['text'][:6000], 1, 0, {'clear_every': 600, 'clear_when_full': False,
                                                            'max_clears': 1}))
    sevenzip.append(('text.clr50', data['text'], 1, 0, {'clear_every': 50, 'clear_when_full': False}))
    sevenzip.append(('words.full', data['words'], 1, 0, {'clear_when_full': False}))
    sevenzip.append(('words.clrfull', data['words'], 1, 0, {}))
    return [('COMPAT.ZIP', compat, 'both'), ('SEVENZIP.ZIP', sevenzip, '7zz'), ('REDUCE.ZIP', reduced, 'reference')]


def write_archive(path, entries):
    arc = zipenc.Archive()
    for name, d, method, flags, options in entries:
        arc.add(name, d, method, flags, options)
    open(path, 'wb').write(arc.bytes())


def check_methods(a, drive, fails, tools_checked):
    fixtures = method_fixtures()
    for name, entries, checker in fixtures:
        path = os.path.join(drive, name)
        write_archive(path, entries)
        if tools_checked:
            continue
        if checker in ('both', '7zz'):
            run = subprocess.run(['7zz', 't', path], capture_output=True, text=True)
            fails.check(run.returncode == 0, f'{name}: 7zz t fails\n{run.stdout[-400:]}')
        for entry, d, method, flags, options in entries:
            if checker == 'both':
                got = subprocess.run(['unzip', '-p', path, entry], capture_output=True).stdout
                fails.check(got == d, f'{name} {entry}: unzip -p differs')
            elif checker == 'reference':
                packed = zipenc.compress(method, d, flags, **options)
                fails.check(zipenc.unreduce(packed, method - 1, len(d)) == d, f'{entry}: reference decoder differs')
    lines = extract(a, drive, [(f'C:\\{n}', f'C:\\M{i}\\') for i, (n, _, _) in enumerate(fixtures)])
    for i, (name, entries, _) in enumerate(fixtures):
        fails.check(lines[i:i + 1] and lines[i].startswith('ok'), f'{name}: {lines[i:i + 1]}')
        for entry, d, *_ in entries:
            p = os.path.join(drive, f'M{i}', entry)
            fails.check(os.path.exists(p) and open(p, 'rb').read() == d, f'{name} {entry}: extracted bytes differ')


# ---- edge cases with the progress reports --------------------------------------------

def check_edges(a, drive, fails):
    arc = zipenc.Archive()
    arc.add('hundred.bin', bytes(range(100)))
    arc.add('four.bin', b'abcd')
    arc.add('zero.bin', b'')
    arc.add('samples/demo/demo.tvr', b'VISUAL\r\nDEMO.PAS\r\n')
    arc.add('samples/other.TVRX', b'x')
    arc.add('samples/demo.tvr.bak', b'x')
    arc.add('nosig.bin', b'descriptor without signature', descriptor='nosig')
    arc.add('sig.bin', b'descriptor with signature', 1, descriptor='sig')
    open(os.path.join(drive, 'BIN.ZIP'), 'wb').write(arc.bytes())
    cd_first = zipenc.Archive().add('a.txt', b'x').bytes()
    open(os.path.join(drive, 'CDONLY.ZIP'), 'wb').write(cd_first[cd_first.index(b'PK\x01\x02'):])
    nocd = zipenc.Archive().add('a.txt', b'first').add('b.txt', b'second')
    open(os.path.join(drive, 'NOCD.ZIP'), 'wb').write(nocd.bytes(central=False))
    long_ok = zipenc.Archive().add('n' * 255, b'255')
    open(os.path.join(drive, 'LONG.ZIP'), 'wb').write(long_ok.bytes())
    lines = extract(a, drive, [('c:\\bin', 'C:\\EDGE\\'), ('C:\\CDONLY.ZIP', 'C:\\CD\\'),
                               ('C:\\NOCD.ZIP', 'C:\\NOCD\\'), ('C:\\LONG.ZIP', '')], '-v')
    progress = [l for l in lines if l.startswith('status')]
    hundred = [l for l in progress if 'hundred.bin ' in l]
    four = [l for l in progress if 'four.bin ' in l]
    fails.check(hundred == [f'status Extracting [hundred.bin {p:3d}%]' for p in range(0, 100, 10)],
                f'100-byte progress: {hundred}')
    fails.check(four == [f'status Extracting [four.bin {p:3d}%]' for p in (0, 25, 50, 75)], f'4-byte progress: {four}')
    results = [l for l in lines if l.startswith(('ok', 'fatal'))]
    fails.check(results[:3] == ['ok 6', 'ok 0', 'fatal Missing or invalid local file header in C:\\NOCD.ZIP'],
                f'edge results: {results}')
    fails.check(results[3:] == ['ok 1'], f'255-character name: {results[3:]}')
    projects = [l for l in lines if l.startswith('project')]
    fails.check(projects == ['project C:\\EDGE\\SAMPLES\\DEMO\\DEMO.TVR'], f'project list: {projects}')
    for name, data in (('zero.bin', b''), ('nosig.bin', b'descriptor without signature'),
                       ('sig.bin', b'descriptor with signature')):
        p = os.path.join(drive, 'EDGE', name)
        fails.check(os.path.exists(p) and open(p, 'rb').read() == data, f'{name} not extracted')
    for name in ('a.txt', 'b.txt'):
        fails.check(os.path.exists(os.path.join(drive, 'NOCD', name)), f'NOCD.ZIP: {name} missing')
    fails.check(os.path.exists(os.path.join(drive, 'n' * 255)), '255-character name not extracted')
    # A cancellation asked for during the first entry stops before the next.
    os.makedirs(os.path.join(drive, 'CANCEL'))
    three = zipenc.Archive().add('1.txt', b'one' * 100).add('2.txt', b'two').add('3.txt', b'three')
    open(os.path.join(drive, 'THREE.ZIP'), 'wb').write(three.bytes())
    lines = extract(a, drive, [('C:\\THREE.ZIP', 'C:\\CANCEL\\')], '-c')
    fails.check(lines == ['cancelled'], f'cancellation: {lines}')
    fails.check(sorted(os.listdir(os.path.join(drive, 'CANCEL'))) == ['1.txt'],
                f'cancellation left {sorted(os.listdir(os.path.join(drive, "CANCEL")))}')


# ---- crafted archives and their fatal texts ------------------------------------------

def shrink_codes(codes, width=9):
    bits = zipenc.BitWriter()
    for code in codes:
        if isinstance(code, tuple):
            code, width = code
        bits.write(code, width)
    return bits.getvalue()


def implode_raw(trees, stream_bits):
    out = b''.join(zipenc.tree_description(t) for t in trees)
    bits = zipenc.BitWriter()
    for value, count in stream_bits:
        bits.write(value, count)
    return out + bits.getvalue()


def reduce_raw(sets, stream_bits):
    bits = zipenc.BitWriter()
    for j in range(255, -1, -1):
        members = sets.get(j, [])
        bits.write(len(members), 6)
        for b in members:
            bits.write(b, 8)
    for value, count in stream_bits:
        bits.write(value, count)
    return bits.getvalue()


def crafted():
    """(label, archive bytes or None, archive path, target, wanted line, setup)."""
    cases = []

    def case(label, arc, want, target=None, setup=None, path=None):
        cases.append((label, arc, path, target, want, setup))

    ok = zipenc.Archive().add('a.txt', b'data').bytes()
    case('missing', None, 'fatal Error opening:C:\\NOPE.ZIP', path='C:\\nope.zip')
    case('no dot', None, 'fatal Error opening:C:\\NOPE\\BIN.ZIP', path='C:\\nope\\bin')
    case('bad signature', b'PK\x05\x06' + b'\x00' * 18, 'fatal Missing or invalid local file header in C:\\A{}.ZIP')
    case('truncated header', ok[:20], 'fatal Filename of compressed file exceeds 255 characters!')
    case('name 256', zipenc.Archive().add('n' * 256, b'x').bytes(),
         'fatal Filename of compressed file exceeds 255 characters!', target='')
    case('extra 256', zipenc.Archive().add('a', b'x', extra=b'e' * 256).bytes(),
         'fatal Extra field of compressed file exceeds 255 characters!')
    case('file over directory', zipenc.Archive().add('d/', b'').add('d', b'x').bytes(),
         'fatal Could not open output file C:\\T{}\\d !')
    case('write error', zipenc.Archive().add('w.bin', b'w' * 10).bytes(), 'fatal Write Error',
         setup=lambda d: os.symlink('/dev/full', os.path.join(d, '~UNZIP~.TMP')))
    big = b'memory' * 40
    for method, text in ((1, 'unshrink'), (3, 'unreduce'), (6, 'unimplode')):
        case(f'memory {text}', zipenc.Archive().add('m.bin', big, method).bytes(),
             f'fatal Not enough memory available to {text}!')
    case('method 7', zipenc.Archive().add_raw('m7.bin', b'x', b'x', 7).bytes(),
         'fatal Unknown compression method used on m7.bin')
    case('method 8', zipenc.Archive().add_raw('m8.bin', b'x', b'x', 8).bytes(),
         'fatal Unknown compression method used on m8.bin')
    case('crc', zipenc.Archive().add('c.txt', b'data', crc=0x12345678).bytes(),
         'fatal File C:\\T{}\\c.txt fails CRC check!')
    case('control', zipenc.Archive().add_raw('s.bin', b'A', shrink_codes([65, 256, 3]), 1).bytes(),
         'fatal Encountered code 256 not followed by 1 or 2!')
    grow = [65] + [256, 1] + [(256, 10), (1, 10), (256, 11), (1, 11), (256, 12), (1, 12), (256, 13), (1, 13)]
    case('code length', zipenc.Archive().add_raw('s.bin', b'A' * 9, shrink_codes(grow), 1).bytes(),
         'fatal Invalid code encountered!')
    # 257 = AB, 258 = BA; the clear frees both while 257 is the previous
    # code, so the next code added, 257, continues itself.
    loop = [65, 66, 257, 256, 2, 65, 257]
    case('stack', zipenc.Archive().add_raw('s.bin', b'x' * 100000, shrink_codes(loop), 1).bytes(),
         'fatal Stack Overflow !')
    case('free chain', zipenc.Archive().add_raw('s.bin', b'x' * 100, shrink_codes([65, 66, 67, 258, 256, 2, 68, 257]), 1).bytes(),
         'fatal Damaged compressed data in s.bin')
    all1 = [1] * 64
    case('ambiguous', zipenc.Archive().add_raw('i.bin', b'x' * 10, implode_raw([all1, all1], [(0, 8)]), 6).bytes(),
         'fatal Ambiguous Shannon-Fano decode tree encountered!')
    # A description of 48 lengths for 64 symbols.
    case('short tree', zipenc.Archive().add_raw('i.bin', b'x' * 10, b'\x02\xf5\xf5\xf5\x00\x00', 6).bytes(),
         'fatal Ambiguous Shannon-Fano decode tree encountered!')
    # An incomplete code needs more inner nodes than a tree has (one less
    # than its symbols), so it is refused as ambiguous: a code that leads
    # nowhere cannot come from a tree that was built.
    all16 = [16] * 64
    case('incomplete', zipenc.Archive().add_raw('i.bin', b'x' * 10,
                                              implode_raw([all16, all16], [(0, 1), (0, 6), (1, 1)]), 6).bytes(),
         'fatal Ambiguous Shannon-Fano decode tree encountered!')
    complete = [6] * 64
    case('implode ends early', zipenc.Archive().add_raw('i.bin', b'x' * 10,
                                                      implode_raw([complete, complete], [(1, 1), (65, 8)]), 6).bytes(),
         'fatal Damaged compressed data in i.bin')
    case('followers 40', zipenc.Archive().add_raw('r.bin', b'x', reduce_raw({255: list(range(40))}, []), 2).bytes(),
         'fatal Damaged compressed data in r.bin')
    case('follower index', zipenc.Archive().add_raw('r.bin', b'x', reduce_raw({0: [1, 2, 3]}, [(0, 1), (3, 2)]),
                                                  2).bytes(),
         'fatal Damaged compressed data in r.bin')
    case('stored short', zipenc.Archive().add_raw('s.txt', b'abcd', b'abcd', 0, usize=3).bytes(),
         'fatal Damaged compressed data in s.txt')
    case('stored beyond the end', zipenc.Archive().add_raw('s.txt', b'abcd', b'abcd', 0, csize=900).bytes(central=False),
         'fatal Damaged compressed data in s.txt')
    for label, name in (('parent', '../evil.txt'), ('deep parent', 'a/b/../../../evil.txt'),
                        ('backslash parent', 'a\\..\\..\\evil.txt'), ('dotted parent', 'a/.. /evil.txt'),
                        ('slash root', '/evil.txt'), ('backslash root', '\\evil.txt'), ('drive', 'C:evil.txt'),
                        ('control character', 'a\x01b')):
        shown = ''.join('?' if c < ' ' else c for c in name)
        case(label, zipenc.Archive().add(name, b'evil').bytes(), f'fatal Unsafe file name in archive: {shown}')
    case('path too long', zipenc.Archive().add('p' * 250, b'x').bytes(),
         'fatal ' + ('Path of compressed file too long: ' + 'p' * 250)[:255])
    arc = zipenc.Archive().add('d.bin', b'descriptor', descriptor='sig')
    raw = bytearray(arc.bytes())
    at = raw.index(b'PK\x07\x08') + 4
    raw[at:at + 4] = b'\x00\x00\x00\x00'
    case('descriptor differs', bytes(raw), 'fatal Invalid data descriptor for d.bin')
    case('descriptor without directory', arc.bytes(central=False), 'fatal Invalid data descriptor for d.bin')
    return cases


def check_crafted(a, drive, fails):
    cases = crafted()
    jobs, memory_jobs = [], []
    for i, (label, arc, path, target, want, setup) in enumerate(cases):
        archive = path or f'C:\\A{i}.ZIP'
        if arc is not None:
            open(os.path.join(drive, f'A{i}.ZIP'), 'wb').write(arc)
        tdir = os.path.join(drive, f'T{i}')
        os.makedirs(tdir)
        if setup:
            setup(tdir)
        job = (archive, f'C:\\T{i}\\' if target is None else target)
        (memory_jobs if label.startswith('memory') else jobs).append((i, job))
    lines = extract(a, drive, [j for _, j in jobs])
    lines += extract(a, drive, [j for _, j in memory_jobs], '-m28000')
    for (i, _), line in zip(jobs + memory_jobs, lines + [''] * len(cases)):
        label, want = cases[i][0], cases[i][4].replace('{}', str(i))
        fails.check(line == want, f'crafted "{label}": got {line!r}, want {want!r}')
    leftovers = [os.path.join(b, n) for b, _, ns in os.walk(drive) for n in ns if n.upper() == '~UNZIP~.TMP']
    fails.check(not leftovers, f'temporary files left: {leftovers}')
    # Every crafted archive fails in its only file (or before it): no
    # target holds a file, partial or whole.
    written = [os.path.relpath(os.path.join(b, n), drive) for i in range(len(cases))
               for b, _, ns in os.walk(os.path.join(drive, f'T{i}')) for n in ns]
    fails.check(not written, f'failed entries left files: {written}')
    fails.check(not os.path.exists(os.path.join(drive, 'evil.txt')), 'a name escaped the target')


# ---- mutated archives -------------------------------------------------------------------

def mutate(data, rng):
    b = bytearray(data)
    kind = rng.randrange(6)
    if kind == 0:
        for _ in range(rng.randint(1, 8)):
            b[rng.randrange(len(b))] = rng.randrange(256)
    elif kind == 1:
        for _ in range(rng.randint(1, 16)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
    elif kind == 2:
        del b[rng.randrange(len(b)):]
    elif kind == 3:
        i = rng.randrange(len(b))
        b[i:i] = b[rng.randrange(len(b)):][:rng.randint(1, 64)]
    elif kind == 4:
        # A header field: sizes, lengths, method, flags.
        offsets = [m.start() for m in re.finditer(b'PK\x03\x04', bytes(b))] or [0]
        at = rng.choice(offsets) + rng.choice((6, 8, 14, 18, 22, 26, 28))
        if at + 4 <= len(b):
            b[at:at + 4] = struct.pack('<I', rng.choice((0, 1, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF,
                                                          rng.randrange(1 << 32))))
    else:
        offsets = [m.start() for m in re.finditer(b'PK\x03\x04', bytes(b))] or [0]
        at = rng.choice(offsets) + 30
        for _ in range(rng.randint(1, 3)):
            if at < len(b):
                b[min(len(b) - 1, at + rng.randrange(8))] = rng.choice(b'/\\.:\x00 ')
    return bytes(b)


def fuzz_seeds():
    data = datasets()
    seeds = []
    for method, flags in ((0, 0), (1, 0), (2, 0), (5, 0), (6, 0), (6, 2), (6, 4), (6, 6)):
        arc = zipenc.Archive()
        arc.add('dir/a.bin', data['runs'][:900], method, flags)
        arc.add('b.tvr', data['text'][:1500], method, flags)
        seeds.append(arc.bytes())
    seeds.append(zipenc.Archive().add('d.bin', data['text'][:700], descriptor='sig').bytes())
    return seeds


def check_fuzz(a, drive, fails, count, seed):
    rng = random.Random(seed)
    seeds = fuzz_seeds()
    batch = 250
    done = 0
    while done < count:
        n = min(batch, count - done)
        root = os.path.join(drive, f'F{done}')
        os.makedirs(os.path.join(root, 'T'))
        jobs = []
        for k in range(n):
            name = f'M{k}.ZIP'
            open(os.path.join(root, name), 'wb').write(mutate(rng.choice(seeds), rng))
            jobs.append((f'C:\\F{done}\\{name}', f'C:\\F{done}\\T\\{k}\\'))
        lines = extract(a, drive, jobs)
        bad = [l for l in lines if not FUZZ_OK.match(l)]
        fails.check(len(lines) == n and not bad, f'fuzz batch at {done} (seed {seed}): {len(lines)} lines, {bad[:5]}')
        for base, _, names in os.walk(root):
            rel = os.path.relpath(base, root)
            for nm in names:
                inside = rel == '.' and nm.endswith('.ZIP') or rel.split(os.sep)[0] == 'T'
                fails.check(inside, f'fuzz wrote outside its targets: {os.path.join(rel, nm)}')
                fails.check(nm.upper() != '~UNZIP~.TMP', f'fuzz left a temporary file: {os.path.join(rel, nm)}')
        outside = [n for n in os.listdir(drive) if n not in ('JOBS.TXT',) and not n.startswith('F')]
        fails.check(not outside, f'fuzz wrote into the drive root: {outside}')
        shutil.rmtree(root)
        done += n


# ---- benchmark ------------------------------------------------------------------------

def bench(a, drive):
    data = datasets()['words'] * 3
    rows = [('stored', 0, 0), ('shrink', 1, 0), ('reduce f4', 5, 0), ('implode 8K 3 trees', 6, 6),
            ('implode 4K 2 trees', 6, 0)]
    base = extract(a, drive, [])
    start = time.perf_counter()
    extract(a, drive, [])
    idle = time.perf_counter() - start
    for label, method, flags in rows:
        path = os.path.join(drive, 'B.ZIP')
        arc = zipenc.Archive()
        for k in range(4):
            arc.add(f'f{k}', data, method, flags)
        open(path, 'wb').write(arc.bytes())
        start = time.perf_counter()
        lines = extract(a, drive, [('C:\\B.ZIP', 'C:\\BO\\')])
        took = time.perf_counter() - start - idle
        print(f'extraction {label:20s} {4 * len(data) / took / 1e6:7.2f} MB/s  ({lines[0] if lines else base})')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--units', required=True, help='unit folders: the run-time library\'s;the installer\'s')
    ap.add_argument('--long', action='store_true', help='10,000 mutated archives')
    ap.add_argument('--bench', action='store_true')
    ap.add_argument('--seed', type=int, default=1)
    a = ap.parse_args()
    a.os2run = os.path.abspath(a.os2run)
    fails = Failures()
    levels = ['-O3'] if a.bench else ['-O0', '-O3']
    for level in levels:
        with tempfile.TemporaryDirectory() as outdir:
            a.exe = build(a.tvc, a.units, level, outdir)
            if a.bench:
                with tempfile.TemporaryDirectory() as drive:
                    bench(a, drive)
                continue
            for step, needs in ((check_debian, ()), (check_methods, (level != '-O0',)), (check_edges, ()),
                                (check_crafted, ())):
                with tempfile.TemporaryDirectory() as drive:
                    before = len(fails)
                    step(a, drive, fails, *needs)
                    for f in fails[before:]:
                        fails[fails.index(f)] = f'{level} {step.__name__}: {f}'
            with tempfile.TemporaryDirectory() as drive:
                before = len(fails)
                check_fuzz(a, drive, fails, 10000 if a.long else 300, a.seed + (level == '-O3'))
                for f in fails[before:]:
                    fails[fails.index(f)] = f'{level} fuzz: {f}'
    if a.bench:
        return 0
    if fails:
        print('\n'.join(fails[:60]))
        print(f'{len(fails)} failed checks')
        return 1
    print('archive extraction matches unzip and 7zz; crafted and mutated archives end in their texts')
    return 0


if __name__ == '__main__':
    sys.exit(main())
