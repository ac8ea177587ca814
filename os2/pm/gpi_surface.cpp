// Surfaces, mixes, raster operations, patterns and clipped painting.
#include "pm/gpi_surface.h"

#include <algorithm>

#include "pm/gpi_types.h"

namespace os2::gpi {

// Pels are kept as RGB values in one array, and area painting comes down to horizontal runs.
// PaintSpan and PaintRect cut a request against the rectangles of a Clip and hand what remains to
// PaintRun, which chooses foreground or background by pattern bit and leaves uniform patterns to
// PaintSolidRun. Colours pass through Storable before these painters write them, so a monochrome
// surface receives only black or white. The runs index rows without bounds checks, so the Clip
// must have been cut to the same surface, as Clip::Of does.
Surface::Surface(int32_t width, int32_t height, int bitCount, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bitCount_(bitCount),
      pels_(size_t(width_) * height_, 0) {
  Fill(fill);
}

uint32_t Surface::Storable(uint32_t rgb) const {
  rgb &= 0xFFFFFF;
  if (!Mono()) return rgb;
  // Nearer to white than to black by the sum of the components.
  uint32_t sum = (rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
  // The sum runs from 0 to 765, so 383 is just past half: 0x808080 sums to 384 and becomes white,
  // 0x7F7F7F sums to 381 and becomes black.
  return sum >= 383 ? 0xFFFFFF : 0;
}

void Surface::Fill(uint32_t rgb) { std::fill(pels_.begin(), pels_.end(), Storable(rgb)); }

Surface &Desktop() {
  // Built on the first call, starting black; later callers get the same surface, so whatever is
  // painted stays until painted over.
  static Surface desktop(kDesktopWidth, kDesktopHeight, 32, 0);
  return desktop;
}

uint32_t Mix(int32_t mix, uint32_t s, uint32_t d) {
  uint32_t r;
  switch (mix) {
    case FM_OR: r = s | d; break;
    case FM_XOR: r = s ^ d; break;
    case FM_LEAVEALONE: r = d; break;
    case FM_AND: r = s & d; break;
    case FM_SUBTRACT: r = ~s & d; break;
    case FM_MASKSRCNOT: r = s & ~d; break;
    case FM_ZERO: r = 0; break;
    case FM_NOTMERGESRC: r = ~(s | d); break;
    case FM_NOTXORSRC: r = ~(s ^ d); break;
    case FM_INVERT: r = ~d; break;
    case FM_MERGESRCNOT: r = s | ~d; break;
    case FM_NOTCOPYSRC: r = ~s; break;
    case FM_MERGENOTSRC: r = ~s | d; break;
    case FM_NOTMASKSRC: r = ~(s & d); break;
    case FM_ONE: r = ~0u; break;
    default: r = s; break;  // FM_OVERPAINT, FM_DEFAULT
  }
  // The inverting mixes set the unused top byte, so it is cleared here. FM_SUBTRACT of 0xFF0000
  // from 0xFFFFFF gives 0x00FFFF.
  return r & 0xFFFFFF;
}

uint32_t Rop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case ROP_SRCCOPY: return s & 0xFFFFFF;
    case ROP_SRCPAINT: return (s | d) & 0xFFFFFF;
    case ROP_SRCAND: return s & d & 0xFFFFFF;
    case ROP_SRCINVERT: return (s ^ d) & 0xFFFFFF;
    case ROP_PATCOPY: return p & 0xFFFFFF;
    case ROP_DSTINVERT: return ~d & 0xFFFFFF;
    case ROP_ZERO: return 0;
    case ROP_ONE: return 0xFFFFFF;
    default: break;
  }
  // Bit i of the code is the result for pattern, source and target bits
  // (i >> 2, i >> 1, i) & 1: the union of the minterms it selects.
  uint32_t r = 0;
  // Works on all 24 bits at once. Code 0xCC selects i = 2, 3, 6 and 7, the four cases where the
  // source bit is set, so their union is simply s.
  for (int i = 0; i < 8; ++i) {
    if (!((rop >> i) & 1)) continue;
    uint32_t term = (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    r |= term;
  }
  return r & 0xFFFFFF;
}

bool Clip::Contains(int32_t x, int32_t y) const {
  // A quick rejection only: the rectangles may leave gaps inside the bounds, so a hit still has to
  // be confirmed below.
  if (!bounds.Contains(x, y)) return false;
  for (const Rect &r : rects)
    if (r.Contains(x, y)) return true;
  return false;
}

Clip Clip::Of(const Region &region, const Rect &surfaceBounds) {
  Clip c;
  // Cut a copy, because IntersectWith changes the region it is called on and the caller's must
  // stay whole.
  Region cut = region;
  cut.IntersectWith(surfaceBounds);
  c.rects = cut.Rects();
  c.bounds = cut.Bounds();
  return c;
}

bool Pattern::Solid() const {
  for (uint8_t r : rows)
    if (r != 0xFF) return false;
  return true;
}

bool Pattern::Blank() const {
  for (uint8_t r : rows)
    if (r != 0) return false;
  return true;
}

const Pattern &PatternOf(int32_t symbol) {
  // Rows from the reference point upwards, leftmost pel in the high bit.
  static const Pattern kPatterns[20] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // 0 default = solid
      {{0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77}},  // DENSE1
      {{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}},  // DENSE2
      {{0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD, 0xAA}},  // DENSE3
      {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // DENSE4
      {{0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55}},  // DENSE5
      {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},  // DENSE6
      {{0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},  // DENSE7
      {{0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},  // DENSE8
      {{0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},  // VERT
      {{0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},  // HORIZ
      {{0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},  // DIAG1, rising
      {{0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},  // DIAG2, rising
      {{0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44}},  // DIAG3, falling
      {{0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66}},  // DIAG4, falling
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // NOSHADE
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // SOLID
      {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // HALFTONE
      {{0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},  // HATCH
      {{0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55}},  // DIAGHATCH
  };
  static const Pattern kBlank{{0, 0, 0, 0, 0, 0, 0, 0}};
  if (symbol == PATSYM_BLANK) return kBlank;
  // An unknown symbol falls back to entry 0 and paints solid instead of reading outside the table.
  return kPatterns[symbol >= 0 && symbol < 20 ? symbol : 0];
}

namespace {

void PaintSolidRun(Surface &s, int32_t y, int32_t x0, int32_t x1, uint32_t rgb, int32_t mix) {
  uint32_t *row = s.Row(y);
  if (mix == FM_OVERPAINT || mix == FM_DEFAULT) {
    // x1 is inclusive while std::fill stops before its end, hence the + 1.
    std::fill(row + x0, row + x1 + 1, s.Storable(rgb));
    return;
  }
  if (mix == FM_LEAVEALONE) return;
  uint32_t src = s.Storable(rgb);
  for (int32_t x = x0; x <= x1; ++x) row[x] = s.Storable(Mix(mix, src, row[x]));
}

void PaintRun(Surface &s, int32_t y, int32_t x0, int32_t x1, const AreaPaint &p) {
  // The null test must come first, since Solid reads the rows.
  if (!p.pattern || p.pattern->Solid()) return PaintSolidRun(s, y, x0, x1, p.fg, p.mix);
  if (p.pattern->Blank()) return PaintSolidRun(s, y, x0, x1, p.bg, p.backMix);
  uint32_t *row = s.Row(y);
  uint32_t fg = s.Storable(p.fg), bg = s.Storable(p.bg);
  for (int32_t x = x0; x <= x1; ++x) {
    // Bit masks its arguments with 7, so pels left of or below the reference point continue the
    // tiling: an offset of -1 becomes 7, the last column.
    bool on = p.pattern->Bit(x - p.patternX, y - p.patternY);
    int32_t mix = on ? p.mix : p.backMix;
    if (mix != FM_LEAVEALONE) row[x] = s.Storable(Mix(mix, on ? fg : bg, row[x]));
  }
}

}  // namespace

void PaintSpan(Surface &s, const Clip &clip, int32_t y, int32_t x0, int32_t x1, const AreaPaint &paint) {
  if (y < clip.bounds.bottom || y >= clip.bounds.top) return;
  for (const Rect &r : clip.rects) {
    if (y < r.bottom || y >= r.top) continue;
    // Turns the exclusive right edge into an inclusive one: a span 0..9 on a rectangle from 5 to 8
    // paints 5..7. As the rectangles are disjoint, no pel is painted twice, which would undo an
    // FM_XOR.
    int32_t a = std::max(x0, r.left), b = std::min(x1, r.right - 1);
    if (a <= b) PaintRun(s, y, a, b, paint);
  }
}

void PaintRect(Surface &s, const Clip &clip, const Rect &rect, const AreaPaint &paint) {
  for (const Rect &r : clip.rects) {
    Rect part = rect.Intersect(r);
    for (int32_t y = part.bottom; y < part.top; ++y) PaintRun(s, y, part.left, part.right - 1, paint);
  }
}

void PaintPel(Surface &s, const Clip &clip, int32_t x, int32_t y, uint32_t rgb, int32_t mix) {
  // The clip test must precede Pel and SetPel, which do not check their coordinates.
  if (!clip.Contains(x, y) || mix == FM_LEAVEALONE) return;
  s.SetPel(x, y, s.Storable(Mix(mix, s.Storable(rgb), s.Pel(x, y))));
}

}  // namespace os2::gpi
