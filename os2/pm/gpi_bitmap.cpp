// Conversion between bitmap bits and surfaces.
#include "pm/gpi_bitmap.h"

#include <cstring>
#include <unordered_map>

#include "guest/guestmem.h"
#include "pm/gpi_types.h"

namespace os2::gpi {

// Gives 2, 16 or 256 entries; deeper formats hold colours directly and have no table.
size_t BitmapFormat::TableEntries() const { return bitCount <= 8 ? size_t(1) << bitCount : 0; }

namespace {

bool ValidBitCount(int32_t b) { return b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32; }

}  // namespace

// Works on plain bytes, so guest headers and bitmap files share the same checks. `out` may be
// partly filled when it returns false.
bool ParseFormat(const uint8_t *p, size_t avail, bool table, bool needSize, BitmapFormat &out) {
  if (avail < 4) return false;
  uint32_t cbFix;
  memcpy(&cbFix, p, 4);
  // Accepts 12 or 16 to 64. Comparing with `avail` keeps the copies below inside the input.
  if ((cbFix != 12 && (cbFix < 16 || cbFix > 64)) || avail < cbFix) return false;
  out = BitmapFormat{};
  out.cbFix = cbFix;
  if (cbFix == 12) {
    BITMAPINFOHEADER h;
    memcpy(&h, p, 12);
    out.cx = h.cx, out.cy = h.cy, out.planes = h.cPlanes, out.bitCount = h.cBitCount;
  } else {
    // Zeroed first, so fields beyond a short header read as 0.
    BITMAPINFOHEADER2 h{};
    memcpy(&h, p, cbFix);
    out.cx = int32_t(h.cx), out.cy = int32_t(h.cy), out.planes = h.cPlanes, out.bitCount = h.cBitCount;
    // Headers under 20 bytes end before this field and count as uncompressed.
    if (cbFix >= 20 && h.ulCompression != 0) return false;
  }
  // A plane count of 0 is taken as 1; anything else but 1 is refused.
  if (out.planes == 0) out.planes = 1;
  if (out.planes != 1 || !ValidBitCount(out.bitCount)) return false;
  // At the limit, 32-bit pels take 16384 * 16384 * 4 = 1,073,741,824 bytes, which still fits in 32
  // bits.
  if (needSize && (out.cx <= 0 || out.cy <= 0 || out.cx > 16384 || out.cy > 16384)) return false;
  if (!table || out.bitCount > 8) return true;
  size_t n = out.TableEntries(), size = out.TableEntrySize();
  if (avail < cbFix + n * size) return false;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t *e = p + cbFix + i * size;
    // Entries are stored blue, green, red: the bytes 01 02 03 become 0x030201. A fourth byte, if
    // there is one, is ignored.
    out.table.push_back(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
  }
  return true;
}

bool ReadFormat(const void *header, bool table, bool needSize, BitmapFormat &out) {
  uint32_t cbFix;
  if (!header || !guest::Load(header, cbFix)) return false;
  // Tested before the allocation, so a wild size from the guest can't set the buffer's length.
  if (cbFix != 12 && (cbFix < 16 || cbFix > 64)) return false;
  std::vector<uint8_t> raw(cbFix);
  if (!guest::Read(raw.data(), header, cbFix)) return false;
  if (!ParseFormat(raw.data(), raw.size(), false, needSize, out)) return false;
  if (!table || out.bitCount > 8) return true;
  // The table's length depends on the bit count, so it is known only after the first parse.
  raw.resize(cbFix + out.TableEntries() * out.TableEntrySize());
  if (!guest::Read(raw.data(), header, raw.size())) return false;
  // These bytes were read anew, so they are checked again in full against the size of the buffer.
  return ParseFormat(raw.data(), raw.size(), true, needSize, out);
}

bool ParseBitmapFile(const uint8_t *data, size_t size, BitmapFormat &f, size_t &bitsOffset, std::string &why) {
  // A leading "BA" header of 14 bytes is skipped, and the first bitmap after it is used.
  size_t p = size >= 2 && memcmp(data, "BA", 2) == 0 ? 14 : 0;
  // The shortest acceptable file has the 14-byte file header and a 12-byte information header.
  if (p + 26 > size) return why = "the bitmap file is too short", false;
  if (memcmp(data + p, "BM", 2) != 0) return why = "not a bitmap file", false;
  uint32_t offBits;
  memcpy(&offBits, data + p + 10, 4);
  if (!ParseFormat(data + p + 14, size - p - 14, true, true, f)) return why = "bad bitmap header", false;
  // The offset counts from the start of the data, not from `p`. It is compared with `size` first,
  // so the subtraction can't wrap.
  if (offBits > size || f.Stride() * size_t(f.cy) > size - offBits) return why = "the bitmap's bits are cut", false;
  bitsOffset = offBits;
  return true;
}

bool WriteFormat(void *header, const BitmapFormat &f) {
  uint32_t cbFix;
  // The caller's own header size decides the layout written, not the one in `f`. Only the width,
  // height and table are stored; other fields stay as they are.
  if (!guest::Load(header, cbFix)) return false;
  uint8_t *p = static_cast<uint8_t *>(header);
  if (cbFix == 12) {
    uint16_t cx = uint16_t(f.cx), cy = uint16_t(f.cy);
    if (!guest::Store(p + 4, cx) || !guest::Store(p + 6, cy)) return false;
  } else {
    uint32_t cx = uint32_t(f.cx), cy = uint32_t(f.cy);
    if (!guest::Store(p + 4, cx) || !guest::Store(p + 8, cy)) return false;
  }
  size_t size = cbFix == 12 ? 3 : 4;
  std::vector<uint8_t> entries;
  for (uint32_t rgb : f.table) {
    uint8_t e[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0};
    entries.insert(entries.end(), e, e + size);
  }
  return entries.empty() || guest::Write(p + cbFix, entries.data(), entries.size());
}

std::vector<uint32_t> DefaultTable(int32_t bitCount) {
  static const uint32_t k16[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xCCCCCC, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  if (bitCount == 1) return {0x000000, 0xFFFFFF};
  if (bitCount == 4) return std::vector<uint32_t>(k16, k16 + 16);
  if (bitCount != 8) return {};
  // The 256 entries are these 16, a 6 * 6 * 6 cube of 216 colours and 24 greys. The order matters,
  // because pels refer to entries by position.
  std::vector<uint32_t> t(k16, k16 + 16);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
  // The greys run from 8 to 238 in steps of 10.
  for (int i = 0; i < 24; ++i) {
    uint32_t v = uint32_t(8 + i * 10);
    t.push_back(v << 16 | v << 8 | v);
  }
  return t;
}

namespace {

// The top bits are repeated at the bottom so that full intensity stays full: 31 becomes 248 | 7 =
// 255, and 16 becomes 132.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t DecodePel(const BitmapFormat &f, const uint8_t *row, int32_t x) {
  switch (f.bitCount) {
    case 1: case 4: case 8: {
      int32_t bit = x * f.bitCount;
      // The leftmost pel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and takes the
      // upper half of byte 1; x = 3 takes its lower half.
      uint32_t index = (row[bit / 8] >> (8 - f.bitCount - bit % 8)) & ((1u << f.bitCount) - 1);
      // An index beyond the table decodes as black.
      return index < f.table.size() ? f.table[index] : 0;
    }
    case 16: {
      uint32_t v = row[x * 2] | uint32_t(row[x * 2 + 1]) << 8;
      return Expand5(v >> 11) << 16 | Expand6((v >> 5) & 63) << 8 | Expand5(v & 31);
    }
    case 24: return uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
    default: return uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 1]) << 8 | row[x * 4];
  }
}

// Index of a colour in a table: the first exact entry, else the nearest.
class IndexOf {
 public:
  // Keeps a reference, not a copy, so the table must outlive this object. It must not change
  // either, or cached answers go stale.
  explicit IndexOf(const std::vector<uint32_t> &t) : table_(t) {}
  uint32_t operator()(uint32_t rgb) {
    auto it = cache_.find(rgb);
    if (it != cache_.end()) return it->second;
    uint32_t best = 0;
    int64_t bestDist = INT64_MAX;
    for (size_t i = 0; i < table_.size(); ++i) {
      int64_t dr = int64_t(rgb >> 16) - (table_[i] >> 16), dg = int64_t((rgb >> 8) & 255) - ((table_[i] >> 8) & 255),
              db = int64_t(rgb & 255) - (table_[i] & 255);
      int64_t d = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index among equally near entries. An empty table
      // leaves the result at 0.
      if (d < bestDist) bestDist = d, best = uint32_t(i);
      if (d == 0) break;
    }
    return cache_[rgb] = best;
  }

 private:
  const std::vector<uint32_t> &table_;
  std::unordered_map<uint32_t, uint32_t> cache_;
};

}  // namespace

void DecodeRows(const BitmapFormat &f, const uint8_t *bits, int32_t first, int32_t count, Surface &s) {
  size_t stride = f.Stride();
  for (int32_t i = 0; i < count; ++i) {
    int32_t y = first + i;
    // A skipped row still uses up its stride in the data, so later rows stay aligned.
    if (y < 0 || y >= s.Height()) continue;
    const uint8_t *row = bits + stride * i;
    uint32_t *out = s.Row(y);
    if (s.Mono() && f.bitCount == 1) {
      // A monochrome bitmap keeps the bits themselves, whatever the table.
      for (int32_t x = 0; x < s.Width() && x < f.cx; ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
      continue;
    }
    // Stops at the narrower of the two widths; surface pels beyond the data keep their old colour.
    for (int32_t x = 0; x < s.Width() && x < f.cx; ++x) out[x] = s.Storable(DecodePel(f, row, x));
  }
}

void EncodeRows(const Surface &s, int32_t first, int32_t count, const BitmapFormat &f, uint8_t *bits) {
  size_t stride = f.Stride();
  IndexOf index(f.table);
  // Needed because packed pels are merged with OR below; padding and rows outside the surface also
  // stay 0.
  memset(bits, 0, stride * count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t y = first + i;
    if (y < 0 || y >= s.Height()) continue;
    uint8_t *row = bits + stride * i;
    const uint32_t *in = s.Row(y);
    for (int32_t x = 0; x < s.Width() && x < f.cx; ++x) {
      uint32_t rgb = in[x];
      switch (f.bitCount) {
        case 1: case 4: case 8: {
          int32_t bit = x * f.bitCount;
          // A monochrome surface bypasses the table, matching DecodeRows, so 1-bit data survives a
          // round trip even with a reversed table.
          uint32_t value = s.Mono() && f.bitCount == 1 ? (rgb != 0) : index(rgb);
          row[bit / 8] |= uint8_t(value << (8 - f.bitCount - bit % 8));
          break;
        }
        case 16: {
          // Drops the low bits of each channel: 0xFF8000 gives 31, 32 and 0, packed as 0xFC00.
          // Values widened by Expand5 and Expand6 return to what they were.
          uint32_t v = ((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31);
          row[x * 2] = uint8_t(v), row[x * 2 + 1] = uint8_t(v >> 8);
          break;
        }
        case 24: row[x * 3] = uint8_t(rgb), row[x * 3 + 1] = uint8_t(rgb >> 8), row[x * 3 + 2] = uint8_t(rgb >> 16); break;
        default:
          row[x * 4] = uint8_t(rgb), row[x * 4 + 1] = uint8_t(rgb >> 8), row[x * 4 + 2] = uint8_t(rgb >> 16);
          row[x * 4 + 3] = 0;
      }
    }
  }
}

}  // namespace os2::gpi
