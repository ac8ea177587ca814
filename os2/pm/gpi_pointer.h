// Pointer and icon images: the AND and XOR masks of a pointer with its
// optional colour image, as the system pointers, pointer and icon files
// (RT_POINTER resources) and WinCreatePointerIndirect's bitmaps give them,
// and their drawing.
//
// Where the AND bit is 0 a pel shows the colour image (or, without one,
// white for an XOR 1 and black for an XOR 0); where it is 1, an XOR 1
// inverts the pel below and an XOR 0 leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/gpi_surface.h"

namespace os2::gpi {

struct PointerImage {
  int32_t width = 0, height = 0;
  int32_t hotX = 0, hotY = 0;
  std::vector<uint8_t> andMask, xorMask;  // one byte per pel, row 0 at the bottom
  std::vector<uint32_t> color;            // RGB pels, empty for a monochrome image
  bool Valid() const { return width > 0 && height > 0; }
};

// The image of a system pointer or icon (SPTR_*); an unknown id gives the
// arrow.
const PointerImage &SystemPointerImage(uint32_t id);
// Reads a pointer or icon file ("BA", "CI", "CP", "IC", "PT"); false with
// a reason for a malformed one.  The first image of an array is taken.
bool PointerImageFromFile(const uint8_t *data, size_t size, PointerImage &out, std::string &why);
// An image from a mask surface of twice the height (XOR mask below, AND
// mask above) and an optional colour surface.
PointerImage PointerImageFromSurfaces(const Surface &mask, const Surface *color, int32_t hotX, int32_t hotY);

// Draws the image with its lower left corner at (x, y) of the surface.
// DP_HALFTONED (1) draws every other pel, DP_INVERTED (2) inverts the
// image's opaque pels.
void DrawPointerImage(Surface &s, const Clip &clip, int32_t x, int32_t y, const PointerImage &image, uint32_t fs);

// ---- on the handles of the drawing layer (they take its lock) ----
// The image of bitmaps as WinCreatePointerIndirect gets them: the mask
// (twice the height) and an optional colour bitmap (0).  The image is a
// copy: drawing into the bitmaps later does not change it.  False with the
// error reported for a bad handle or a bitmap still selected
// (PMERR_HBITMAP_BUSY).
bool PointerImageFromBitmaps(uint32_t hbmMask, uint32_t hbmColor, int32_t hotX, int32_t hotY, PointerImage &out);
// Bitmaps that hold an image: a 1-bit mask of twice its height and, for
// a colour image, a 24-bit colour bitmap (else 0).
void BitmapsOfPointerImage(const PointerImage &image, uint32_t &hbmMask, uint32_t &hbmColor);
// Draws the image with its lower left corner at (x, y), device coordinates
// of the space; false (error reported) for a bad space.
bool DrawPointerOnSpace(uint32_t hps, int32_t x, int32_t y, const PointerImage &image, uint32_t fs);

}  // namespace os2::gpi
