// A benchmark (not a test) of the drawing layer: filled rectangles, lines
// and text strings drawn per second into a desktop-sized memory bitmap.
#include <chrono>
#include <cstdio>
#include <random>

#include "guest/api.h"
#include "pm/gpi_paint.h"
#include "pm/gpi_state.h"

using namespace os2::gpi;

// Times the drawing layer by calling its entries directly, without a guest program. A memory
// device context, a presentation space and a 24-bit bitmap are set up in that order, and the
// bitmap must be selected before anything is drawn. Four workloads then share that space and one
// random sequence, each printing its rate. Rectangles are measured twice, through the GpiBox entry
// and through the internal FillRect, so the two rates can be compared.
OS2API uint32_t DevOpenDC(uint32_t, int32_t, const char *, int32_t, const void *, uint32_t);
OS2API uint32_t GpiCreatePS(uint32_t, uint32_t, const SIZEL *, uint32_t);
OS2API uint32_t GpiCreateBitmap(uint32_t, const void *, uint32_t, const void *, const void *);
OS2API uint32_t GpiSetBitmap(uint32_t, uint32_t);
OS2API uint32_t GpiCreateLogColorTable(uint32_t, uint32_t, int32_t, int32_t, int32_t, const int32_t *);
OS2API uint32_t GpiSetColor(uint32_t, int32_t);
OS2API uint32_t GpiMove(uint32_t, const POINTL *);
OS2API int32_t GpiLine(uint32_t, const POINTL *);
OS2API int32_t GpiBox(uint32_t, int32_t, const POINTL *, int32_t, int32_t);
OS2API int32_t GpiCharStringAt(uint32_t, const POINTL *, int32_t, const char *);

namespace {

// Whatever the callable does counts, including picking random points and setting colours. 200000
// calls in 0.5 s print as 400000 per second.
template <class F> void Measure(const char *what, int count, F draw) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) draw(i);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("%-40s %10.0f per second\n", what, count / s);
}

}  // namespace

int main() {
  uint32_t hdc = DevOpenDC(1, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size{0, 0};
  uint32_t hps = GpiCreatePS(1, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
  BITMAPINFOHEADER2 info{};
  // cbFix says how much of the header is filled in: 16 bytes reach just past cBitCount.
  info.cbFix = 16, info.cx = kDesktopWidth, info.cy = kDesktopHeight, info.cPlanes = 1, info.cBitCount = 24;
  GpiSetBitmap(hps, GpiCreateBitmap(hps, &info, 0, nullptr, nullptr));
  // In RGB mode a colour is a 24-bit value and not a table index, which the colours computed below
  // rely on.
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  // The fixed seed gives every run the same shapes, so rates can be compared between runs.
  std::mt19937 random(1);
  auto point = [&] { return POINTL{int32_t(random() % kDesktopWidth), int32_t(random() % kDesktopHeight)}; };
  Measure("filled rectangles 100 x 50 (GpiBox)", 200000, [&](int i) {
    // The box includes its far corner, so adding 99 and 49 gives 100 x 50 pixels; the Rect below
    // excludes its far edge and adds 100 and 50.
    POINTL a = point(), b{a.x + 99, a.y + 49};
    // The unsigned product wraps and its low 24 bits scatter the colours: i = 1 gives 0x3779B1.
    GpiSetColor(hps, int32_t(i * 2654435761u & 0xFFFFFF));
    GpiMove(hps, &a);
    GpiBox(hps, 1, &b, 0, 0);
  });
  Measure("filled rectangles 100 x 50 (WinFillRect's)", 200000, [&](int i) {
    POINTL a = point();
    // Taken anew for each rectangle, so locking and the lookup by FindPs are part of the measured
    // cost.
    Lock hold;
    FillRect(*FindPs(hps), Rect{a.x, a.y, a.x + 100, a.y + 50}, i * 2654435761u & 0xFFFFFF);
  });
  Measure("lines of random length (GpiLine)", 200000, [&](int) {
    POINTL a = point(), b = point();
    GpiMove(hps, &a);
    GpiLine(hps, &b);
  });
  Measure("text strings of 24 characters", 200000, [&](int) {
    POINTL a = point();
    GpiCharStringAt(hps, &a, 24, "The quick brown fox jump");
  });
  return 0;
}
