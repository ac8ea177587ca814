// The font catalogue, the PCF reader and the metrics of each font.
#include "pm/gpi_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace os2::gpi {

// This code turns PCF font files into 256-glyph fonts in code page 850 order and derives the OS/2
// metrics from them. FontFaces builds the catalogue once, FindFace and MatchFont pick a face from
// it, and FontOf loads the file for a style on first use and keeps it. ReadPcf parses metrics
// before bitmaps, since glyph sizes are needed to cut up the bitmap data, and then maps character
// codes to glyphs. Glyph rows are stored packed to whole bytes with the high bit leftmost, which
// is the layout the pel test here relies on; it expects a column and row inside the glyph.
bool Glyph::Ink(int32_t col, int32_t row) const {
  int32_t stride = (right - left + 7) / 8;
  return (bits[size_t(row) * stride + col / 8] >> (7 - col % 8)) & 1;
}

// ---- PCF files ----
namespace {

// Table types and format flags share this list, so equal values are no conflict: 0x100 is a table
// type in the contents list but the compressed flag in a metrics format word.
enum : uint32_t {
  PCF_PROPERTIES = 1, PCF_ACCELERATORS = 2, PCF_METRICS = 4, PCF_BITMAPS = 8, PCF_BDF_ENCODINGS = 32,
  PCF_BDF_ACCELERATORS = 0x100, PCF_COMPRESSED_METRICS = 0x100, PCF_BYTE_MSB = 4, PCF_BIT_MSB = 8,
};

// A bounds-checked reader over the file; integers in the table's byte order.
class PcfReader {
 public:
  // The reader keeps a reference and not a copy, so the data must outlive it.
  explicit PcfReader(const std::vector<uint8_t> &d) : d_(d) {}
  // Once a read runs past the end this stays false, so callers can read a batch of values and test
  // once afterwards.
  bool ok() const { return ok_; }
  // The position isn't checked here; the next read does that.
  void Seek(size_t pos) { pos_ = pos; }
  size_t Pos() const { return pos_; }
  void Skip(size_t n) { pos_ += n; }
  void SetMsb(bool msb) { msb_ = msb; }
  uint32_t U32Lsb() { return Int(4, false); }
  int32_t I32() { return int32_t(Int(4, msb_)); }
  int16_t I16() { return int16_t(Int(2, msb_)); }
  uint8_t U8() { return uint8_t(Int(1, false)); }
  // On success this points into the file data and moves on. A read past the end returns null and
  // leaves the position alone, while one ending exactly at the end is allowed.
  const uint8_t *Bytes(size_t n) {
    if (pos_ + n > d_.size()) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t *p = d_.data() + pos_;
    pos_ += n;
    return p;
  }

 private:
  uint32_t Int(int n, bool msb) {
    const uint8_t *p = Bytes(n);
    if (!p) return 0;
    uint32_t v = 0;
    // The lowest byte is taken from the far end for high-byte-first data: bytes 12 34 (hex) give
    // 34 plus 12 shifted by 8, or 0x1234.
    for (int i = 0; i < n; ++i) v |= uint32_t(p[msb ? n - 1 - i : i]) << (8 * i);
    return v;
  }
  const std::vector<uint8_t> &d_;
  size_t pos_ = 0;
  bool msb_ = false;
  bool ok_ = true;
};

// OpenTable uses type and offset; the format it works with comes from the word at the start of the
// table itself.
struct TocEntry {
  uint32_t type, format, size, offset;
};

// lsb and rsb are the left and right ink limits relative to the origin, and width is the advance,
// so the ink width is rsb - lsb.
struct RawMetric {
  int16_t lsb, rsb, width, ascent, descent;
};

bool ReadFile(const std::string &path, std::vector<uint8_t> &out) {
  // zlib also reads files that aren't compressed, so plain .pcf files work too.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  // On the heap: services run on the calling program's stack, which may
  // be small.
  std::vector<uint8_t> buf(65536);
  // The count is declared outside the loop because its last value tells a normal end (0) from a
  // read error (negative).
  int n;
  while ((n = gzread(f, buf.data(), unsigned(buf.size()))) > 0) out.insert(out.end(), buf.data(), buf.data() + n);
  gzclose(f);
  return n == 0 && !out.empty();
}

// Positions the reader at a table's start, past its format word.
bool OpenTable(PcfReader &r, const std::vector<TocEntry> &toc, uint32_t type, uint32_t &format) {
  // If a type is listed twice, the first entry is used.
  for (const TocEntry &t : toc) {
    if (t.type != type) continue;
    r.Seek(t.offset);
    // The format word is low byte first in every table, and it must be read before the byte order
    // for the rest is known.
    format = r.U32Lsb();
    // This order holds for later reads until another table is opened, so a table should be read
    // completely before opening the next.
    r.SetMsb(format & PCF_BYTE_MSB);
    return r.ok();
  }
  return false;
}

RawMetric ReadMetric(PcfReader &r, bool compressed) {
  if (compressed) {
    // Compressed values are single bytes biased by 0x80: 0x85 means 5 and 0x7E means -2.
    auto b = [&] { return int16_t(int(r.U8()) - 0x80); };
    RawMetric m;
    m.lsb = b(), m.rsb = b(), m.width = b(), m.ascent = b(), m.descent = b();
    return m;
  }
  RawMetric m;
  m.lsb = r.I16(), m.rsb = r.I16(), m.width = r.I16(), m.ascent = r.I16(), m.descent = r.I16();
  // The value isn't used, but it has to be consumed so that the next record starts at the right
  // place.
  r.I16();  // attributes
  return m;
}

std::map<std::string, int32_t> ReadProperties(PcfReader &r, const std::vector<TocEntry> &toc) {
  std::map<std::string, int32_t> props;
  uint32_t format;
  // Properties are optional: a missing or damaged table gives an empty map and ReadPcf uses its
  // fallbacks.
  if (!OpenTable(r, toc, PCF_PROPERTIES, format)) return props;
  int32_t n = r.I32();
  if (n < 0 || n > 10000) return props;
  struct Prop {
    int32_t name;
    bool isString;
    int32_t value;
  };
  // Names are offsets into a string block that follows the records, so the records are gathered
  // first and resolved afterwards.
  std::vector<Prop> list;
  for (int32_t i = 0; i < n; ++i) {
    Prop p;
    p.name = r.I32();
    p.isString = r.U8();
    p.value = r.I32();
    list.push_back(p);
  }
  // Records are 9 bytes long, so the remainder of the list's length by 4 equals that of n. Six
  // records take 54 bytes and 2 are skipped to reach 56.
  r.Skip((n & 3) ? 4 - (n & 3) : 0);
  int32_t size = r.I32();
  const uint8_t *strings = size > 0 ? r.Bytes(size) : nullptr;
  if (!strings) return props;
  for (const Prop &p : list) {
    // Text properties are dropped, since the map holds numbers, as are names that start outside
    // the string block.
    if (p.isString || p.name < 0 || p.name >= size) continue;
    // The length limit stops a name without a terminator at the end of the block.
    props[std::string(reinterpret_cast<const char *>(strings) + p.name,
                      strnlen(reinterpret_cast<const char *>(strings) + p.name, size - p.name))] = p.value;
  }
  return props;
}

bool ReadMetrics(PcfReader &r, const std::vector<TocEntry> &toc, std::vector<RawMetric> &out) {
  uint32_t format;
  if (!OpenTable(r, toc, PCF_METRICS, format)) return false;
  bool compressed = format & PCF_COMPRESSED_METRICS;
  // The count is 16 bits wide in a compressed table and 32 bits otherwise.
  int32_t n = compressed ? r.I16() : r.I32();
  if (n < 0 || n > 70000) return false;
  // Records are kept in file order, so a position in this list is the glyph index used by the
  // bitmap and encoding tables.
  for (int32_t i = 0; i < n; ++i) out.push_back(ReadMetric(r, compressed));
  return r.ok();
}

// The glyph bitmaps, turned into rows of the glyph's own ink width, high
// bit left, without padding.
bool ReadBitmaps(PcfReader &r, const std::vector<TocEntry> &toc, const std::vector<RawMetric> &metrics,
                 std::vector<std::vector<uint8_t>> &out) {
  uint32_t format;
  if (!OpenTable(r, toc, PCF_BITMAPS, format)) return false;
  int32_t n = r.I32();
  // Each bitmap takes its width and height from the metric at the same index, so the two counts
  // must agree.
  if (n != int32_t(metrics.size())) return false;
  std::vector<int32_t> offsets(n);
  for (int32_t &o : offsets) o = r.I32();
  // The file gives the size of the bitmap data for each of four row paddings; the low two format
  // bits say which one is really stored.
  int32_t sizes[4];
  for (int32_t &s : sizes) s = r.I32();
  int32_t total = sizes[format & 3];
  size_t base = r.Pos();
  const uint8_t *data = r.Bytes(std::max(total, 0));
  if (!data || !r.ok()) return false;
  // Rows are padded to 1, 2, 4 or 8 bytes, and unit is the number of bytes in which the bits were
  // grouped when written.
  int pad = 1 << (format & 3), unit = 1 << ((format >> 4) & 3);
  bool bitMsb = format & PCF_BIT_MSB, byteMsb = format & PCF_BYTE_MSB;
  (void)base;
  out.resize(n);
  for (int32_t g = 0; g < n; ++g) {
    const RawMetric &m = metrics[g];
    int32_t w = std::max(m.rsb - m.lsb, 0), h = std::max(m.ascent + m.descent, 0);
    // A glyph 10 pels wide needs 2 bytes a row. With padding to 4 the file uses a stride of 4,
    // while the copy keeps 2.
    int32_t stride = ((w + 7) / 8 + pad - 1) / pad * pad, own = (w + 7) / 8;
    // The sum is made in 64 bits so that a large offset can't wrap round and pass the test.
    if (offsets[g] < 0 || int64_t(offsets[g]) + int64_t(stride) * h > total) return false;
    std::vector<uint8_t> rows(size_t(own) * h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t b = 0; b < own; ++b) {
        int32_t at = y * stride + b;
        // When bit and byte order differ, the bytes within a unit are stored in reverse: with a
        // unit of 4, byte 1 is fetched from position 2.
        if (unit > 1 && bitMsb != byteMsb) at = (at / unit) * unit + (unit - 1 - at % unit);
        uint8_t v = data[offsets[g] + at];
        // Glyph rows need the leftmost pel in the high bit, so bytes stored the other way are
        // mirrored: 0x01 becomes 0x80.
        if (!bitMsb) {
          uint8_t rev = 0;
          for (int i = 0; i < 8; ++i) rev |= ((v >> i) & 1) << (7 - i);
          v = rev;
        }
        rows[size_t(y) * own + b] = v;
      }
    out[g] = std::move(rows);
  }
  return true;
}

// Encoding of the file's code points to glyph indexes (single-byte codes,
// or the first row of a two-byte font).
bool ReadEncodings(PcfReader &r, const std::vector<TocEntry> &toc, int32_t map[256], int32_t &defaultGlyph) {
  uint32_t format;
  if (!OpenTable(r, toc, PCF_BDF_ENCODINGS, format)) return false;
  // The default character goes through an unsigned type so that a high byte of 0x80 or more
  // doesn't make it negative.
  int32_t min2 = r.I16(), max2 = r.I16(), min1 = r.I16(), max1 = r.I16(), def = uint16_t(r.I16());
  if (max2 < min2 || max1 < min1 || max2 > 255) return false;
  // The table is a grid with one row for each first byte. Columns 32 to 255 with the single row 0
  // make 224 entries.
  int32_t cols = max2 - min2 + 1, count = cols * (max1 - min1 + 1);
  std::vector<int32_t> index(count);
  // The index is read as unsigned because 0xFFFF marks a code that has no glyph.
  for (int32_t &i : index) i = uint16_t(r.I16());
  if (!r.ok()) return false;
  for (int c = 0; c < 256; ++c) map[c] = -1;
  // Single-byte codes lie in row 0, so a font whose rows start higher leaves the whole map at -1.
  if (min1 == 0)
    for (int32_t c = min2; c <= max2; ++c)
      if (index[c - min2] != 0xFFFF) map[c] = index[c - min2];
  // The default character is split into row and column: 0x0041 is row 0, column 65, which in a
  // grid starting at column 32 is entry 33.
  int32_t d1 = def >> 8, d2 = def & 0xFF;
  defaultGlyph = -1;
  if (d1 >= min1 && d1 <= max1 && d2 >= min2 && d2 <= max2) {
    int32_t i = index[(d1 - min1) * cols + d2 - min2];
    if (i != 0xFFFF) defaultGlyph = i;
  }
  return true;
}

// Code page 850 to ISO 8859-1 for the upper half (0: not in 8859-1).
const uint8_t kCp850ToLatin1[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x00,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xC1, 0xC2, 0xC0, 0xA9, 0x00, 0x00, 0x00, 0x00, 0xA2, 0xA5, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE3, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x00, 0xCD, 0xCE, 0xCF, 0x00, 0x00, 0x00, 0x00, 0xA6, 0xCC, 0x00,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0x00, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x00, 0xA0,
};

Glyph MakeGlyph(const RawMetric &m, std::vector<uint8_t> bits) {
  Glyph g;
  g.left = m.lsb;
  // A right edge left of the left edge is pulled back to it, giving width zero just as in
  // ReadBitmaps, so the stride in Ink agrees with the stored rows.
  g.right = std::max(m.rsb, m.lsb);
  g.advance = m.width;
  g.ascent = m.ascent;
  g.descent = m.descent;
  g.bits = std::move(bits);
  return g;
}

}  // namespace

// All checks come before the first write to `out`, so on failure the font is untouched and `why`
// holds the reason.
bool ReadPcf(const std::string &path, BitmapFont &out, std::string &why) {
  std::vector<uint8_t> data;
  if (!ReadFile(path, data)) return why = "cannot read " + path, false;
  PcfReader r(data);
  if (r.U32Lsb() != 0x70636601) return why = path + " is not a PCF font", false;
  uint32_t count = r.U32Lsb();
  if (count > 64) return why = path + ": bad table count", false;
  std::vector<TocEntry> toc;
  for (uint32_t i = 0; i < count; ++i) {
    TocEntry t;
    t.type = r.U32Lsb(), t.format = r.U32Lsb(), t.size = r.U32Lsb(), t.offset = r.U32Lsb();
    toc.push_back(t);
  }
  std::map<std::string, int32_t> props = ReadProperties(r, toc);
  std::vector<RawMetric> metrics;
  std::vector<std::vector<uint8_t>> bitmaps;
  int32_t map[256], defaultGlyph = -1;
  if (!ReadMetrics(r, toc, metrics)) return why = path + ": bad metrics table", false;
  if (!ReadBitmaps(r, toc, metrics, bitmaps)) return why = path + ": bad bitmap table", false;
  if (!ReadEncodings(r, toc, map, defaultGlyph)) return why = path + ": bad encoding table", false;
  // If the file names no usable default glyph, the space stands in, and glyph 0 if there is no
  // space either.
  if (defaultGlyph < 0 || defaultGlyph >= int32_t(metrics.size())) defaultGlyph = map[' '] >= 0 ? map[' '] : 0;
  for (int c = 0; c < 256; ++c) {
    int latin = c < 128 ? c : kCp850ToLatin1[c - 128];
    // Zero in the table means the character has no Latin-1 equivalent and takes the default glyph;
    // code 0 itself is exempt because its own value is zero. Code 0x81, for instance, is looked up
    // as 0xFC.
    int32_t g = latin > 0 || c == 0 ? map[latin] : -1;
    if (g < 0 || g >= int32_t(metrics.size())) g = defaultGlyph;
    out.glyphs[c] = MakeGlyph(metrics[g], bitmaps[g]);
  }
  out.ascent = out.descent = 0;
  // Control codes are left out, so their glyphs can't make the line taller.
  for (int c = 32; c < 256; ++c) {
    out.ascent = std::max<int32_t>(out.ascent, out.glyphs[c].ascent);
    out.descent = std::max<int32_t>(out.descent, out.glyphs[c].descent);
  }
  auto prop = [&](const char *name, int32_t fallback) {
    auto p = props.find(name);
    return p == props.end() ? fallback : p->second;
  };
  out.xHeight = prop("X_HEIGHT", out.glyphs['x'].ascent);
  // Position and thickness are at least 1, whatever the file says.
  out.underlinePosition = std::max(1, prop("UNDERLINE_POSITION", 1));
  out.underlineThickness = std::max(1, prop("UNDERLINE_THICKNESS", 1));
  // This is set on success alone, so a font that FontOf fills with substitute sizes isn't marked
  // as loaded by this function.
  out.loaded = true;
  return true;
}

// ---- the catalogue ----
namespace {

const char *kFontRoot = "/usr/share/fonts/X11/";

void AddFace(std::vector<FontFace> &faces, const char *face, const char *family, int32_t points10, bool fixed,
             const std::string &regular, const std::string &bold, const std::string &italic,
             const std::string &boldItalic) {
  FontFace f;
  f.face = face;
  f.family = family;
  f.pointSize10 = points10;
  f.fixed = fixed;
  // Match numbers start at 1 because 0 means no number in MatchFont. They follow catalogue order,
  // so inserting a face earlier changes the numbers of those after it.
  f.match = int32_t(faces.size()) + 1;
  // The order is fixed by the index FontOf computes: bold adds 1 and italic adds 2.
  f.files[0] = kFontRoot + regular;
  f.files[1] = kFontRoot + bold;
  f.files[2] = kFontRoot + italic;
  f.files[3] = kFontRoot + boldItalic;
  faces.push_back(f);
}

// One face of the 100-dpi package at the usual six sizes.
void AddScaledFace(std::vector<FontFace> &faces, const char *face, const char *stem, bool fixed, const char *italic) {
  for (int pt : {8, 10, 12, 14, 18, 24}) {
    char sz[8];
    // File names carry two digits, so size 8 is written as 08.
    snprintf(sz, sizeof sz, "%02d", pt);
    // For stem helv, style BO and size 12 this gives 100dpi/helvBO12-ISO8859-1.pcf.gz.
    auto file = [&](const std::string &style) { return "100dpi/" + std::string(stem) + style + sz + "-ISO8859-1.pcf.gz"; };
    AddFace(faces, face, face, pt * 10, fixed, file("R"), file("B"), file(italic), file(std::string("B") + italic));
  }
}

std::vector<FontFace> BuildFaces() {
  std::vector<FontFace> faces;
  for (int pt : {10, 12}) {
    std::string sz = std::to_string(pt);
    // The bold files serve the regular style as well, so asking for bold doesn't change how this
    // face looks.
    std::string b = "100dpi/helvB" + sz + "-ISO8859-1.pcf.gz", bo = "100dpi/helvBO" + sz + "-ISO8859-1.pcf.gz";
    AddFace(faces, "System Proportional", "System Proportional", pt * 10, false, b, b, bo, bo);
  }
  AddScaledFace(faces, "Helv", "helv", false, "O");
  AddScaledFace(faces, "Tms Rmn", "tim", false, "I");
  AddScaledFace(faces, "Courier", "cour", true, "O");
  // Cell fonts: point size from the cell height at the device resolution.
  struct Cell {
    const char *file;
    int32_t height;
  };
  for (Cell c : {Cell{"5x7-ISO8859-1", 7}, Cell{"6x10-ISO8859-1", 10}, Cell{"6x13-ISO8859-1", 13},
                 Cell{"7x14-ISO8859-1", 14}, Cell{"8x16", 16}, Cell{"9x18-ISO8859-1", 18},
                 Cell{"10x20-ISO8859-1", 20}, Cell{"12x24", 24}}) {
    std::string f = std::string("misc/") + c.file + ".pcf.gz";
    // The size is in tenths of a point: at 100 dots per inch, a height of 16 gives 11520 / 100 =
    // 115. One file serves all four styles.
    AddFace(faces, "System VIO", "System VIO", c.height * 720 / kFontResolution, true, f, f, f, f);
  }
  return faces;
}

std::mutex gFontLock;

}  // namespace

const std::vector<FontFace> &FontFaces() {
  // The list is built on first use and never changed, so pointers to its faces remain valid for
  // the life of the program.
  static const std::vector<FontFace> faces = BuildFaces();
  return faces;
}

const BitmapFont &FontOf(const FontFace &face, bool bold, bool italic) {
  // Fonts are keyed by file path, so faces and styles that share a file share one loaded font.
  // Entries are never removed and a map doesn't move them, so the returned reference stays good
  // after the lock is released.
  static std::map<std::string, BitmapFont> loaded;
  // The lock is held through loading, so a second thread waits and never sees a half-read font.
  std::lock_guard<std::mutex> hold(gFontLock);
  const std::string &file = face.files[(bold ? 1 : 0) + (italic ? 2 : 0)];
  auto it = loaded.find(file);
  if (it != loaded.end()) return it->second;
  // The entry is made before the file is read and stays after a failure, so a missing file is
  // tried and reported once.
  BitmapFont &font = loaded[file];
  std::string why;
  if (!ReadPcf(file, font, why)) {
    fprintf(stderr, "os2run: font %s: %s\n", face.face.c_str(), why.c_str());
    // Substitute sizes keep text measurable without the file: each character advances 8 and a line
    // is 12 + 4 = 16 high.
    for (Glyph &g : font.glyphs) g.advance = 8;
    font.ascent = 12;
    font.descent = 4;
  }
  return font;
}

// The first face is the 10-point System Proportional, so the order in BuildFaces decides the
// default.
const FontFace &DefaultFace() { return FontFaces().front(); }

namespace {

bool SameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(uint8_t(a[i])) != tolower(uint8_t(b[i]))) return false;
  return true;
}

}  // namespace

const FontFace *FindFace(const std::string &name, int32_t pointSize10) {
  // A size of 0 accepts any size, which gives the first one listed for the name.
  for (const FontFace &f : FontFaces())
    if (SameName(f.face, name) && (pointSize10 == 0 || f.pointSize10 == pointSize10)) return &f;
  return nullptr;
}

FONTMETRICS MetricsOf(const FontFace &face, uint16_t selection) {
  // The style picks the file, so this may load a font, and bold or italic can change the
  // measurements.
  const BitmapFont &font = FontOf(face, selection & FM_SEL_BOLD, selection & FM_SEL_ITALIC);
  FONTMETRICS m{};
  snprintf(m.szFamilyname, sizeof m.szFamilyname, "%s", face.family.c_str());
  snprintf(m.szFacename, sizeof m.szFacename, "%s", face.face.c_str());
  m.usCodePage = 850;
  // Tenths of a point become pels: 120 at 100 dots per inch is 12000 / 720, cut to 16.
  int32_t em = face.pointSize10 * kFontResolution / 720;
  m.lMaxAscender = font.ascent;
  m.lMaxDescender = font.descent;
  m.lMaxBaselineExt = font.ascent + font.descent;
  // The em height is held to the line height so that the internal leading computed from it can't
  // be negative.
  m.lEmHeight = std::min(em, m.lMaxBaselineExt);
  m.lXHeight = font.xHeight;
  m.lLowerCaseAscent = font.Of('d').ascent;
  m.lLowerCaseDescent = font.Of('p').descent;
  m.lInternalLeading = m.lMaxBaselineExt - m.lEmHeight;
  int32_t sum = 0, widest = 0;
  for (int c = 32; c < 127; ++c) sum += font.Of(uint8_t(c)).advance;
  for (int c = 32; c < 256; ++c) widest = std::max<int32_t>(widest, font.Of(uint8_t(c)).advance);
  // The average covers the 95 codes from 32 to 126, and adding 47 rounds to the nearest: a sum of
  // 620 gives 667 / 95 = 7.
  m.lAveCharWidth = (sum + 47) / 95;
  m.lMaxCharInc = widest;
  m.lEmInc = widest;
  // System Proportional is given the bold weight even when unselected, because its regular style
  // uses a bold file.
  m.usWeightClass = (selection & FM_SEL_BOLD) || face.face == "System Proportional" ? 7 : 5;
  m.usWidthClass = 5;
  m.sXDeviceRes = m.sYDeviceRes = kFontResolution;
  m.sFirstChar = 32;
  // The last character is stored relative to the first: 32 + 223 = 255. The default and break
  // characters are counted the same way, so 0 means the space.
  m.sLastChar = 255 - 32;
  m.sDefaultChar = 0;
  m.sBreakChar = 0;
  m.sNominalPointSize = m.sMinimumPointSize = m.sMaximumPointSize = int16_t(face.pointSize10);
  m.fsType = face.fixed ? FM_TYPE_FIXED : 0;
  m.fsSelection = selection;
  m.lSubscriptXSize = m.lSuperscriptXSize = m.lAveCharWidth * 2 / 3;
  m.lSubscriptYSize = m.lSuperscriptYSize = m.lEmHeight * 2 / 3;
  m.lSubscriptYOffset = m.lMaxDescender;
  m.lSuperscriptYOffset = m.lXHeight;
  m.lUnderscoreSize = font.underlineThickness;
  m.lUnderscorePosition = font.underlinePosition;
  m.lStrikeoutSize = font.underlineThickness;
  m.lStrikeoutPosition = std::max(1, font.xHeight / 2);
  m.lMatch = face.match;
  return m;
}

const FontFace *MatchFont(const FATTRS &a) {
  // The name may fill the whole field without a terminator, so its length is limited by the field
  // size.
  std::string name(a.szFacename, strnlen(a.szFacename, sizeof a.szFacename));
  if (name.empty()) return nullptr;
  const FontFace *first = nullptr;
  for (const FontFace &f : FontFaces()) {
    if (!SameName(f.face, name)) continue;
    // With a match number, the name and that number decide and the sizes are ignored in this pass.
    if (a.lMatch != 0) {
      if (f.match == a.lMatch) return &f;
      continue;
    }
    if (!first) first = &f;
    if (a.lMaxBaselineExt == 0 && a.lAveCharWidth == 0) continue;
    // Candidates are measured in their regular style, and each one measured may have its file
    // loaded.
    FONTMETRICS m = MetricsOf(f, 0);
    // A size of zero is a wildcard, so a height alone or a width alone can select a face.
    if ((a.lMaxBaselineExt == 0 || m.lMaxBaselineExt == a.lMaxBaselineExt) &&
        (a.lAveCharWidth == 0 || m.lAveCharWidth == a.lAveCharWidth))
      return &f;
  }
  if (a.lMatch != 0) {
    FATTRS again = a;
    // An unknown match number falls back to name and size. Clearing it first keeps this to a
    // single repeat.
    again.lMatch = 0;
    return MatchFont(again);
  }
  // Without a size the face's default (10 points, else its first) serves.
  if (first && a.lMaxBaselineExt == 0 && a.lAveCharWidth == 0) {
    const FontFace *ten = FindFace(name, 100);
    return ten ? ten : first;
  }
  // This is reached when the name is unknown or no size fits the one asked for; the caller must
  // handle null.
  return nullptr;
}

int32_t TextWidth(const BitmapFont &font, const char *text, size_t n) {
  int32_t w = 0;
  // Characters are taken as unsigned so that codes from 128 up select the upper half of the font.
  // The count sets the length, so a zero byte is measured like any other.
  for (size_t i = 0; i < n; ++i) w += font.Of(uint8_t(text[i])).advance;
  return w;
}

}  // namespace os2::gpi
