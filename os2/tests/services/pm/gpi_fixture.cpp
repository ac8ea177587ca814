/*
 * Builds the off-screen canvas the drawing tests use and reads its pels back. Open makes a device
 * context, a space and a bitmap in that order, since each call needs the handle before it, and
 * TearDown undoes this. Fill and Pel reach the bitmap's surface directly under the lock, not
 * through the drawing calls; Count and Changed scan it through Pel.
 */
#include "gpi_test.h"

using namespace os2::gpi;

POINTL Pt(int32_t x, int32_t y) { return {x, y}; }

void GpiCanvas::Open(int32_t w, int32_t h, int bitCount) {
  width = w, height = h;
  hdc = DevOpenDC(1, OD_MEMORY, "*", 0, nullptr, 0);
  ASSERT_NE(hdc, 0u);
  SIZEL size{0, 0};
  hps = GpiCreatePS(1, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(hps, 0u);
  BITMAPINFOHEADER2 info{};
  info.cbFix = 16;
  info.cx = uint32_t(w), info.cy = uint32_t(h), info.cPlanes = 1, info.cBitCount = uint16_t(bitCount);
  hbm = GpiCreateBitmap(hps, &info, 0, nullptr, nullptr);
  ASSERT_NE(hbm, 0u);
  ASSERT_EQ(GpiSetBitmap(hps, hbm), 0u);
  ASSERT_EQ(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr), 1u);
  Fill(0xFFFFFF);
}

void GpiCanvas::TearDown() {
  // A handle is still 0 if Open stopped early. The bitmap is deselected before it is deleted.
  if (hps) {
    GpiSetBitmap(hps, 0);
    GpiDestroyPS(hps);
  }
  if (hbm) GpiDeleteBitmap(hbm);
  if (hdc) DevCloseDC(hdc);
  TakeLastError();
}

void GpiCanvas::Fill(uint32_t rgb) {
  Lock hold;
  FindBitmap(hbm)->surface->Fill(rgb);
}

uint32_t GpiCanvas::Pel(int32_t x, int32_t y) const {
  Lock hold;
  return FindBitmap(hbm)->surface->Pel(x, y);
}

int32_t GpiCanvas::Count(uint32_t rgb, int32_t l, int32_t b, int32_t r, int32_t t) const {
  int32_t n = 0;
  for (int32_t y = b; y < t; ++y)
    for (int32_t x = l; x < r; ++x) n += Pel(x, y) == rgb;
  return n;
}

RECTL GpiCanvas::Changed(uint32_t background) const {
  // Starts inside out so that the first differing pel sets all four sides; with none, (width,
  // height, 0, 0) is returned.
  RECTL box{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (Pel(x, y) != background) {
        box.xLeft = std::min(box.xLeft, x), box.yBottom = std::min(box.yBottom, y);
        box.xRight = std::max(box.xRight, x + 1), box.yTop = std::max(box.yTop, y + 1);
      }
  return box;
}
