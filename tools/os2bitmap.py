"""Pictures of the 16 stock colours drawn pel by pel and written as OS/2
1.x bitmap files of 4 bits a pel: the build-time pictures of the palette
classes and of the installer share them."""
import struct

# The 16 colours as (red, green, blue), in the order of the stock table.
COLOURS = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
           (204, 204, 204), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
           (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, NAVY, GREEN, TEAL, MAROON, PURPLE, OLIVE, SILVER, GREY, BLUE, LIME, CYAN, RED, MAGENTA, YELLOW, WHITE = \
    range(16)


class Picture:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pels = [[background] * width for _ in range(height)]  # row 0 at the top

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pels[y][x] = c

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)


def bitmap_file(p, hot=(0, 0)):
    """The file of picture p with its hot spot."""
    row = (p.width * 4 + 31) // 32 * 4
    bits = bytearray()
    for y in range(p.height - 1, -1, -1):  # rows bottom-up
        line = bytearray(row)
        for x in range(p.width):
            line[x // 2] |= p.pels[y][x] << (4 if x % 2 == 0 else 0)
        bits += line
    table = b''.join(bytes((b, g, r)) for r, g, b in COLOURS)
    header = b'BM' + struct.pack('<IHHI', 26, hot[0], hot[1], 14 + 12 + len(table))
    info = struct.pack('<IHHHH', 12, p.width, p.height, 1, 4)
    return header + info + table + bytes(bits)
