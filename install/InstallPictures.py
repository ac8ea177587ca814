#!/usr/bin/env python3
"""The installer's pictures: the product logo of the backdrop (270 x 88),
the wizard's picture (186 x 240), the progress window's (190 x 200) and
the glyphs of Previous and Next (20 x 20), each an OS/2 1.x bitmap of 4
bits a pel, and the resource script that names them.

    InstallPictures.py OUTDIR

writes OUTDIR/pictures/<NAME>.BMP and OUTDIR/InstallPictures.rc."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
from os2bitmap import *  # noqa: E402,F403  (the stock colours, bitmap_file)
import os2bitmap  # noqa: E402


# Capital letters of five by seven cells, a row a string.
LETTERS = {
    'U': ['X...X', 'X...X', 'X...X', 'X...X', 'X...X', 'X...X', '.XXX.'],
    'L': ['X....', 'X....', 'X....', 'X....', 'X....', 'X....', 'XXXXX'],
    'M': ['X...X', 'XX.XX', 'X.X.X', 'X.X.X', 'X...X', 'X...X', 'X...X'],
    'O': ['.XXX.', 'X...X', 'X...X', 'X...X', 'X...X', 'X...X', '.XXX.'],
    'R': ['XXXX.', 'X...X', 'X...X', 'XXXX.', 'X.X..', 'X..X.', 'X...X'],
    '2': ['.XXX.', 'X...X', '....X', '...X.', '..X..', '.X...', 'XXXXX'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.XX..', '.XX..'],
    '0': ['.XXX.', 'X...X', 'X..XX', 'X.X.X', 'XX..X', 'X...X', '.XXX.'],
}


class Picture(os2bitmap.Picture):
    def text(self, x, y, s, cell, c):
        for ch in s:
            for row, bits in enumerate(LETTERS[ch]):
                for col, bit in enumerate(bits):
                    if bit == 'X':
                        self.box(x + col * cell, y + row * cell, x + col * cell + cell - 1, y + row * cell + cell - 1, c)
            x += 6 * cell

    def bands(self, colours):
        """Horizontal bands from the top, a dithered step between two."""
        step = self.height / len(colours)
        for y in range(self.height):
            i = min(int(y / step), len(colours) - 1)
            for x in range(self.width):
                self.pels[y][x] = colours[i]
                if i + 1 < len(colours) and (x + y) % 2 and y - i * step > step / 2:
                    self.pels[y][x] = colours[i + 1]


def logo():
    p = Picture(270, 88, NAVY)
    p.frame(0, 0, 269, 87, BLUE)
    p.text(14, 14, 'ULMOR', 6, BLACK)
    p.text(11, 11, 'ULMOR', 6, YELLOW)
    p.text(196, 62, '2.0', 3, WHITE)
    return p


def disk(p, x, y, label):
    """A 3.5-inch disk, 48 pels square, its top left corner at (x, y)."""
    p.box(x, y, x + 47, y + 47, BLACK)
    p.box(x + 12, y, x + 35, y + 15, SILVER)
    p.box(x + 26, y + 3, x + 31, y + 12, BLACK)
    p.box(x + 8, y + 24, x + 39, y + 47, label)


def wizard():
    p = Picture(186, 240, NAVY)
    p.bands([NAVY, BLUE, TEAL, CYAN])
    # A monitor on its stand, two disks before it.
    p.box(33, 40, 152, 125, SILVER)
    p.frame(33, 40, 152, 125, BLACK)
    p.box(43, 50, 142, 115, BLACK)
    p.box(46, 53, 139, 112, BLUE)
    p.text(58, 72, 'ULMOR', 3, YELLOW)
    p.box(80, 126, 105, 140, GREY)
    p.box(60, 141, 125, 149, GREY)
    disk(p, 40, 170, WHITE)
    disk(p, 98, 176, YELLOW)
    return p


def progress():
    p = Picture(190, 200, NAVY)
    p.bands([NAVY, BLUE, TEAL])
    disk(p, 71, 18, WHITE)
    # An arrow from the disk down into an open folder.
    p.box(90, 72, 99, 112, YELLOW)
    for i in range(16):
        p.box(95 - 20 + i, 113 + i, 94 + 20 - i, 113 + i, YELLOW)
    p.box(45, 135, 145, 185, OLIVE)
    p.box(45, 128, 85, 135, OLIVE)
    p.box(50, 145, 150, 185, YELLOW)
    p.frame(45, 128, 150, 185, BLACK)
    return p


def arrow(right):
    p = Picture(20, 20, SILVER)
    for i in range(8):
        x = 4 + i if right else 15 - i
        p.box(x, 2 + i, x, 17 - i, NAVY)
    if right:
        p.box(1, 7, 4, 12, NAVY)
    else:
        p.box(15, 7, 18, 12, NAVY)
    return p


PICTURES = {'LOGO': logo, 'WIZARD': wizard, 'PROGRESS': progress, 'PREVIOUS': lambda: arrow(False),
            'NEXT': lambda: arrow(True)}


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, 'pictures'), exist_ok=True)
    script = []
    for name, draw in PICTURES.items():
        with open(os.path.join(out, 'pictures', name + '.BMP'), 'wb') as f:
            f.write(bitmap_file(draw()))
        script.append(f'BITMAP {name} pictures/{name}.BMP\n')
    with open(os.path.join(out, 'InstallPictures.rc'), 'w') as f:
        f.writelines(script)


if __name__ == '__main__':
    main()
