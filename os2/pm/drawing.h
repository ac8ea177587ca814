// The window system on the drawing layer (pm/gpi_*): the presentation
// spaces the window system hands out are the drawing layer's spaces,
// drawing into the desktop framebuffer at their window's origin within the
// region the window system gives them; regions passed by handle
// (WinInvalidateRegion ...) are the drawing layer's regions; errors and
// system colours are the window system's, and both take one lock.
//
// Coordinates here are a space's device coordinates (the window's own)
// unless a name says "screen".
#pragma once

#include <cstdint>
#include <string>

#include "pm/pm_types.h"

namespace os2::pm {

struct PresentationSpace;

// A drawing-layer space for the window system's record: its target is the
// framebuffer at the record's origin, clipped by the record's clip (both
// read when the space draws).  Returns the space's handle.
uint32_t CreateDrawingSpace(PresentationSpace *record);
void DestroyDrawingSpace(uint32_t hps);
// True when hps is any drawing-layer space (no error reported).
bool IsDrawingSpace(uint32_t hps);

// Metrics of text: a space's current font, or (hps 0) the fixed cell the
// window system lays out its own windows with.
struct FontMetrics {
  int32_t averageWidth = 8, height = 16, ascender = 12, descender = 4;
};
FontMetrics MetricsOn(uint32_t hps);
int32_t TextWidthOn(uint32_t hps, const std::string &text);
// Gives the space the font that a PP_FONTNAMESIZE text names
// ("<points>.<face>" with ".Bold", ".Italic", ".Underscore", ".Strikeout"
// or ".Outline" behind) as the font of its default character set; the
// face's nearest size when it lacks that one; nothing for an unknown face.
void UseFontNameSize(uint32_t hps, const std::string &text);
// Gives the space the fixed-cell font (the controls paint with it, so
// what they draw matches how they lay out).
void UseCellFont(uint32_t hps);

// Drawing on a space; colours are RGB.  A space without a target draws
// nothing.
void FillOn(uint32_t hps, const Rect &r, uint32_t rgb);
void InvertOn(uint32_t hps, const Rect &r);
// Text with its baseline at y, overpainting nothing but the glyphs.
void TextOn(uint32_t hps, int32_t x, int32_t baseline, const std::string &text, uint32_t rgb);
// A line under `width` pels from x, where the space's font underscores
// text with its baseline at y.
void UnderlineOn(uint32_t hps, int32_t x, int32_t baseline, int32_t width, uint32_t rgb);
// RGB of a colour value as the space reads it (its colour table, RGB
// mode, CLR_ and SYSCLR_ values); `background` for CLR_DEFAULT as a
// background colour.
uint32_t ColorOn(uint32_t hps, int32_t value, bool background);

// The framebuffer itself (screen coordinates).
void FillScreen(const Region &area, uint32_t rgb);
// Moves the pels of `area` by (dx, dy), only where `clip` allows.
void ScrollScreen(const Rect &area, int32_t dx, int32_t dy, const Region &clip);

// Regions by handle (GpiCreateRegion's); false (error reported) for a
// bad handle.
bool ReadRegionHandle(uint32_t hrgn, Region *out);
bool WriteRegionHandle(uint32_t hrgn, const Region &r);

// Window device contexts: a context whose spaces draw in the window.
uint32_t NewWindowDc(uint32_t hwnd);
// The window a space draws in through its window device context, else 0.
uint32_t WindowOfSpace(uint32_t hps);

}  // namespace os2::pm
