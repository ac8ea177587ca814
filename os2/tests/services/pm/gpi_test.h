// The PMGPI entries for the drawing tests, and a fixture that draws into a
// memory bitmap and reads its pels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/api.h"
#include "pm/gpi_state.h"

using os2::gpi::POINTL;
using os2::gpi::RECTL;
using os2::gpi::SIZEL;

// In the tests, calls returning uint32_t give a handle or a flag, with 0 for failure, while those
// returning int32_t give codes such as GPI_OK and GPI_ERROR, a region's complexity or a pel's
// colour.
OS2API uint32_t DevOpenDC(uint32_t, int32_t, const char *, int32_t, const void *, uint32_t);
OS2API uint32_t DevCloseDC(uint32_t);
OS2API uint32_t DevQueryCaps(uint32_t, int32_t, int32_t, int32_t *);
OS2API uint32_t GpiCreatePS(uint32_t, uint32_t, const SIZEL *, uint32_t);
OS2API uint32_t GpiDestroyPS(uint32_t);
// Decides how later colour arguments are read: as RGB values after LCOLF_RGB, as table indexes
// after a reset with LCOLF_DEFAULT.
OS2API uint32_t GpiCreateLogColorTable(uint32_t, uint32_t, int32_t, int32_t, int32_t, const int32_t *);
OS2API uint32_t GpiSetColor(uint32_t, int32_t);
OS2API uint32_t GpiSetBackColor(uint32_t, int32_t);
OS2API uint32_t GpiSetMix(uint32_t, int32_t);
OS2API uint32_t GpiSetBackMix(uint32_t, int32_t);
OS2API uint32_t GpiSetPattern(uint32_t, int32_t);
OS2API uint32_t GpiSetLineType(uint32_t, int32_t);
// Takes a 16.16 fixed-point width for lines drawn directly, whereas the geometric width below is a
// plain integer used when a path is stroked.
OS2API uint32_t GpiSetLineWidth(uint32_t, int32_t);
OS2API uint32_t GpiSetLineWidthGeom(uint32_t, int32_t);
OS2API uint32_t GpiSetArcParams(uint32_t, const os2::gpi::ARCPARAMS *);
OS2API uint32_t GpiMove(uint32_t, const POINTL *);
OS2API int32_t GpiLine(uint32_t, const POINTL *);
OS2API int32_t GpiPolyLine(uint32_t, int32_t, const POINTL *);
OS2API int32_t GpiBox(uint32_t, int32_t, const POINTL *, int32_t, int32_t);
// The last argument is a 16.16 multiplier applied to the arc parameters; the centre is the current
// position.
OS2API int32_t GpiFullArc(uint32_t, int32_t, int32_t);
// The point is the centre, followed by multiplier, start angle and sweep in 16.16. The current
// position moves to the end of the arc.
OS2API int32_t GpiPartialArc(uint32_t, const POINTL *, int32_t, int32_t, int32_t);
OS2API int32_t GpiPointArc(uint32_t, const POINTL *);
OS2API int32_t GpiPolygons(uint32_t, uint32_t, const os2::gpi::POLYGON *, uint32_t, uint32_t);
OS2API int32_t GpiSetPel(uint32_t, const POINTL *);
// Gives the colour in the current mode, RGB value or index, and GPI_ALTERROR for a point outside
// the bitmap.
OS2API int32_t GpiQueryPel(uint32_t, const POINTL *);
OS2API uint32_t GpiBeginArea(uint32_t, uint32_t);
OS2API int32_t GpiEndArea(uint32_t);
OS2API uint32_t GpiBeginPath(uint32_t, int32_t);
OS2API uint32_t GpiEndPath(uint32_t);
OS2API int32_t GpiFillPath(uint32_t, int32_t, int32_t);
// Uses the path up: a second stroke of the same path fails with PMERR_PATH_UNKNOWN.
OS2API int32_t GpiStrokePath(uint32_t, int32_t, uint32_t);
// Returns a new region that the caller has to destroy.
OS2API uint32_t GpiPathToRegion(uint32_t, int32_t, int32_t);
OS2API uint32_t GpiCreateRegion(uint32_t, int32_t, const RECTL *);
OS2API uint32_t GpiDestroyRegion(uint32_t, uint32_t);
// The order is space, destination, two sources, operation. The destination may not be the selected
// clip region.
OS2API int32_t GpiCombineRegion(uint32_t, uint32_t, uint32_t, uint32_t, int32_t);
OS2API int32_t GpiQueryRegionBox(uint32_t, uint32_t, RECTL *);
OS2API int32_t GpiPaintRegion(uint32_t, uint32_t);
// The last argument receives the previous clip region, which is then the caller's to destroy; it
// may be null.
OS2API int32_t GpiSetClipRegion(uint32_t, uint32_t, uint32_t *);
OS2API int32_t GpiIntersectClipRectangle(uint32_t, const RECTL *);
// Excludes the right and top edges as well, while the intersection above treats them as outside.
OS2API int32_t GpiExcludeClipRectangle(uint32_t, const RECTL *);
OS2API uint32_t GpiCreateBitmap(uint32_t, const void *, uint32_t, const void *, const void *);
OS2API uint32_t GpiDeleteBitmap(uint32_t);
OS2API uint32_t GpiSetBitmap(uint32_t, uint32_t);
OS2API int32_t GpiSetBitmapBits(uint32_t, int32_t, int32_t, const uint8_t *, const void *);
OS2API int32_t GpiQueryBitmapBits(uint32_t, int32_t, int32_t, uint8_t *, void *);
OS2API uint32_t GpiQueryBitmapInfoHeader(uint32_t, void *);
OS2API int32_t GpiBitBlt(uint32_t, uint32_t, int32_t, const POINTL *, int32_t, uint32_t);
OS2API int32_t GpiCreateLogFont(uint32_t, const char *, int32_t, const os2::gpi::FATTRS *);
OS2API uint32_t GpiSetCharSet(uint32_t, int32_t);
OS2API uint32_t GpiDeleteSetId(uint32_t, int32_t);
OS2API uint32_t GpiQueryFontMetrics(uint32_t, int32_t, os2::gpi::FONTMETRICS *);
OS2API int32_t GpiQueryFonts(uint32_t, uint32_t, const char *, int32_t *, int32_t, os2::gpi::FONTMETRICS *);
OS2API uint32_t GpiQueryWidthTable(uint32_t, int32_t, int32_t, int32_t *);
OS2API int32_t GpiCharStringAt(uint32_t, const POINTL *, int32_t, const char *);
OS2API int32_t GpiCharStringPosAt(uint32_t, const POINTL *, const RECTL *, uint32_t, int32_t, const char *,
                                  const int32_t *);
OS2API uint32_t GpiQueryTextBox(uint32_t, int32_t, const char *, int32_t, POINTL *);

// A memory device context with a bitmap of w x h pels selected, a space on
// it in RGB mode, and the bitmap filled with white.
class GpiCanvas : public ::testing::Test {
 protected:
  // Call this from SetUp. Its ASSERTs leave only Open itself, but gtest then skips the test body
  // and still runs TearDown.
  void Open(int32_t w, int32_t h, int bitCount = 24);
  void TearDown() override;
  // Returns the colour as 0xRRGGBB; y counts upwards from the bottom row.
  uint32_t Pel(int32_t x, int32_t y) const;
  // Count of pels of the colour inside a rectangle (exclusive right/top).
  int32_t Count(uint32_t rgb, int32_t l, int32_t b, int32_t r, int32_t t) const;
  // Bounds (exclusive right/top) of the pels that differ from `background`.
  RECTL Changed(uint32_t background = 0xFFFFFF) const;
  // Sets every pel directly, whatever clip region, mix or colour the space has.
  void Fill(uint32_t rgb);
  // Zero means not created, which TearDown checks before it releases anything.
  uint32_t hdc = 0, hps = 0, hbm = 0;
  int32_t width = 0, height = 0;
};

// Shortens the tests and gives braced lists of points a type to loop over.
POINTL Pt(int32_t x, int32_t y);
