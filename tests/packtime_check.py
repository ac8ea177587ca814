#!/usr/bin/env python3
"""PackTime of DosStyleUnit against the DOS date and time that Python's
zipfile writes into a local file header for the same moment.

A small program reads "year month day hours minutes seconds" lines from
standard input and prints PackTime's value for each; it is built at -O0
and -O3 and run under os2run, and every line must equal the date word
and time word zipfile stored (header offsets 10 and 12)."""
import argparse
import io
import random
import struct
import subprocess
import sys
import tempfile
import zipfile

PROGRAM = r"""
PROGRAM PackCheck;
USES DosStyleUnit;
VAR
  Y, Mo, D, H, Mi, S: LongInt;
  T: DateTime;
  P: LongInt;
BEGIN
  ReadLn(Y, Mo, D, H, Mi, S);
  while Y <> 0 do begin
    T.Year := Y; T.Month := Mo; T.Day := D;
    T.Hour := H; T.Min := Mi; T.Sec := S; T.Sec100 := 99;
    PackTime(T, P);
    WriteLn(LongWord(P) shr 16, ' ', LongWord(P) and 65535);
    ReadLn(Y, Mo, D, H, Mi, S);
  end;
END.
"""


def zip_words(moment):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w') as z:
        z.writestr(zipfile.ZipInfo('x', date_time=moment), b'')
    time_word, date_word = struct.unpack_from('<HH', buf.getvalue(), 10)
    return date_word, time_word


def moments():
    rng = random.Random(19)
    fixed = [(1999, 12, 31, 23, 59, 58), (1980, 1, 1, 0, 0, 0), (2107, 12, 31, 23, 59, 59),
             (2000, 2, 29, 12, 30, 1), (2024, 6, 15, 7, 5, 33)]
    drawn = [(rng.randint(1980, 2107), rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
              rng.randint(0, 59), rng.randint(0, 59)) for _ in range(200)]
    return fixed + drawn


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--units', required=True)
    a = ap.parse_args()
    cases = moments()
    want = ['%d %d' % zip_words(m) for m in cases]
    if want[0] != '%d %d' % (0x279F, 0xBF7D):
        print('zipfile gives', want[0], 'for 31 December 1999, 23:59:58')
        return 1
    stdin = ''.join(' '.join(map(str, m)) + '\r\n' for m in cases) + '0 0 0 0 0 0\r\n'
    failures = 0
    for level in ('-O0', '-O3'):
        with tempfile.TemporaryDirectory() as out:
            src = out + '/PACKCHK.PAS'
            open(src, 'w').write(PROGRAM)
            c = subprocess.run([a.tvc, src, out + '/', a.units + '/', '-T2', level], capture_output=True, text=True)
            if c.returncode != 0:
                print(level, 'compile failed\n' + c.stdout)
                return 1
            r = subprocess.run([a.os2run, out + '/PACKCHK.EXE'], input=stdin, capture_output=True, text=True,
                               timeout=60)
            got = r.stdout.splitlines()
            for m, g, w in zip(cases, got, want):
                if g != w:
                    print(level, m, 'PackTime', g, 'zipfile', w)
                    failures += 1
            if len(got) != len(want) or r.returncode != 0:
                print(level, 'exit', r.returncode, 'lines', len(got), 'of', len(want))
                failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
