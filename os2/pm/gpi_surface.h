// Drawing surfaces and the pel operations on them.
//
// A surface is a grid of pels, each an RGB value 0x00RRGGBB, row 0 at the
// bottom (PM's coordinates).  The desktop framebuffer is one, every memory
// bitmap another; a bitmap's bit count only tells how its pels read and
// write as bits and how colours map onto a monochrome bitmap (black or
// white, whichever is nearer).  Mixes and raster operations work on the 24
// bits of the RGB values.
//
// Painting goes through a Clip: the rectangles of the surface a
// presentation space may touch (its visible and clip regions, cut to the
// surface), kept as a plain list in surface coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/gpi_region.h"

namespace os2::gpi {

class Surface {
 public:
  Surface(int32_t width, int32_t height, int bitCount = 32, uint32_t fill = 0xFFFFFF);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  bool Mono() const { return bitCount_ == 1; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  uint32_t *Row(int32_t y) { return &pels_[size_t(y) * width_]; }
  const uint32_t *Row(int32_t y) const { return &pels_[size_t(y) * width_]; }
  uint32_t Pel(int32_t x, int32_t y) const { return pels_[size_t(y) * width_ + x]; }
  void SetPel(int32_t x, int32_t y, uint32_t rgb) { pels_[size_t(y) * width_ + x] = rgb; }
  // The colour as this surface stores it (black or white on a mono one).
  uint32_t Storable(uint32_t rgb) const;
  void Fill(uint32_t rgb);

 private:
  int32_t width_, height_;
  int bitCount_;
  std::vector<uint32_t> pels_;
};

// The desktop framebuffer every window draws into (1024 x 768).
Surface &Desktop();
constexpr int32_t kDesktopWidth = 1024, kDesktopHeight = 768;

// A foreground or background mix (FM_* / BM_*) of a source colour with the
// pel below.
uint32_t Mix(int32_t mix, uint32_t src, uint32_t dst);
// A raster operation (ROP_*: any 8-bit code over pattern, source, target).
uint32_t Rop3(uint8_t rop, uint32_t pat, uint32_t src, uint32_t dst);

struct Clip {
  std::vector<Rect> rects;  // disjoint, surface coordinates
  Rect bounds;
  bool Contains(int32_t x, int32_t y) const;
  static Clip Of(const Region &region, const Rect &surfaceBounds);
};

// An 8 x 8 area pattern: bit (x & 7) of row (y & 7), counted from the
// pattern's reference point.
struct Pattern {
  uint8_t rows[8];
  bool Solid() const;
  bool Blank() const;
  bool Bit(int32_t x, int32_t y) const { return (rows[y & 7] >> (7 - (x & 7))) & 1; }
};
// The pattern of a PATSYM_* symbol.
const Pattern &PatternOf(int32_t symbol);

// How an area is painted: pattern 1s take the foreground colour and mix,
// 0s the background colour and mix.
struct AreaPaint {
  uint32_t fg = 0, bg = 0xFFFFFF;
  int32_t mix = 2, backMix = 5;
  const Pattern *pattern = nullptr;  // nullptr: solid
  int32_t patternX = 0, patternY = 0;  // reference point on the surface
};

// Paints the pels x0..x1 (inclusive) of row y, clipped.
void PaintSpan(Surface &s, const Clip &clip, int32_t y, int32_t x0, int32_t x1, const AreaPaint &paint);
// Paints a rectangle (exclusive right and top), clipped.
void PaintRect(Surface &s, const Clip &clip, const Rect &r, const AreaPaint &paint);
// One pel in a colour and mix, clipped.
void PaintPel(Surface &s, const Clip &clip, int32_t x, int32_t y, uint32_t rgb, int32_t mix);

}  // namespace os2::gpi
