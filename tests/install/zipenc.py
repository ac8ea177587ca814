#!/usr/bin/env python3
"""Encoders for the old ZIP methods and a small archive writer: the test
tool that makes the extraction fixtures (not shipped).

- shrink(data, clear_every=None, clear_when_full=True): method 1, dynamic
  LZW with 9- to 13-bit codes; the code length grows by the pair 256, 1
  and a partial clear (256, 2) frees every code no other code continues.
- reduce(data, factor, followers=32): methods 2 to 5; a DLE stage
  (literals, DLE 0 for a DLE byte, copies from a window of 256 << factor
  bytes) and follower sets of up to `followers` bytes per preceding byte.
- implode(data, big_window, literal_tree): method 6 with flags bit 1 (8 KB
  window, 7 low distance bits) and bit 2 (a literal tree, shortest copy 3).
- Archive(...).add(...).bytes(): local headers, data, optional data
  descriptors, the central directory and its end record.

Every encoder keeps the decoder's state next to its own, so the code
stream means the same to any decoder that follows the method's
definition.  Bits are written least significant first.
"""
import heapq
import struct
import zlib


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def write(self, value, bits):
        self.acc |= (value & ((1 << bits) - 1)) << self.count
        self.count += bits
        while self.count >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.count -= 8

    def getvalue(self):
        out = bytearray(self.out)
        if self.count:
            out.append(self.acc & 0xFF)
        return bytes(out)


# ---- method 1: shrinking -------------------------------------------------------

NONE = 0xFFFF


class ShrinkTable:
    """The decoder's code table, kept by the encoder."""

    def __init__(self):
        self.prefix = [NONE] * 8192
        self.suffix = [c if c < 256 else 0 for c in range(8192)]
        self.uses = [0] * 8192
        self.free = list(range(257, 8192))
        self.head = 0
        self.codes = {}  # (prefix code, byte) -> code in use

    def full(self):
        return self.head >= len(self.free)

    def add(self, prev, byte):
        if self.full():
            return
        code = self.free[self.head]
        self.head += 1
        self.prefix[code] = prev
        self.suffix[code] = byte
        self.uses[prev] += 1
        self.codes[(prev, byte)] = code

    def partial_clear(self):
        freed = [c for c in range(257, 8192) if self.uses[c] == 0]
        for c in reversed(freed):
            p = self.prefix[c]
            if p != NONE:
                self.uses[p] -= 1
                del self.codes[(p, self.suffix[c])]
            self.prefix[c] = NONE
            self.suffix[c] = 0
        self.free = freed
        self.head = 0


def shrink(data, clear_every=None, clear_when_full=True, max_clears=None):
    """Shrinks data.  clear_every makes a partial clear after that many
    codes (when it is safe); clear_when_full clears once the table is full;
    max_clears stops clearing after that many."""
    bits = BitWriter()
    width = 9
    table = ShrinkTable()
    emitted = 0
    clears = 0

    def put(code):
        nonlocal width
        while code >= (1 << width):
            bits.write(256, width)
            bits.write(1, width)
            width += 1
        bits.write(code, width)

    def clear_wanted(code):
        # The code just written must survive the clear: the next code added
        # takes it as its prefix.
        if code >= 257 and table.uses[code] == 0 or max_clears is not None and clears >= max_clears:
            return False
        if clear_every and emitted % clear_every == 0:
            return True
        return clear_when_full and table.full()

    if not data:
        return b''
    w = data[0]
    i = 1
    while i < len(data):
        c = data[i]
        nxt = table.codes.get((w, c))
        if nxt is not None:
            w = nxt
            i += 1
            continue
        put(w)
        emitted += 1
        if clear_wanted(w):
            bits.write(256, width)
            bits.write(2, width)
            table.partial_clear()
            clears += 1
        table.add(w, c)
        w = c
        i += 1
    put(w)
    return bits.getvalue()


# ---- methods 2 to 5: reducing ---------------------------------------------------

DLE = 0x90


class Matcher:
    """Greedy LZ77 matches through chains of the positions of each prefix."""

    def __init__(self, data, window, min_len, max_len, key_len=3, tries=48):
        self.data = data
        self.window = window
        self.min_len = min_len
        self.max_len = max_len
        self.key_len = key_len
        self.tries = tries
        self.chains = {}

    def insert(self, pos):
        key = self.data[pos:pos + self.key_len]
        if len(key) == self.key_len:
            self.chains.setdefault(key, []).append(pos)

    def find(self, pos, acceptable=lambda length, distance: True):
        data = self.data
        key = data[pos:pos + self.key_len]
        best = (0, 0)
        if len(key) < self.key_len:
            return best
        limit = min(self.max_len, len(data) - pos)
        for cand in reversed(self.chains.get(key, [])[-self.tries:]):
            distance = pos - cand
            if distance > self.window:
                break
            length = 0
            while length < limit and data[cand + length] == data[pos + length]:
                length += 1
            if length >= self.min_len and length > best[0] and acceptable(length, distance):
                best = (length, distance)
        return best


def reduce_stage_one(data, factor):
    """The DLE byte stream of the expansion that methods 2 to 5 undo."""
    mask = 0xFF >> factor
    window = 256 << factor
    matcher = Matcher(data, window, 3, mask + 255 + 3)
    out = bytearray()
    pos = 0
    # A copy of 3 bytes from at most 256 back would have V = 0, which means
    # a literal DLE.
    acceptable = lambda length, distance: length > 3 or distance > 256
    while pos < len(data):
        length, distance = matcher.find(pos, acceptable)
        if length:
            extra = length - 3
            high = (distance - 1) >> 8
            if extra >= mask:
                out += bytes([DLE, (high << (8 - factor)) | mask, extra - mask, (distance - 1) & 0xFF])
            else:
                out += bytes([DLE, (high << (8 - factor)) | extra, (distance - 1) & 0xFF])
            for k in range(length):
                matcher.insert(pos + k)
            pos += length
        else:
            out += bytes([DLE, 0]) if data[pos] == DLE else bytes([data[pos]])
            matcher.insert(pos)
            pos += 1
    return bytes(out)


def follower_bits(n):
    b = 1
    while (1 << b) < n:
        b += 1
    return b


def reduce(data, factor, followers=32):
    """Reduces data with compression factor 1 to 4 (method factor + 1);
    followers caps the follower sets (0 leaves them all empty)."""
    stream = reduce_stage_one(data, factor)
    counts = [dict() for _ in range(256)]
    last = 0
    for b in stream:
        counts[last][b] = counts[last].get(b, 0) + 1
        last = b
    sets = []
    for j in range(256):
        ranked = sorted(counts[j], key=lambda b: (-counts[j][b], b))
        sets.append(ranked[:followers])
    bits = BitWriter()
    for j in range(255, -1, -1):
        bits.write(len(sets[j]), 6)
        for b in sets[j]:
            bits.write(b, 8)
    last = 0
    for b in stream:
        s = sets[last]
        if not s:
            bits.write(b, 8)
        elif b in s:
            bits.write(0, 1)
            bits.write(s.index(b), follower_bits(len(s)))
        else:
            bits.write(1, 1)
            bits.write(b, 8)
        last = b
    return bits.getvalue()


class BitReader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.acc = 0
        self.count = 0

    def read(self, bits):
        while self.count < bits:
            if self.pos >= len(self.data):
                raise ValueError('compressed data ends early')
            self.acc |= self.data[self.pos] << self.count
            self.pos += 1
            self.count += 8
        value = self.acc & ((1 << bits) - 1)
        self.acc >>= bits
        self.count -= bits
        return value


def unreduce(packed, factor, size):
    """Reference decoder of methods 2 to 5 written from the method's
    definition (neither unzip nor 7zz decodes them), for the fixtures."""
    bits = BitReader(packed)
    sets = [None] * 256
    for j in range(255, -1, -1):
        sets[j] = [bits.read(8) for _ in range(bits.read(6))]
    out = bytearray()
    mask = 0xFF >> factor
    last = state = v = length = 0
    while len(out) < size:
        s = sets[last]
        if not s or bits.read(1):
            c = bits.read(8)
        else:
            c = s[bits.read(follower_bits(len(s)))]
        last = c
        if state == 0:
            if c == DLE:
                state = 1
            else:
                out.append(c)
        elif state == 1:
            if c:
                v, length = c, c & mask
                state = 2 if length == mask else 3
            else:
                out.append(DLE)
                state = 0
        elif state == 2:
            length += c
            state = 3
        else:
            distance = (v >> (8 - factor)) * 256 + c + 1
            for _ in range(length + 3):
                out.append(out[len(out) - distance] if len(out) >= distance else 0)
            state = 0
    return bytes(out[:size])


# ---- method 6: imploding ---------------------------------------------------------


def huffman_lengths(freqs, limit=16):
    """Bit lengths of a complete prefix code over every symbol (each gets a
    code), none longer than limit."""
    weights = [f + 1 for f in freqs]
    while True:
        heap = [(w, i, (i,)) for i, w in enumerate(weights)]
        heapq.heapify(heap)
        depth = [0] * len(weights)
        serial = len(weights)
        while len(heap) > 1:
            w1, _, s1 = heapq.heappop(heap)
            w2, _, s2 = heapq.heappop(heap)
            for s in s1 + s2:
                depth[s] += 1
            heapq.heappush(heap, (w1 + w2, serial, s1 + s2))
            serial += 1
        if max(depth) <= limit:
            return depth
        weights = [(w + 1) // 2 for w in weights]


def shannon_codes(lengths):
    """The code of each symbol from its bit length, as the method defines it:
    lengths sorted ascending (ties in symbol order), codes given from the
    last (longest) entry on.  Codes are 16-bit values, read from bit 15 down."""
    order = sorted(range(len(lengths)), key=lambda s: (lengths[s], s))
    codes = [0] * len(lengths)
    code = increment = last = 0
    for s in reversed(order):
        code += increment
        if lengths[s] != last:
            last = lengths[s]
            increment = 1 << (16 - last)
        codes[s] = code
    return codes


def tree_description(lengths):
    runs = []
    i = 0
    while i < len(lengths):
        j = i
        while j < len(lengths) and lengths[j] == lengths[i] and j - i < 16:
            j += 1
        runs.append(((j - i - 1) << 4) | (lengths[i] - 1))
        i = j
    return bytes([len(runs) - 1] + runs)


def implode(data, big_window=True, literal_tree=True, lengths_override=None):
    window = 8192 if big_window else 4096
    low_bits = 7 if big_window else 6
    min_len = 3 if literal_tree else 2
    matcher = Matcher(data, window, min_len, min_len + 63 + 255, key_len=min_len)
    tokens = []
    pos = 0
    while pos < len(data):
        length, distance = matcher.find(pos)
        if length:
            tokens.append((length, distance))
            for k in range(length):
                matcher.insert(pos + k)
            pos += length
        else:
            tokens.append((0, data[pos]))
            matcher.insert(pos)
            pos += 1
    lit_freq, len_freq, dist_freq = [0] * 256, [0] * 64, [0] * 64
    for length, value in tokens:
        if length:
            len_freq[min(length - min_len, 63)] += 1
            dist_freq[(value - 1) >> low_bits] += 1
        else:
            lit_freq[value] += 1
    trees = []
    if literal_tree:
        trees.append(huffman_lengths(lit_freq))
    trees += [huffman_lengths(len_freq), huffman_lengths(dist_freq)]
    if lengths_override:
        trees = lengths_override(trees)
    out = b''.join(tree_description(t) for t in trees)
    codes = [(shannon_codes(t), t) for t in trees]
    lit, lens, dists = (codes[0], codes[1], codes[2]) if literal_tree else (None, codes[0], codes[1])
    bits = BitWriter()

    def put_symbol(tree, symbol):
        code, length = tree[0][symbol], tree[1][symbol]
        for k in range(length):
            bits.write((code >> (15 - k)) & 1, 1)

    for length, value in tokens:
        if length:
            bits.write(0, 1)
            bits.write((value - 1) & ((1 << low_bits) - 1), low_bits)
            put_symbol(dists, (value - 1) >> low_bits)
            extra = length - min_len
            put_symbol(lens, min(extra, 63))
            if extra >= 63:
                bits.write(extra - 63, 8)
        else:
            bits.write(1, 1)
            if literal_tree:
                put_symbol(lit, value)
            else:
                bits.write(value, 8)
    return out + bits.getvalue()


def implode_flags(big_window, literal_tree):
    return (2 if big_window else 0) | (4 if literal_tree else 0)


# ---- archives ----------------------------------------------------------------------

DOS_TIME = (12 << 11) | (34 << 5) | (56 // 2)
DOS_DATE = ((1996 - 1980) << 9) | (12 << 5) | 31


def compress(method, data, flags=0, **options):
    """Compressed bytes of data by method (0 stored, 1 shrunk, 2-5 reduced,
    6 imploded with flags bits 1 and 2)."""
    if method == 0:
        return data
    if method == 1:
        return shrink(data, **options)
    if 2 <= method <= 5:
        return reduce(data, method - 1, **options)
    if method == 6:
        return implode(data, bool(flags & 2), bool(flags & 4), **options)
    raise ValueError(method)


class Archive:
    def __init__(self):
        self.parts = []
        self.central = []
        self.offset = 0

    def add_raw(self, name, data, packed, method, flags=0, crc=None, csize=None, usize=None,
                time=DOS_TIME, date=DOS_DATE, extra=b'', descriptor=None, central=True):
        """An entry with its compressed bytes given; header fields may be set
        to other values than the data's.  descriptor: None, or 'sig' / 'nosig'
        for a data descriptor (flag bit 3, zeros in the local header)."""
        if isinstance(name, str):
            name = name.encode('latin-1')
        real_crc = zlib.crc32(data) & 0xFFFFFFFF
        crc = real_crc if crc is None else crc
        csize = len(packed) if csize is None else csize
        usize = len(data) if usize is None else usize
        if descriptor:
            flags |= 8
        local = (0, 0, 0) if descriptor else (crc, csize, usize)
        head = struct.pack('<IHHHHHIIIHH', 0x04034B50, 10, flags, method, time, date, *local, len(name), len(extra))
        body = head + name + extra + packed
        if descriptor == 'sig':
            body += struct.pack('<IIII', 0x08074B50, crc, csize, usize)
        elif descriptor == 'nosig':
            body += struct.pack('<III', crc, csize, usize)
        if central:
            attr = 0x10 if name.endswith(b'/') else 0x20
            self.central.append(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 10, flags, method, time, date,
                                            crc, csize, usize, len(name), len(extra), 0, 0, 0, attr,
                                            self.offset) + name + extra)
        self.parts.append(body)
        self.offset += len(body)
        return self

    def add(self, name, data, method=0, flags=0, options=None, **fields):
        packed = compress(method, data, flags, **(options or {}))
        return self.add_raw(name, data, packed, method, flags, **fields)

    def add_bytes(self, raw):
        """Bytes placed as they are (a broken record, say)."""
        self.parts.append(raw)
        self.offset += len(raw)
        return self

    def bytes(self, central=True):
        body = b''.join(self.parts)
        if not central:
            return body
        cd = b''.join(self.central)
        end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(self.central), len(self.central), len(cd),
                          len(body), 0)
        return body + cd + end
