#!/usr/bin/env python3
"""The palette pictures of the palette classes: writes palette/<CLASS>.BMP,
a 24 x 24 OS/2 1.x bitmap of 4 bits a pel (362 bytes), which the units
embed with their EXPORTS clauses for the designer's component palette.

    PaletteBitmaps.py OUTDIR

The hot spot is the middle (12, 12), but (0, 0) for TGradient."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
from os2bitmap import *  # noqa: E402,F403  (the stock colours, bitmap_file)
import os2bitmap  # noqa: E402

SIZE = 24


class Picture(os2bitmap.Picture):
    def __init__(self, background=SILVER):
        super().__init__(SIZE, SIZE, background)

    def raised(self, x0, y0, x1, y1):
        self.box(x0, y0, x1, y1, SILVER)
        self.frame(x0, y0, x1, y1, GREY)
        for x in range(x0, x1):
            self.put(x, y0, WHITE)
        for y in range(y0, y1):
            self.put(x0, y, WHITE)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)


def calendar():
    p = Picture()
    p.box(2, 3, 21, 21, WHITE)
    p.box(2, 3, 21, 7, RED)
    p.frame(2, 3, 21, 21, BLACK)
    for y in range(10, 21, 3):
        for x in range(4, 21, 3):
            p.put(x, y, BLACK)
    p.box(13, 13, 14, 14, BLUE)
    return p


def analog_clock():
    p = Picture()
    p.disc(12, 12, 10, BLACK)
    p.disc(12, 12, 9, WHITE)
    for h in range(12):
        a = h * math.pi / 6
        p.put(round(12 + 8 * math.sin(a)), round(12 - 8 * math.cos(a)), NAVY)
    p.line(12, 12, 12, 5, BLACK)
    p.line(12, 12, 17, 12, BLACK)
    p.put(12, 12, RED)
    return p


def gradient():
    p = Picture()
    bands = [NAVY, NAVY, BLUE, BLUE, TEAL, CYAN]
    for y in range(SIZE):
        p.box(0, y, SIZE - 1, y, bands[y * len(bands) // SIZE])
    p.frame(0, 0, SIZE - 1, SIZE - 1, BLACK)
    return p


def glyph_button():
    p = Picture()
    p.raised(1, 4, 22, 19)
    p.line(6, 12, 9, 15, GREEN)
    p.line(9, 15, 16, 8, GREEN)
    p.line(6, 11, 9, 14, GREEN)
    p.line(9, 14, 16, 7, GREEN)
    return p


def on_off_switch():
    p = Picture()
    p.box(4, 2, 19, 21, GREY)
    p.frame(4, 2, 19, 21, BLACK)
    p.raised(6, 4, 17, 11)
    p.box(8, 14, 15, 19, LIME)
    p.frame(8, 14, 15, 19, GREEN)
    return p


def seven_segments():
    p = Picture(BLACK)
    red = RED
    p.box(8, 3, 15, 4, red)    # top
    p.box(6, 5, 7, 10, red)    # upper left
    p.box(16, 5, 17, 10, red)  # upper right
    p.box(8, 11, 15, 12, red)  # middle
    p.box(6, 13, 7, 18, red)   # lower left
    p.box(16, 13, 17, 18, red)  # lower right
    p.box(8, 19, 15, 20, red)  # bottom
    return p


def custom_hint():
    p = Picture()
    p.box(2, 6, 21, 17, YELLOW)
    p.frame(2, 6, 21, 17, BLACK)
    for x in range(5, 19, 2):
        p.put(x, 10, BLACK)
        p.put(x, 13, BLACK)
    return p


def balloon_hint():
    p = Picture()
    p.disc(12, 9, 8, BLACK)
    p.disc(12, 9, 7, YELLOW)
    p.line(6, 21, 9, 15, BLACK)
    p.line(6, 21, 13, 16, BLACK)
    for x in range(9, 16, 2):
        p.put(x, 9, BLACK)
    return p


def explorer_button():
    p = Picture()
    p.box(3, 8, 20, 19, YELLOW)
    p.box(3, 5, 10, 8, YELLOW)
    p.frame(3, 8, 20, 19, OLIVE)
    p.frame(3, 5, 10, 8, OLIVE)
    return p


PICTURES = {'TCALENDAR': calendar, 'TANALOGCLOCK': analog_clock, 'TGRADIENT': gradient,
            'TGLYPHBUTTON': glyph_button, 'TONOFFSWITCH': on_off_switch, 'TSEVENSEGDISPLAY': seven_segments,
            'TCUSTOMHINT': custom_hint, 'TBALLOONHINT': balloon_hint, 'TEXPLORERBUTTON': explorer_button}


def main():
    out = os.path.join(sys.argv[1], 'palette')
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        data = bitmap_file(draw(), (0, 0) if name == 'TGRADIENT' else (12, 12))
        assert len(data) == 362
        with open(os.path.join(out, name + '.BMP'), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
