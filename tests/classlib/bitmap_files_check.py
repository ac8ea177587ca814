#!/usr/bin/env python3
"""Bitmap, icon and pointer files through TBitmap, TIcon and TPointer.

The script writes OS/2 bitmap files (1, 4, 8 and 24 bits, a hot spot, an
array header, a long information header, an icon, a pointer) and a table
of truncated and damaged files into a scratch folder, and a program built
at -O0 and -O3 loads each with LoadFromFile and saves it again with
SaveToFile under os2run.  Then:
- a file in the stored form (12-byte header, full colour table, bits right
  behind it) comes back byte for byte;
- a file in another form comes back as the stored form of the same
  picture;
- netpbm's bmptopnm decodes every saved bitmap to the source's pixels;
- every damaged file raises the invalid-image exception of its class and
  leaves nothing saved."""
import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile

PROGRAM = r"""
program BitmapFiles;
uses SysUtils, Classes, ApiUnit1, Forms, Graphics;

procedure Say(const S: String);
var
  T: String;
  Written: LongWord;
begin
  T := S + #13#10;
  DosWrite(1, @T[1], Length(T), Written);
end;

function Num(N: LongInt): String;
var
  S: String;
begin
  Str(N, S);
  Num := S;
end;

{ Each line of CASES.TXT: the class letter (B, I, P), the file, the file
  to save to. }
procedure RunCase(const Line: String);
var
  Kind: Char;
  Rest, Source, Target: String;
  P: LongInt;
  G: TBitmap;
begin
  Kind := Line[1];
  Rest := Copy(Line, 3, 255);
  P := Pos(' ', Rest);
  Source := Copy(Rest, 1, P - 1);
  Target := Copy(Rest, P + 1, 255);
  if Kind = 'I' then G := TIcon.Create(nil)
  else if Kind = 'P' then G := TPointer.Create(nil)
  else G := TBitmap.Create(nil);
  try
    G.LoadFromFile(Source);
    G.SaveToFile(Target);
    Say(Source + ': ' + Num(G.Width) + 'x' + Num(G.Height) + ' empty ' + Num(Ord(G.Empty)));
  except
    on E: Exception do Say(Source + ': ' + E.ClassName + ' "' + E.GetMessage + '" empty ' + Num(Ord(G.Empty)));
  end;
  G.Free;
end;

var
  F: Text;
  Line: String;
  B: TBitmap;
  S: TFileStream;
begin
  Assign(F, 'CASES.TXT');
  Reset(F);
  while not Eof(F) do begin
    ReadLn(F, Line);
    if Line <> '' then RunCase(Line);
  end;
  Close(F);
  { An empty bitmap saves nothing; a stream at its end loads nothing. }
  B := TBitmap.Create(nil);
  B.SaveToFile('EMPTY.OUT');
  S := TFileStream.Create('BM4.BMP', $20);
  S.SetPosition(S.GetSize);
  try
    B.LoadFromStream(S);
    Say('stream at its end: loaded');
  except
    on E: Exception do Say('stream at its end: ' + E.ClassName);
  end;
  S.Free;
  B.Free;
end.
"""

DEFAULT4 = [0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xCCCCCC,
            0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF]


def stride(width, bits):
    return (bits * width + 31) // 32 * 4


def pack_rows(pixels, bits):
    """Rows bottom-up, each padded with zero bits to a 4-byte boundary;
    pixels are table indexes (1..8 bits) or 0xRRGGBB (24 bits), given top
    row first."""
    out = bytearray()
    width = len(pixels[0])
    for row in reversed(pixels):
        data = bytearray()
        if bits == 24:
            for rgb in row:
                data += bytes((rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16))
        else:
            acc, n = 0, 0
            for v in row:
                acc = (acc << bits) | v
                n += bits
                if n == 8:
                    data.append(acc)
                    acc, n = 0, 0
            if n:
                data.append(acc << (8 - n))
        data += bytes(stride(width, bits) - len(data))
        out += data
    return bytes(out)


def file_header(kind, xhot, yhot, off_bits, cb_size=26):
    return struct.pack('<2sIhhI', kind, cb_size, xhot, yhot, off_bits)


def table_bytes(table, entry):
    out = bytearray()
    for rgb in table:
        out += bytes((rgb & 0xFF, (rgb >> 8) & 0xFF, rgb >> 16))
        if entry == 4:
            out.append(0)
    return bytes(out)


def stored_bitmap(pixels, bits, table, hot=(0, 0), kind=b'BM'):
    """The stored form: 12-byte header, the full table, the bits behind."""
    h, w = len(pixels), len(pixels[0])
    info = struct.pack('<IHHHH', 12, w, h, 1, bits) + (table_bytes(table, 3) if bits <= 8 else b'')
    return file_header(kind, hot[0], hot[1], 14 + len(info)) + info + pack_rows(pixels, bits)


def long_header_bitmap(pixels, bits, table):
    """A 40-byte information header with 4-byte table entries."""
    h, w = len(pixels), len(pixels[0])
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, 0, 0, 0, 0, 0) + table_bytes(table, 4)
    return file_header(b'BM', 0, 0, 14 + len(info), 14 + 40) + info + pack_rows(pixels, bits)


def stored_icon(mask_rows, pixels, bits, table, kind=b'CI', hot=(0, 0)):
    """Mask header and information, colour header and information, mask
    bits, colour bits (the mask is twice the picture's height)."""
    h, w = len(pixels), len(pixels[0])
    mask_info = struct.pack('<IHHHH', 12, w, 2 * h, 1, 1) + table_bytes([0, 0xFFFFFF], 3)
    color_info = struct.pack('<IHHHH', 12, w, h, 1, bits) + table_bytes(table, 3)
    headers = 28 + len(mask_info) + len(color_info)
    mask_bits = pack_rows(mask_rows, 1)
    return (file_header(kind, hot[0], hot[1], headers) + mask_info +
            file_header(kind, hot[0], hot[1], headers + len(mask_bits)) + color_info + mask_bits +
            pack_rows(pixels, bits))


def rgb_of(pixels, bits, table):
    return [[v if bits == 24 else table[v] for v in row] for row in pixels]


def decode_with_netpbm(path):
    """The pixels bmptopnm reads, top row first, as 0xRRGGBB."""
    pnm = subprocess.run(['bmptopnm', path], capture_output=True, check=True).stdout
    ppm = subprocess.run(['ppmtoppm'], input=pnm, capture_output=True, check=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        if ppm[pos:pos + 1] == b'#':
            pos = ppm.index(b'\n', pos)
            continue
        end = pos
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[pos:end])
        pos = end
    pos += 1
    w, h, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    if fields[0] != b'P6' or maxval != 255:
        raise ValueError('unexpected netpbm output ' + repr(fields))
    data = ppm[pos:]
    return [[int.from_bytes(data[(y * w + x) * 3:(y * w + x) * 3 + 3], 'big') for x in range(w)] for y in range(h)]


def good_cases():
    """(class, name, file bytes, the bytes expected back or None, expected
    pixels or None)."""
    rng = random.Random(38)
    cases = []
    mono = [[rng.randint(0, 1) for _ in range(10)] for _ in range(3)]
    mono_table = [0x000080, 0xFFFF00]
    f = stored_bitmap(mono, 1, mono_table)
    cases.append(('B', 'BM1.BMP', f, f, rgb_of(mono, 1, mono_table)))
    four = [[rng.randint(0, 15) for _ in range(5)] for _ in range(4)]
    f = stored_bitmap(four, 4, DEFAULT4)
    cases.append(('B', 'BM4.BMP', f, f, rgb_of(four, 4, DEFAULT4)))
    table8 = [rng.randint(0, 0xFFFFFF) for _ in range(256)]
    eight = [[rng.randint(0, 255) for _ in range(7)] for _ in range(3)]
    f = stored_bitmap(eight, 8, table8)
    cases.append(('B', 'BM8.BMP', f, f, rgb_of(eight, 8, table8)))
    true = [[rng.randint(0, 0xFFFFFF) for _ in range(5)] for _ in range(2)]
    f = stored_bitmap(true, 24, [])
    cases.append(('B', 'BM24.BMP', f, f, true))
    f = stored_bitmap(four, 4, DEFAULT4, hot=(3, -2))
    cases.append(('B', 'HOT.BMP', f, f, rgb_of(four, 4, DEFAULT4)))
    inner = stored_bitmap(four, 4, DEFAULT4)
    arr = struct.pack('<2sIIhh', b'BA', 40, 0, 0, 0) + inner[:10] + \
        struct.pack('<I', struct.unpack_from('<I', inner, 10)[0] + 14) + inner[14:]
    cases.append(('B', 'ARRAY.BMP', arr, inner, rgb_of(four, 4, DEFAULT4)))
    cases.append(('B', 'LONG.BMP', long_header_bitmap(eight, 8, table8), stored_bitmap(eight, 8, table8),
                  rgb_of(eight, 8, table8)))
    icon_pixels = [[rng.randint(0, 15) for _ in range(16)] for _ in range(16)]
    icon_mask = [[rng.randint(0, 1) for _ in range(16)] for _ in range(32)]
    f = stored_icon(icon_mask, icon_pixels, 4, DEFAULT4, hot=(7, 8))
    cases.append(('I', 'ICON.ICO', f, f, None))
    f = stored_icon(icon_mask, icon_pixels, 4, DEFAULT4, kind=b'CP', hot=(1, 2))
    cases.append(('P', 'POINTER.PTR', f, f, None))
    # A bitmap file in an icon: the colour picture without a mask, saved as
    # a bitmap again.
    f = stored_bitmap(four, 4, DEFAULT4)
    cases.append(('I', 'PLAIN.ICO', f, f, None))
    return cases


def patched(data, offset, fmt, value):
    b = bytearray(data)
    struct.pack_into(fmt, b, offset, value)
    return bytes(b)


def damaged_cases():
    """(class, name, file bytes, the exception)."""
    rng = random.Random(9)
    four = [[rng.randint(0, 15) for _ in range(5)] for _ in range(4)]
    bm4 = stored_bitmap(four, 4, DEFAULT4)
    eight = [[rng.randint(0, 255) for _ in range(7)] for _ in range(3)]
    bm8 = stored_bitmap(eight, 8, [0] * 256)
    long8 = long_header_bitmap(eight, 8, [0] * 256)
    icon = stored_icon([[0] * 16] * 32, [[1] * 16] * 16, 4, DEFAULT4)
    pointer = stored_icon([[0] * 16] * 32, [[1] * 16] * 16, 4, DEFAULT4, kind=b'CP')
    B, I, P = 'EInvalidBitmap', 'EInvalidIcon', 'EInvalidCursor'
    return [
        ('B', 'EMPTY.BMP', b'', B),
        ('B', 'CUT10.BMP', bm4[:10], B),
        ('B', 'CUT16.BMP', bm4[:16], B),
        ('B', 'CUTINFO.BMP', bm4[:22], B),
        ('B', 'CUTTABLE.BMP', bm8[:26 + 3 * 100], B),
        ('B', 'CUTBITS.BMP', bm4[:-1], B),
        ('B', 'OFFPAST.BMP', patched(bm4, 10, '<I', len(bm4) + 1), B),
        ('B', 'OFFHUGE.BMP', patched(bm4, 10, '<I', 0xFFFFFFF0), B),
        ('B', 'CBFIX13.BMP', patched(bm4, 14, '<I', 13), B),
        ('B', 'CBFIX99.BMP', patched(bm4, 14, '<I', 99), B),
        ('B', 'BITS3.BMP', patched(bm4, 24, '<H', 3), B),
        ('B', 'PLANES2.BMP', patched(bm4, 22, '<H', 2), B),
        ('B', 'WIDTH0.BMP', patched(bm4, 18, '<H', 0), B),
        ('B', 'TALL.BMP', patched(bm4, 20, '<H', 0xFFFF), B),
        ('B', 'NEGWIDTH.BMP', patched(long8, 18, '<i', -7), B),
        ('B', 'PACKED.BMP', patched(long8, 30, '<I', 1), B),
        ('B', 'KIND.BMP', b'XX' + bm4[2:], B),
        ('B', 'ARRAYCUT.BMP', struct.pack('<2sIIhh', b'BA', 40, 0, 0, 0), B),
        ('B', 'ICONASBM.BMP', icon, B),
        ('I', 'ICONCUT.ICO', icon[:40], I),
        ('I', 'ICONBITS.ICO', icon[:-1], I),
        ('I', 'ICONNEXT.ICO', patched(icon, 2, '<I', 0xFFF0), I),
        ('P', 'PTRCUT.PTR', pointer[:-5], P),
        ('P', 'PTRKIND.PTR', b'QQ' + pointer[2:], P),
    ]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tvc', required=True)
    ap.add_argument('--os2run', required=True)
    ap.add_argument('--units', required=True)
    a = ap.parse_args()
    os2run = os.path.abspath(a.os2run)
    good, bad = good_cases(), damaged_cases()
    failures = []
    for level in ('-O0', '-O3'):
        with tempfile.TemporaryDirectory() as out:
            src = os.path.join(out, 'BMPFILES.PAS')
            open(src, 'w').write(PROGRAM)
            c = subprocess.run([a.tvc, src, out + '/', a.units, '-T1', level], capture_output=True, text=True)
            if c.returncode != 0:
                print(level, 'compile failed\n' + c.stdout)
                return 1
            run = os.path.join(out, 'run')
            os.mkdir(run)
            lines = []
            for kind, name, data, *_ in good + bad:
                open(os.path.join(run, name), 'wb').write(data)
                lines.append('%s %s %s' % (kind, name, 'OUT_' + name))
            open(os.path.join(run, 'CASES.TXT'), 'w').write('\r\n'.join(lines) + '\r\n')
            r = subprocess.run([os2run, os.path.join(out, 'BMPFILES.EXE')], capture_output=True, text=True,
                               timeout=120, cwd=run)
            said = {}
            for line in r.stdout.splitlines():
                if ': ' in line:
                    k, v = line.split(': ', 1)
                    said[k] = v
            if r.returncode != 0:
                failures.append('%s: exit code %d\n%s%s' % (level, r.returncode, r.stdout, r.stderr))
                continue
            for kind, name, data, back, pixels in good:
                got = said.get(name, '(nothing)')
                if not got.endswith('empty 0') or 'Invalid' in got:
                    failures.append('%s %s: %s' % (level, name, got))
                    continue
                saved = open(os.path.join(run, 'OUT_' + name), 'rb').read()
                if saved != back:
                    failures.append('%s %s: saved %d bytes differ from the %d expected' %
                                    (level, name, len(saved), len(back)))
                if pixels is not None:
                    decoded = decode_with_netpbm(os.path.join(run, 'OUT_' + name))
                    if decoded != pixels:
                        failures.append('%s %s: netpbm reads other pixels' % (level, name))
            for kind, name, data, exc in bad:
                got = said.get(name, '(nothing)')
                if not got.startswith(exc + ' "Invalid ') or not got.endswith('empty 1'):
                    failures.append('%s %s: %s, expected %s' % (level, name, got, exc))
                if os.path.exists(os.path.join(run, 'OUT_' + name)):
                    failures.append('%s %s: a damaged file was saved' % (level, name))
            if os.path.getsize(os.path.join(run, 'EMPTY.OUT')) != 0:
                failures.append(level + ': an empty bitmap wrote something')
            if said.get('stream at its end') != 'EInvalidBitmap':
                failures.append(level + ': a stream at its end gives ' + said.get('stream at its end', '(nothing)'))
    for f in failures:
        print(f)
    print('%d good and %d damaged files, %d failures' % (len(good), len(bad), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
