// PMWIN drawing of bitmaps and pointers: WinDrawBitmap, a blit of a
// bitmap (selected anywhere or nowhere) into a presentation space, and
// WinDrawPointer, a pointer's or icon's picture.
#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"
#include "pm/pm_state.h"
#include "pm/pointers.h"

namespace os2 {

using namespace gpi;

namespace {

enum : uint32_t { DBM_INVERT = 1, DBM_HALFTONE = 2, DBM_STRETCH = 4, DBM_IMAGEATTRS = 8 };

}  // namespace

// pptlDst is a POINTL (the lower left corner), or with DBM_STRETCH a RECTL
// to fill.  A monochrome bitmap's 1s take clrFore and its 0s clrBack, or
// the space's colours with DBM_IMAGEATTRS.
OS2API uint32_t WinDrawBitmap(uint32_t hps, uint32_t hbm, const RECTL *source, const void *target, int32_t fore,
                              int32_t back, uint32_t fl) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  Bitmap *bm = ps ? FindBitmap(hbm) : nullptr;
  if (!bm) return 0;
  Rect from = bm->surface->Bounds();
  if (source) {
    RECTL r;
    if (!ReadIn(source, r, PMERR_INV_RECT)) return 0;
    from = Rect::From(r);
  }
  Rect to;
  if (fl & DBM_STRETCH) {
    RECTL r;
    if (!ReadIn(static_cast<const RECTL *>(target), r, PMERR_INV_RECT)) return 0;
    to = Rect::From(r);
  } else {
    POINTL p;
    if (!ReadIn(static_cast<const POINTL *>(target), p, PMERR_INV_COORDINATE)) return 0;
    to = {p.x, p.y, p.x + from.right - from.left, p.y + from.top - from.bottom};
  }
  if ((fl & DBM_IMAGEATTRS) == 0 && (!ValidColor(fore) || !ValidColor(back))) {
    ReportError(PMERR_INV_COLOR_ATTR);
    return 0;
  }
  uint32_t fg = ResolveColor(*ps, fl & DBM_IMAGEATTRS ? ps->attrs.color : fore, false);
  uint32_t bg = ResolveColor(*ps, fl & DBM_IMAGEATTRS ? ps->attrs.backColor : back, true);
  BlitSource src{bm->surface.get(), 0, 0, from};
  Blit(*ps, to, &src, fl & DBM_INVERT ? uint8_t(ROP_NOTSRCCOPY) : uint8_t(ROP_SRCCOPY), fg, bg, fl & DBM_HALFTONE);
  return 1;
}

// The picture with its lower left corner at (x, y).  DP_HALFTONED (1)
// leaves every other pel, DP_INVERTED (2) inverts the picture; DP_MINI (4)
// draws it at its full size, as no pointer here has a mini picture.
OS2API uint32_t WinDrawPointer(uint32_t hps, int32_t x, int32_t y, uint32_t hptr, uint32_t fs) {
  pm::PmLock lock;
  PointerImage image;
  if (!pm::PointerImageOf(hptr, &image)) {
    pm::SetError(pm::PMERR_INVALID_HPTR);
    return 0;
  }
  return DrawPointerOnSpace(hps, x, y, image, fs & 3) ? 1 : 0;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(730, WinDrawBitmap),
    OS2_ENTRY(732, WinDrawPointer),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
