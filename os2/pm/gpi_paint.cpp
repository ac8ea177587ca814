// Lines, region fills and characters on a presentation space's target.
#include "pm/gpi_paint.h"

#include <algorithm>
#include <cmath>

namespace os2::gpi {
namespace {

// The line types as runs of drawn and skipped pels, repeated along a line.
struct LineStyle {
  // One entry per pel of the pattern, true where it is drawn. It must not be empty, since the
  // phase is taken modulo its size.
  std::vector<bool> bits;
};

const LineStyle &StyleOf(int32_t type) {
  auto make = [](std::initializer_list<int> runs) {
    LineStyle s;
    bool on = true;
    // Runs alternate, starting with drawn pels: {4, 4} is four on and four off. {0, 1} has an
    // empty drawn run and one skipped pel, so nothing appears.
    for (int r : runs) {
      s.bits.insert(s.bits.end(), size_t(r), on);
      on = !on;
    }
    return s;
  };
  static const LineStyle kStyles[10] = {
      make({1}),                      // default = solid
      make({1, 2}),                   // dot
      make({4, 4}),                   // short dash
      make({8, 3, 1, 3}),             // dash dot
      make({1, 1, 1, 4}),             // double dot
      make({12, 4}),                  // long dash
      make({8, 2, 1, 2, 1, 2}),       // dash double dot
      make({1}),                      // solid
      make({0, 1}),                   // invisible
      make({1, 1}),                   // alternate
  };
  // A type outside the table gets entry 0, the solid line. The table is static, so the reference
  // stays valid for LinePainter to hold.
  return kStyles[type >= 0 && type < 10 ? type : 0];
}

// Rounds a 16.16 fixed-point width to whole pels, at least one: 0x18000 (1.5) gives 2, 0x14000
// (1.25) gives 1.
int32_t CosmeticWidth(int32_t fixed) {
  if (fixed <= 0) return 1;
  return std::max(1, int32_t((fixed + 0x8000) >> 16));
}

// Collects or paints the pels of cosmetic lines: one pel wide they go to
// the surface at once; wider lines become squares gathered into a region
// and painted once, so a mix touches every pel once.
class LinePainter {
 public:
  // Colour, mix, width and style are taken once here, so attribute changes during the painter's
  // life have no effect. The space and target are held by reference and must outlive it.
  LinePainter(PresentationSpace &ps, Target &t)
      : ps_(ps), t_(t), clip_(ClipOf(ps, t)), rgb_(ResolveColor(ps, ps.attrs.color, false)),
        mix_(ps.attrs.mix == FM_DEFAULT ? FM_OVERPAINT : ps.attrs.mix), width_(CosmeticWidth(ps.attrs.lineWidth)),
        style_(StyleOf(ps.attrs.lineType)) {}
  // Wide lines reach the surface only here, when the painter goes out of scope. Painting their
  // overlapping pieces directly would apply an inverting mix more than once.
  ~LinePainter() {
    if (spans_.empty()) return;
    Region r = Region::FromSpans(std::move(spans_));
    AreaPaint p;
    p.fg = rgb_;
    p.mix = mix_;
    for (const Rect &rc : r.Rects())
      for (int32_t y = rc.bottom; y < rc.top; ++y) PaintSpan(*t_.surface, clip_, y, rc.left, rc.right - 1, p);
  }
  void Line(POINTL a, POINTL b, bool first) {
    // The first pel of a continued segment was already drawn as the last of the one before.
    // Segments 0 to 3 and 3 to 6 give pels 0 to 3, then 4 to 6, and the skipped pel does not
    // advance the pattern.
    bool skip = !first;
    xMajor_ = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    LinePels(a.x, a.y, b.x, b.y, [&](int32_t x, int32_t y) {
      if (skip) {
        skip = false;
        return;
      }
      // The phase lives in the presentation space and counts blank pels too, so the pattern runs
      // on across corners and from one call to the next.
      bool on = style_.bits[ps_.linePhase++ % style_.bits.size()];
      if (on) Pel(x, y);
    });
  }

 private:
  void Pel(int32_t x, int32_t y) {
    // From here on coordinates are the target's, so the destructor adds no origin to the gathered
    // spans.
    x += t_.originX, y += t_.originY;
    if (width_ == 1) return PaintPel(*t_.surface, clip_, x, y, rgb_, mix_);
    // Wide across the line: a column of pels under a flat line, a row
    // beside a steep one.
    int32_t k = (width_ - 1) / 2;
    if (xMajor_)
      for (int32_t d = 0; d < width_; ++d) spans_.push_back({y - k + d, x, x});
    else
      spans_.push_back({y, x - k, x - k + width_ - 1});
  }
  bool xMajor_ = true;
  PresentationSpace &ps_;
  Target &t_;
  const Clip &clip_;
  uint32_t rgb_;
  int32_t mix_, width_;
  const LineStyle &style_;
  std::vector<Region::Span> spans_;
};

}  // namespace

void DrawLines(PresentationSpace &ps, const std::vector<POINTL> &points) {
  if (points.empty()) return;
  Target t;
  if (TargetOf(ps, t)) {
    LinePainter painter(ps, t);
    POINTL from = ps.position;
    for (const POINTL &p : points) {
      // The start pel is drawn only while startPelPending is set; after one segment it is cleared,
      // so corners are not drawn twice.
      painter.Line(from, p, ps.startPelPending);
      ps.startPelPending = false;
      from = p;
    }
  }
  // The flag and the current position move on even when there is no target to draw on.
  ps.startPelPending = false;
  ps.position = points.back();
}

void DrawOutlines(PresentationSpace &ps, const std::vector<Figure> &figures) {
  for (const Figure &f : figures) {
    if (f.points.empty()) continue;
    std::vector<POINTL> pts;
    for (const PointD &p : f.points) {
      POINTL q{RoundPel(p.x), RoundPel(p.y)};
      if (pts.empty() || q.x != pts.back().x || q.y != pts.back().y) pts.push_back(q);
    }
    if (f.closed && pts.size() > 1) pts.push_back(pts.front());
    // DrawLines starts from the current position and moves it, so the position is borrowed for the
    // outline and put back afterwards.
    POINTL keep = ps.position;
    ps.position = pts.front();
    ps.startPelPending = true;
    // The line pattern starts afresh with each figure.
    ps.linePhase = 0;
    // A lone point is passed as a line to itself, which draws one pel; leaving out the first point
    // would give DrawLines an empty list, and it would draw nothing.
    if (pts.size() == 1) DrawLines(ps, pts);
    else DrawLines(ps, std::vector<POINTL>(pts.begin() + 1, pts.end()));
    ps.position = keep;
  }
}

void PaintRegion(PresentationSpace &ps, const Region &region) {
  Target t;
  if (!TargetOf(ps, t)) return;
  const Clip &clip = ClipOf(ps, t);
  AreaPaint paint = AreaPaintOf(ps, t);
  // A band's xs are pairs of left and right edges shared by its rows from bottom to top, hence the
  // step of two.
  for (const Region::Band &b : region.Bands())
    for (size_t i = 0; i < b.xs.size(); i += 2)
      PaintRect(*t.surface, clip, Rect{b.xs[i], b.bottom, b.xs[i + 1], b.top}.Offset(t.originX, t.originY), paint);
}

// Paints with the colour and mix given, where the other overload takes its paint from the area
// attributes of the space.
void PaintRegion(PresentationSpace &ps, const Region &region, uint32_t rgb, int32_t mix) {
  Target t;
  if (!TargetOf(ps, t)) return;
  const Clip &clip = ClipOf(ps, t);
  AreaPaint paint;
  paint.fg = rgb;
  paint.mix = mix;
  for (const Rect &r : region.Rects()) PaintRect(*t.surface, clip, r.Offset(t.originX, t.originY), paint);
}

void FillRect(PresentationSpace &ps, const Rect &r, uint32_t rgb) {
  if (!r.Empty()) PaintRegion(ps, Region(r), rgb, FM_OVERPAINT);
}

void InvertRect(PresentationSpace &ps, const Rect &r) {
  // The colour 0 is only a filler: an inverting mix depends on the destination alone.
  if (!r.Empty()) PaintRegion(ps, Region(r), 0, FM_INVERT);
}

namespace {

// The source pels a blit reads, copied first so that a blit within one
// surface reads the pels as they were.
struct SourceImage {
  int32_t width = 0, height = 0;
  bool mono = false;
  std::vector<uint32_t> pels;
  std::vector<bool> present;  // inside the source surface
};

// Row 0 of the copy is the bottom row of the source rectangle, matching the upward y that Blit
// uses to index it.
SourceImage CopySource(const BlitSource &src) {
  SourceImage img;
  const Rect &area = src.rect;
  img.width = area.right - area.left;
  img.height = area.top - area.bottom;
  img.mono = src.surface->Mono();
  img.pels.resize(size_t(img.width) * img.height);
  img.present.resize(img.pels.size());
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      int32_t sx = area.left + x + src.originX, sy = area.bottom + y + src.originY;
      // Pels beyond the source surface stay marked absent, and Blit leaves the destination
      // untouched there.
      if (sx < 0 || sy < 0 || sx >= src.surface->Width() || sy >= src.surface->Height()) continue;
      img.pels[size_t(y) * img.width + x] = src.surface->Pel(sx, sy);
      img.present[size_t(y) * img.width + x] = true;
    }
  return img;
}

}  // namespace

void Blit(PresentationSpace &ps, const Rect &dst, const BlitSource *src, uint8_t rop, uint32_t monoFg,
          uint32_t monoBg, bool halftone) {
  Target t;
  // The empty checks also protect the scaling below, which divides by the destination's width and
  // height.
  if (!TargetOf(ps, t) || dst.Empty() || (src && src->rect.Empty())) return;
  SourceImage img;
  if (src) img = CopySource(*src);
  AreaPaint paint = AreaPaintOf(ps, t);
  const Clip &clip = ClipOf(ps, t);
  Surface &s = *t.surface;
  int32_t dw = dst.right - dst.left, dh = dst.top - dst.bottom;
  for (const Rect &part : clip.rects) {
    Rect area = dst.Offset(t.originX, t.originY).Intersect(part);
    for (int32_t y = area.bottom; y < area.top; ++y) {
      uint32_t *row = s.Row(y);
      // Measured from the whole destination rectangle, not the clipped part, so clipping does not
      // shift the picture or its scaling.
      int32_t dy = y - t.originY - dst.bottom;
      // Scales by truncation: 4 source rows on 8 destination rows are read as 0, 0, 1, 1, 2, 2, 3,
      // 3. As dy stays below dh, the result stays below the source height; 64 bits keep the
      // product from overflowing.
      int32_t sy = src ? int32_t(int64_t(dy) * img.height / dh) : 0;
      for (int32_t x = area.left; x < area.right; ++x) {
        int32_t dx = x - t.originX - dst.left;
        // Skips alternate pels in a checkerboard anchored at the destination's corner, leaving
        // what was there.
        if (halftone && ((dx + dy) & 1)) continue;
        uint32_t sp = 0;
        if (src) {
          size_t i = size_t(sy) * img.width + size_t(int64_t(dx) * img.width / dw);
          if (!img.present[i]) continue;
          sp = img.pels[i];
          // On a colour target, set source pels take monoFg and clear ones monoBg; between two
          // monochrome surfaces the bits pass unchanged.
          if (img.mono && !s.Mono()) sp = sp ? monoFg : monoBg;
        }
        // Without a pattern the foreground is used throughout.
        uint32_t pp = !paint.pattern || paint.pattern->Bit(x - paint.patternX, y - paint.patternY) ? paint.fg : paint.bg;
        // Pattern and source are brought to the surface's own pel form before they are combined
        // with the destination, and the result is converted again before it is stored.
        row[x] = s.Storable(Rop3(rop, s.Storable(pp), s.Storable(sp), row[x]));
      }
    }
  }
}

TextExtent MeasureChars(const PresentationSpace &ps, const char *text, size_t n) {
  CurrentFont f = FontOfPs(ps);
  // Height comes from the font, not the characters, so an empty string still reports the full text
  // box.
  return {TextWidth(*f.font, text, n), f.font->ascent, f.font->descent};
}

namespace {

// Paints a glyph's ink rows as runs of set pels.
void PaintGlyph(Surface &s, const Clip &clip, const Glyph &g, int32_t x, int32_t base, const AreaPaint &ink) {
  int32_t w = g.right - g.left, h = g.ascent + g.descent;
  for (int32_t row = 0; row < h; ++row) {
    // Glyph rows count down from the top: with ascent 7 and descent 2 they run from base + 6 to
    // base - 2.
    int32_t y = base + g.ascent - 1 - row;
    int32_t col = 0;
    while (col < w) {
      while (col < w && !g.Ink(col, row)) ++col;
      int32_t start = col;
      while (col < w && g.Ink(col, row)) ++col;
      // Blank columns at the end of a row leave an empty run, which is not painted.
      if (col > start) PaintSpan(s, clip, y, x + g.left + start, x + g.left + col - 1, ink);
    }
  }
}

Clip Narrowed(const Clip &clip, const Rect &r) {
  Clip c;
  for (const Rect &part : clip.rects) {
    Rect x = part.Intersect(r);
    if (!x.Empty()) c.rects.push_back(x);
  }
  c.bounds = clip.bounds.Intersect(r);
  return c;
}

}  // namespace

POINTL DrawChars(PresentationSpace &ps, POINTL start, const char *text, size_t n, const int32_t *advances,
                 const Rect *clipRect, uint16_t lines) {
  CurrentFont f = FontOfPs(ps);
  f.selection |= lines;
  POINTL pen = start;
  Target t;
  // With no target the loop below still runs, because the caller needs the final pen position.
  bool drawing = TargetOf(ps, t);
  Clip narrowed;
  const Clip *clip = nullptr;
  if (drawing) {
    clip = &ClipOf(ps, t);
    if (clipRect) {
      narrowed = Narrowed(*clip, clipRect->Offset(t.originX, t.originY));
      // `clip` now points at the local copy, which therefore has to live until the loop ends.
      clip = &narrowed;
    }
  }
  AreaPaint ink, cell;
  if (drawing) {
    ink.fg = ResolveColor(ps, ps.attrs.color, false);
    ink.mix = ps.attrs.mix == FM_DEFAULT ? FM_OVERPAINT : ps.attrs.mix;
    cell.fg = ResolveColor(ps, ps.attrs.backColor, true);
    cell.mix = ps.attrs.backMix == BM_DEFAULT ? BM_LEAVEALONE : ps.attrs.backMix;
  }
  const BitmapFont &font = *f.font;
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps codes from 128 up in the table's upper half where char is signed.
    const Glyph &g = font.Of(uint8_t(text[i]));
    // Advances from the caller replace the font's widths, for the cell and the drawn lines as well
    // as the pen.
    int32_t advance = advances ? advances[i] : g.advance;
    if (drawing) {
      int32_t x = pen.x + t.originX, base = pen.y + t.originY;
      // The background goes down before the ink, or it would cover the glyph.
      if (cell.mix != FM_LEAVEALONE)
        PaintRect(*t.surface, *clip, {x, base - font.descent, x + advance, base + font.ascent}, cell);
      PaintGlyph(*t.surface, *clip, g, x, base, ink);
      // The line spans the full advance, so it runs unbroken through spaces and adjoining
      // characters.
      if (f.selection & FATTR_SEL_UNDERSCORE)
        for (int32_t k = 0; k < font.underlineThickness; ++k)
          PaintSpan(*t.surface, *clip, base - font.underlinePosition - k, x, x + advance - 1, ink);
      if (f.selection & FATTR_SEL_STRIKEOUT)
        PaintSpan(*t.surface, *clip, base + std::max(1, font.xHeight / 2), x, x + advance - 1, ink);
    }
    pen.x += advance;
  }
  return pen;
}

}  // namespace os2::gpi
