// Drawing on a presentation space: what the GPI entries and the window
// manager's drawing calls (WinFillRect, WinDrawText ...) have in common.
// Every routine takes the space's attributes, target and clipping, and
// draws nothing when the space has no target.  Coordinates are the
// space's device coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/gpi_state.h"

namespace os2::gpi {

// Cosmetic lines in the space's line colour, mix, type and width, from the
// current position through the points; the first pel of the first line is
// drawn only when the line starts a figure (after a move), so joined lines
// never paint a pel twice.  The current position ends at the last point.
void DrawLines(PresentationSpace &ps, const std::vector<POINTL> &points);
// The cosmetic outlines of figures (each closed figure closed).
void DrawOutlines(PresentationSpace &ps, const std::vector<Figure> &figures);

// Paints a region (device coordinates) with the space's area attributes,
// or with one colour and mix.
void PaintRegion(PresentationSpace &ps, const Region &region);
void PaintRegion(PresentationSpace &ps, const Region &region, uint32_t rgb, int32_t mix);
// Fills a rectangle (exclusive right and top) with one colour, overpaint.
void FillRect(PresentationSpace &ps, const Rect &r, uint32_t rgb);
// Inverts the pels of a rectangle.
void InvertRect(PresentationSpace &ps, const Rect &r);

// A blit into the space: the target rectangle `dst` (device
// coordinates, exclusive right and top) from the rectangle of a source
// surface (its device coordinates; nullptr for operations without a
// source), stretched or compressed to the nearest pel; a monochrome
// source's 1s become `monoFg`, its 0s `monoBg`.  The pattern is the space's
// area pattern in its colour and background colour.
struct BlitSource {
  const Surface *surface;
  int32_t originX, originY;
  Rect rect;
};
// `halftone` leaves every other pel (a checkerboard) alone.
void Blit(PresentationSpace &ps, const Rect &dst, const BlitSource *src, uint8_t rop, uint32_t monoFg,
          uint32_t monoBg, bool halftone = false);

// Characters: each one's reference point at the pen position, which
// advances by the glyph's width (or by `advances[i]`); the background
// cell is painted when the background mix is not BM_LEAVEALONE.  `clip`
// (device coordinates) limits the pels when given; `lines` adds
// FATTR_SEL_UNDERSCORE or FATTR_SEL_STRIKEOUT to the font's own.  Returns
// the pen position after the last character.
POINTL DrawChars(PresentationSpace &ps, POINTL start, const char *text, size_t n, const int32_t *advances,
                 const Rect *clip, uint16_t lines = 0);
// The extent of a string: width and the font's ascender and descender.
struct TextExtent {
  int32_t width, ascender, descender;
};
TextExtent MeasureChars(const PresentationSpace &ps, const char *text, size_t n);

}  // namespace os2::gpi
