#!/usr/bin/env python3
"""The framework's own mouse pointers: writes the OS/2 pointer files of the
shapes that no system pointer gives (crCross 3, crUpArrow 10, crHSplit 14,
crVSplit 15, crSQLWait 17, crAppStart 19, crHelp 20) and the resource
script FormsPointers.rc that binds them under those ids.

    FormsPointers.py OUTDIR

Each pointer is 32 x 32: a black outline around white, the rest
transparent, with its hot spot where the shape points."""
import os
import struct
import sys

SIZE = 32


class Shape:
    def __init__(self):
        self.pels = [['.'] * SIZE for _ in range(SIZE)]  # row 0 at the top

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pels[y][x] = c

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def outlined(self):
        """White pels keep a black edge towards the transparent ones."""
        out = [row[:] for row in self.pels]
        for y in range(SIZE):
            for x in range(SIZE):
                if self.pels[y][x] != '.':
                    continue
                near = [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                if any(0 <= a < SIZE and 0 <= b < SIZE and self.pels[b][a] == 'o' for a, b in near):
                    out[y][x] = '#'
        self.pels = out
        return self


def arrow(s, x0, y0):
    """The classic arrow with its tip at (x0, y0)."""
    for i in range(16):
        s.box(x0, y0 + i, x0 + i * 2 // 3, y0 + i, 'o')
    s.box(x0 + 4, y0 + 15, x0 + 6, y0 + 21, 'o')


def cross():
    s = Shape()
    s.box(15, 1, 16, 30, 'o')
    s.box(1, 15, 30, 16, 'o')
    return s.outlined(), (15, 15)


def up_arrow():
    s = Shape()
    for i in range(8):
        s.box(15 - i, 1 + i, 16 + i, 1 + i, 'o')
    s.box(13, 9, 18, 30, 'o')
    return s.outlined(), (15, 1)


def h_split():
    s = Shape()
    s.box(2, 13, 29, 14, 'o')
    s.box(2, 17, 29, 18, 'o')
    s.box(15, 3, 16, 28, 'o')
    for i in range(5):
        s.box(15 - i, 3 + i, 16 + i, 3 + i, 'o')
        s.box(15 - i, 28 - i, 16 + i, 28 - i, 'o')
    return s.outlined(), (15, 15)


def v_split():
    s = Shape()
    s.box(13, 2, 14, 29, 'o')
    s.box(17, 2, 18, 29, 'o')
    s.box(3, 15, 28, 16, 'o')
    for i in range(5):
        s.box(3 + i, 15 - i, 3 + i, 16 + i, 'o')
        s.box(28 - i, 15 - i, 28 - i, 16 + i, 'o')
    return s.outlined(), (15, 15)


def hourglass(s, x0, y0, h):
    """An hourglass h high (even) from (x0, y0), its width h * 2 / 3."""
    w = h * 2 // 3
    s.box(x0, y0, x0 + w, y0 + 1, 'o')
    s.box(x0, y0 + h - 2, x0 + w, y0 + h - 1, 'o')
    half = h // 2
    for i in range(2, half):
        inset = (i - 2) * (w // 2) // max(1, half - 2)
        s.box(x0 + inset, y0 + i, x0 + w - inset, y0 + i, 'o')
        s.box(x0 + inset, y0 + h - 1 - i, x0 + w - inset, y0 + h - 1 - i, 'o')


def sql_wait():
    s = Shape()
    hourglass(s, 6, 1, 22)
    # "S" below it.
    s.box(8, 25, 14, 25, 'o')
    s.box(8, 25, 8, 27, 'o')
    s.box(8, 27, 14, 27, 'o')
    s.box(14, 27, 14, 29, 'o')
    s.box(8, 29, 14, 29, 'o')
    return s.outlined(), (13, 12)


def app_start():
    s = Shape()
    arrow(s, 1, 1)
    hourglass(s, 16, 16, 14)
    return s.outlined(), (1, 1)


def help_arrow():
    s = Shape()
    arrow(s, 1, 1)
    # A question mark to the right.
    s.box(18, 8, 26, 9, 'o')
    s.box(25, 8, 26, 15, 'o')
    s.box(21, 15, 26, 16, 'o')
    s.box(21, 15, 22, 20, 'o')
    s.box(21, 23, 22, 24, 'o')
    return s.outlined(), (1, 1)


POINTERS = [(3, 'cross', cross), (10, 'uparrow', up_arrow), (14, 'hsplit', h_split), (15, 'vsplit', v_split),
            (17, 'sqlwait', sql_wait), (19, 'appstart', app_start), (20, 'help', help_arrow)]


def pointer_file(shape, hot):
    """An OS/2 1.x pointer file: the 1-bit mask twice as high as the
    pointer, the XOR mask in its lower half and the AND mask above (rows
    bottom first, each padded to 4 bytes); the hot spot counts from the
    lower left corner."""
    stride = (SIZE + 31) // 32 * 4

    def rows(bit):
        data = b''
        for y in range(SIZE - 1, -1, -1):
            line = bytearray(stride)
            for x in range(SIZE):
                if bit(shape.pels[y][x]):
                    line[x // 8] |= 0x80 >> (x % 8)
            data += bytes(line)
        return data

    xor = rows(lambda c: c == 'o')
    and_ = rows(lambda c: c == '.')
    header = 14 + 12 + 6
    file_header = struct.pack('<2sIhhI', b'PT', 26, hot[0], hot[1], header)
    info = struct.pack('<IHHHH', 12, SIZE, SIZE * 2, 1, 1)
    table = bytes([0, 0, 0, 255, 255, 255])
    return file_header + info + table + xor + and_


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    script = []
    for ident, name, make in POINTERS:
        shape, (hx, hy) = make()  # the hot spot from the top left
        path = os.path.join(out, f'ptr_{name}.ptr')
        with open(path + '.part', 'wb') as f:
            f.write(pointer_file(shape, (hx, SIZE - 1 - hy)))
        os.replace(path + '.part', path)
        script.append(f'POINTER {ident} ptr_{name}.ptr')
    with open(os.path.join(out, 'FormsPointers.rc.part'), 'w') as f:
        f.write('\n'.join(script) + '\n')
    os.replace(os.path.join(out, 'FormsPointers.rc.part'), os.path.join(out, 'FormsPointers.rc'))


if __name__ == '__main__':
    main()
