// PMGPI regions (device coordinates, right and top edges excluded) and
// the clipping of presentation spaces by a clip region.
//
// A region selected with GpiSetClipRegion belongs to the space until it is
// replaced: no other call may use it, and GpiIntersectClipRectangle and
// GpiExcludeClipRectangle change it (making one when there is none).
// GpiExcludeClipRectangle removes its rectangle with the boundary;
// GpiIntersectClipRectangle keeps the rectangle without its right and top
// edges, as rectangles are everywhere else.
#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"

namespace os2 {

using namespace gpi;

namespace {

// These calls build, change and query regions and keep the clip region of a presentation space.
// Each exported call takes the lock first, finds the space, then checks handles and guest records
// before it alters anything, so a rejected argument leaves the regions as they were. Calls that
// change or combine regions by handle go through FreeRegion, which refuses a region in use as a
// clip; plain queries accept one. The clip calls work on the region named by ps->clipRegion and
// raise ps->clipGeneration when they change it.
bool ReadRects(const RECTL *p, int32_t n, std::vector<Rect> &out) {
  std::vector<RECTL> raw;
  if (!ReadArray(p, n, raw, PMERR_INV_RECT)) return false;
  out.clear();
  for (const RECTL &r : raw) out.push_back(Rect::From(r));
  return true;
}

// A region not in use as a clip region, for the region calls.
Region *FreeRegion(uint32_t hrgn) {
  // The pointer is good for use under the caller's lock; null means the calling entry must fail
  // without touching a region.
  Region *r = FindRegion(hrgn);
  if (r && RegionIsClip(hrgn)) {
    ReportError(PMERR_REGION_IS_CLIP_REGION);
    return nullptr;
  }
  return r;
}

// Bounds of 2^27 each way give a width of 2^28, which still fits in 32 bits and leaves room for
// later offsets.
const Rect kEverything{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27};

}  // namespace

OS2API uint32_t GpiCreateRegion(uint32_t hps, int32_t count, const RECTL *rects) {
  Lock hold;
  std::vector<Rect> list;
  // A count of zero reads nothing from the program, so the pointer may then be null and the region
  // starts with an empty list.
  if (!FindPs(hps) || !ReadRects(rects, count, list)) return 0;
  return NewRegion(Region::FromRects(list));
}

OS2API uint32_t GpiSetRegion(uint32_t hps, uint32_t hrgn, int32_t count, const RECTL *rects) {
  Lock hold;
  std::vector<Rect> list;
  Region *r;
  // The rectangles are read before the assignment, so a bad array leaves the old shape in place.
  // The region is replaced under the same handle.
  if (!FindPs(hps) || !(r = FreeRegion(hrgn)) || !ReadRects(rects, count, list)) return 0;
  *r = Region::FromRects(list);
  return 1;
}

OS2API uint32_t GpiDestroyRegion(uint32_t hps, uint32_t hrgn) {
  Lock hold;
  // A region selected as a clip can't be deleted, because the space would keep its handle and
  // OwnClip uses the lookup result without testing it.
  if (!FindPs(hps) || !FreeRegion(hrgn)) return 0;
  DeleteRegion(hrgn);
  return 1;
}

OS2API int32_t GpiCombineRegion(uint32_t hps, uint32_t dest, uint32_t src1, uint32_t src2, int32_t mode) {
  Lock hold;
  if (!FindPs(hps)) return RGN_ERROR;
  // Both the target and the sources must be free of clip use, even though the sources are only
  // read.
  Region *d = FreeRegion(dest), *a = FreeRegion(src1);
  if (!d || !a) return RGN_ERROR;
  // A copy returns before src2 is looked up, so its handle doesn't matter in this mode.
  if (mode == CRGN_COPY) {
    *d = *a;
    return d->Complexity();
  }
  Region *b = FreeRegion(src2);
  if (!b) return RGN_ERROR;
  Region::Op op;
  switch (mode) {
    case CRGN_OR: op = Region::Op::Or; break;
    case CRGN_XOR: op = Region::Op::Xor; break;
    case CRGN_AND: op = Region::Op::And; break;
    case CRGN_DIFF: op = Region::Op::Diff; break;
    default: ReportError(PMERR_INV_REGION_CONTROL); return RGN_ERROR;
  }
  // The result is built in a separate region because dest may be the same handle as src1 or src2.
  // With dest equal to src2 and CRGN_DIFF, copying src1 into dest first would destroy the operand
  // still to be subtracted.
  Region result = *a;
  result.Combine(*b, op);
  *d = std::move(result);
  return d->Complexity();
}

OS2API uint32_t GpiOffsetRegion(uint32_t hps, uint32_t hrgn, const POINTL *offset) {
  Lock hold;
  Region *r;
  POINTL p;
  if (!FindPs(hps) || !(r = FreeRegion(hrgn)) || !ReadIn(offset, p)) return 0;
  r->Offset(p.x, p.y);
  return 1;
}

OS2API int32_t GpiQueryRegionBox(uint32_t hps, uint32_t hrgn, RECTL *box) {
  Lock hold;
  Region *r;
  // FindRegion is used here and not FreeRegion, so a program may still query a region that is
  // selected as a clip.
  if (!FindPs(hps) || !(r = FindRegion(hrgn))) return RGN_ERROR;
  if (!WriteOut(box, r->Bounds().ToRectl())) return RGN_ERROR;
  return r->Complexity();
}

// GpiQueryRegionRects: RGNRECT {ircStart (from 1), crc, crcReturned,
// ulDirection}; the rectangles bottom to top, left to right.
struct RGNRECT {
  uint32_t ircStart, crc, crcReturned, ulDirection;
};

OS2API uint32_t GpiQueryRegionRects(uint32_t hps, uint32_t hrgn, const RECTL *bound, RGNRECT *control, RECTL *out) {
  Lock hold;
  Region *r;
  RGNRECT c;
  if (!FindPs(hps) || !(r = FindRegion(hrgn)) || !ReadIn(control, c)) return 0;
  // The bound is applied to a copy, so the query leaves the region itself unchanged.
  Region part = *r;
  if (bound) {
    RECTL b;
    if (!ReadIn(bound, b)) return 0;
    part.IntersectWith(Rect::From(b));
  }
  std::vector<Rect> rects = part.Rects();
  // ircStart counts from 1, and zero is refused because the subtraction below would wrap to a huge
  // index.
  if (c.ircStart == 0) {
    ReportError(PMERR_INVALID_PARM);
    return 0;
  }
  std::vector<RECTL> chosen;
  // With 5 rectangles, ircStart 4 and crc 10, indexes 3 and 4 are taken and crcReturned becomes 2.
  // A start beyond the last rectangle succeeds with none.
  for (size_t i = c.ircStart - 1; i < rects.size() && chosen.size() < c.crc; ++i)
    chosen.push_back(rects[i].ToRectl());
  c.crcReturned = uint32_t(chosen.size());
  // A crc of zero asks for the number of rectangles alone. Nothing is chosen then, so WriteArray
  // succeeds even with a null output pointer.
  if (c.crc == 0) c.crcReturned = uint32_t(rects.size());
  if (!WriteArray(out, chosen.data(), chosen.size()) || !WriteOut(control, c)) return 0;
  return 1;
}

OS2API int32_t GpiPtInRegion(uint32_t hps, uint32_t hrgn, const POINTL *point) {
  Lock hold;
  Region *r;
  POINTL p;
  if (!FindPs(hps) || !(r = FindRegion(hrgn)) || !ReadIn(point, p)) return PRGN_ERROR;
  return r->Contains(p.x, p.y) ? PRGN_INSIDE : PRGN_OUTSIDE;
}

OS2API int32_t GpiRectInRegion(uint32_t hps, uint32_t hrgn, const RECTL *rect) {
  Lock hold;
  Region *r;
  RECTL rc;
  if (!FindPs(hps) || !(r = FindRegion(hrgn)) || !ReadIn(rect, rc)) return RRGN_ERROR;
  switch (r->Covers(Rect::From(rc))) {
    case 0: return RRGN_OUTSIDE;
    case 1: return RRGN_PARTIAL;
    default: return RRGN_INSIDE;
  }
}

OS2API int32_t GpiEqualRegion(uint32_t hps, uint32_t a, uint32_t b) {
  Lock hold;
  Region *ra, *rb;
  // Zero is kept for errors, so two valid regions that differ answer 1.
  if (!FindPs(hps) || !(ra = FindRegion(a)) || !(rb = FindRegion(b))) return 0;  // EQRGN_ERROR
  return *ra == *rb ? 2 : 1;  // EQRGN_EQUAL, EQRGN_NOTEQUAL
}

OS2API int32_t GpiPaintRegion(uint32_t hps, uint32_t hrgn) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  Region *r;
  if (!ps || !(r = FindRegion(hrgn))) return GPI_ERROR;
  PaintRegion(*ps, *r);
  return GPI_OK;
}

// ---- clipping ----
OS2API int32_t GpiSetClipRegion(uint32_t hps, uint32_t hrgn, uint32_t *previous) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return RGN_ERROR;
  // A zero handle skips these checks and leaves the space without a clip region.
  if (hrgn) {
    if (!FindRegion(hrgn)) return RGN_ERROR;
    // Selecting the region this space already has is allowed; one that clips another space is
    // refused.
    if (RegionIsClip(hrgn) && ps->clipRegion != hrgn) {
      ReportError(0x2034);  // PMERR_HRGN_BUSY
      return RGN_ERROR;
    }
  }
  uint32_t old = ps->clipRegion;
  // The old handle is stored before the selection changes, so a bad pointer fails the call with
  // the old clip still in force.
  if (previous && !WriteOut(previous, old)) return RGN_ERROR;
  // The old region goes back to the program (it keeps its handle even when
  // it asks for none back).
  ps->clipRegion = hrgn;
  // The places here that change a clip, this one, OwnClip and GpiOffsetClipRegion, all advance
  // this counter. A new call that alters the clip must do so too.
  ps->clipGeneration++;
  return ClipComplexity(*ps);
}

OS2API uint32_t GpiQueryClipRegion(uint32_t hps) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  return ps ? ps->clipRegion : 0;
}

OS2API int32_t GpiQueryClipBox(uint32_t hps, RECTL *box) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return RGN_ERROR;
  // This asks for the effective clip and not for ps->clipRegion, which may be zero.
  Region r = ClipInDevice(*ps);
  if (!WriteOut(box, r.Bounds().ToRectl())) return RGN_ERROR;
  return r.Complexity();
}

namespace {

// The space's clip region, made (everything) when it has none.
Region &OwnClip(PresentationSpace &ps) {
  // The new region gets an ordinary handle, so GpiQueryClipRegion can report it and a later
  // GpiSetClipRegion hands it back as the previous one.
  if (!ps.clipRegion) ps.clipRegion = NewRegion(Region(kEverything));
  ps.clipGeneration++;
  return *FindRegion(ps.clipRegion);
}

}  // namespace

OS2API int32_t GpiIntersectClipRectangle(uint32_t hps, const RECTL *rect) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  RECTL r;
  // The rectangle is read before OwnClip runs, so a bad pointer neither creates a clip region nor
  // advances the generation.
  if (!ps || !ReadIn(rect, r, PMERR_INV_RECT)) return RGN_ERROR;
  OwnClip(*ps).IntersectWith(Rect::From(r));
  return ClipComplexity(*ps);
}

OS2API int32_t GpiExcludeClipRectangle(uint32_t hps, const RECTL *rect) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  RECTL r;
  if (!ps || !ReadIn(rect, r, PMERR_INV_RECT)) return RGN_ERROR;
  // The added 1 turns inclusive edges into excluded ones: a rectangle from 10 to 20 becomes 10 to
  // 21, so column 20 is removed as well.
  OwnClip(*ps).Subtract(Rect{r.xLeft, r.yBottom, r.xRight + 1, r.yTop + 1});
  return ClipComplexity(*ps);
}

OS2API int32_t GpiOffsetClipRegion(uint32_t hps, const POINTL *offset) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  POINTL p;
  if (!ps || !ReadIn(offset, p)) return RGN_ERROR;
  // Without a clip region there is nothing to move, so none is made and the generation stays the
  // same.
  if (ps->clipRegion) {
    FindRegion(ps->clipRegion)->Offset(p.x, p.y);
    ps->clipGeneration++;
  }
  return ClipComplexity(*ps);
}

OS2API int32_t GpiPtVisible(uint32_t hps, const POINTL *point) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  POINTL p;
  if (!ps || !ReadIn(point, p)) return 0;  // PVIS_ERROR
  return ClipInDevice(*ps).Contains(p.x, p.y) ? 2 : 1;  // PVIS_VISIBLE, PVIS_INVISIBLE
}

OS2API int32_t GpiRectVisible(uint32_t hps, const RECTL *rect) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  RECTL r;
  // Zero means error, so the coverage result is shifted up by one: a partial cover of 1 returns 2.
  if (!ps || !ReadIn(rect, r)) return 0;  // RVIS_ERROR
  // RVIS_INVISIBLE 1, RVIS_PARTIAL 2, RVIS_VISIBLE 3.
  return ClipInDevice(*ps).Covers(Rect::From(r)) + 1;
}

namespace {

// Programs import these functions from PMGPI by number, so a number must stay with its function.
const ApiEntry kEntries[] = {
    OS2_ENTRY(362, GpiCombineRegion),
    OS2_ENTRY(370, GpiCreateRegion),
    OS2_ENTRY(388, GpiEqualRegion),
    OS2_ENTRY(391, GpiExcludeClipRectangle),
    OS2_ENTRY(396, GpiIntersectClipRectangle),
    OS2_ENTRY(405, GpiOffsetClipRegion),
    OS2_ENTRY(407, GpiOffsetRegion),
    OS2_ENTRY(409, GpiPaintRegion),
    OS2_ENTRY(419, GpiPtInRegion),
    OS2_ENTRY(420, GpiPtVisible),
    OS2_ENTRY(435, GpiQueryClipBox),
    OS2_ENTRY(436, GpiQueryClipRegion),
    OS2_ENTRY(481, GpiQueryRegionBox),
    OS2_ENTRY(494, GpiRectInRegion),
    OS2_ENTRY(495, GpiRectVisible),
    OS2_ENTRY(516, GpiSetClipRegion),
    OS2_ENTRY(546, GpiSetRegion),
    OS2_ENTRY(587, GpiQueryRegionRects),
    OS2_ENTRY(611, GpiDestroyRegion),
};
// This object is built during static initialization and passes the table on; nothing else here
// refers to it.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
