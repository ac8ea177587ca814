// PMGPI bitmaps and blits: GpiCreateBitmap, GpiSetBitmap (into a memory
// device context), the bits in and out, and GpiBitBlt with every 8-bit
// raster operation.
//
// A bitmap keeps the colour table it was made or last set with for its
// own bit count, so bits read back in that format come back as they went
// in; other formats take the default tables.  In a blit a monochrome
// source into a colour target turns 1s into the target's colour and 0s
// into its background colour; anything drawn into a monochrome bitmap
// becomes black or white, whichever is nearer.  A stretched or compressed
// blit samples the nearest source pel.
#include <algorithm>
#include <cstring>

#include "pm/gpi_bitmap.h"
#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"

namespace os2 {

using namespace gpi;

namespace {

// Follows the space to its device context and on to the bitmap. A missing context, one that isn't
// a memory context and one without a bitmap all report the same error. The result can be null, and
// both callers turn that into GPI_ALTERROR.
Bitmap *SelectedBitmap(PresentationSpace &ps) {
  DeviceContext *dc = ps.hdc ? FindDc(ps.hdc) : nullptr;
  if (!dc || dc->kind != DcKind::Memory || !dc->bitmap) {
    ReportError(PMERR_NO_BITMAP_SELECTED);
    return nullptr;
  }
  return FindBitmap(dc->bitmap);
}

// The table is taken over only when the bit counts agree, which keeps its length right for the
// bitmap. Setting 4-bit data into an 8-bit bitmap, for instance, leaves the bitmap's table alone.
void Adopt(Bitmap &bm, const BitmapFormat &f) {
  if (f.bitCount == bm.bitCount && !f.table.empty()) bm.table = f.table;
}

bool ReadBits(const void *p, const BitmapFormat &f, int32_t rows, std::vector<uint8_t> &out) {
  out.resize(f.Stride() * size_t(rows));
  // Testing for emptiness first lets a call with zero rows succeed even when `p` is null.
  if (out.empty() || (p && guest::Read(out.data(), p, out.size()))) return true;
  ReportError(PMERR_INVALID_PARM);
  return false;
}

}  // namespace

OS2API uint32_t GpiCreateBitmap(uint32_t hps, const void *header, uint32_t options, const void *init,
                                const void *info) {
  Lock hold;
  if (!FindPs(hps)) return 0;
  BitmapFormat f, data;
  // Only the size and bit count are wanted here, so the flags ask for no table but insist on a
  // valid size.
  if (!ReadFormat(header, false, true, f)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  // The data's own format needs its colour table but not a size: the width can be filled in below,
  // and the row count comes from `f`.
  if ((options & CBM_INIT) && !ReadFormat(info, true, false, data)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  std::vector<uint8_t> bits;
  if (options & CBM_INIT) {
    // Must precede ReadBits, which works out the number of bytes to read from this format.
    if (data.cx <= 0) data.cx = f.cx;
    if (!ReadBits(init, data, f.cy, bits)) return 0;
  }
  // Every failing check lies above this line, so no error return leaves a new bitmap behind.
  Bitmap &bm = NewBitmap(f.cx, f.cy, f.bitCount);
  // Adopt may replace this table below, but only for initial data of the same bit count.
  bm.table = DefaultTable(f.bitCount);
  if (options & CBM_INIT) {
    DecodeRows(data, bits.data(), 0, f.cy, *bm.surface);
    Adopt(bm, data);
  }
  return bm.handle;
}

OS2API uint32_t GpiDeleteBitmap(uint32_t hbm) {
  Lock hold;
  Bitmap *bm = FindBitmap(hbm);
  if (!bm) return 0;
  // Deleting a selected bitmap would leave its device context holding a dead handle, so it has to
  // be deselected first.
  if (bm->selectedIn) {
    ReportError(PMERR_BITMAP_IS_SELECTED);
    return 0;
  }
  DeleteBitmap(hbm);
  return 1;
}

OS2API uint32_t GpiSetBitmap(uint32_t hps, uint32_t hbm) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return HBM_ERROR;
  DeviceContext *dc = ps->hdc ? FindDc(ps->hdc) : nullptr;
  if (!dc || dc->kind != DcKind::Memory) {
    ReportError(PMERR_INCOMPATIBLE_BITMAP);
    return HBM_ERROR;
  }
  // The new bitmap is fully checked before anything changes, so a failure keeps the old selection.
  // A handle of 0 skips the checks and just deselects.
  Bitmap *next = nullptr;
  if (hbm) {
    if (!(next = FindBitmap(hbm))) return HBM_ERROR;
    // Selecting a bitmap again into the context that already holds it is allowed.
    if (next->selectedIn && next->selectedIn != dc->handle) {
      ReportError(PMERR_BITMAP_IN_USE);
      return HBM_ERROR;
    }
  }
  uint32_t previous = dc->bitmap;
  // The old bitmap is released before the new one is marked. If both are the same bitmap, the
  // reverse order would end with it selected but marked as free.
  if (Bitmap *old = previous ? FindBitmap(previous) : nullptr) old->selectedIn = 0;
  dc->bitmap = hbm;
  if (next) next->selectedIn = dc->handle;
  // Counted up on every successful call, also when the selection stays the same.
  ps->clipGeneration++;
  return previous;
}

OS2API int32_t GpiSetBitmapBits(uint32_t hps, int32_t start, int32_t count, const uint8_t *bits, const void *info) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  Bitmap *bm;
  if (!ps || !(bm = SelectedBitmap(*ps))) return GPI_ALTERROR;
  BitmapFormat f;
  if (!ReadFormat(info, true, false, f)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return GPI_ALTERROR;
  }
  if (f.cx <= 0) f.cx = bm->surface->Width();
  // After this test at least one row remains from `start`, so the subtraction below gives a
  // positive number.
  if (start < 0 || start >= bm->surface->Height()) {
    ReportError(PMERR_INV_SCAN_START);
    return GPI_ALTERROR;
  }
  if (count < 0) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ALTERROR;
  }
  // Rows past the end are dropped and the return value tells how many were used: height 100, start
  // 90 and count 20 give 10.
  int32_t n = std::min(count, bm->surface->Height() - start);
  std::vector<uint8_t> data;
  if (!ReadBits(bits, f, n, data)) return GPI_ALTERROR;
  DecodeRows(f, data.data(), start, n, *bm->surface);
  // A count of 0 stores no rows but still reaches this line, so it can be used to change the table
  // alone.
  Adopt(*bm, f);
  return n;
}

OS2API int32_t GpiQueryBitmapBits(uint32_t hps, int32_t start, int32_t count, uint8_t *bits, void *info) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  Bitmap *bm;
  if (!ps || !(bm = SelectedBitmap(*ps))) return GPI_ALTERROR;
  BitmapFormat f;
  if (!ReadFormat(info, false, false, f)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return GPI_ALTERROR;
  }
  // The caller's header only chooses the bit count; its size and table are replaced by the
  // bitmap's.
  f.cx = bm->surface->Width();
  f.cy = bm->surface->Height();
  f.table = f.bitCount == bm->bitCount ? bm->table : DefaultTable(f.bitCount);
  if (start < 0 || start >= f.cy) {
    ReportError(PMERR_INV_SCAN_START);
    return GPI_ALTERROR;
  }
  if (count < 0) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ALTERROR;
  }
  int32_t n = std::min(count, f.cy - start);
  // The header and table are written before the bits, so they're already filled in if writing the
  // bits fails.
  if (!WriteFormat(info, f)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return GPI_ALTERROR;
  }
  // Without a buffer the caller gets the header, the table and the row count only.
  if (!bits) return n;
  std::vector<uint8_t> out(f.Stride() * size_t(n));
  EncodeRows(*bm->surface, start, n, f, out.data());
  return WriteArray(bits, out.data(), out.size()) ? n : GPI_ALTERROR;
}

OS2API uint32_t GpiQueryBitmapInfoHeader(uint32_t hbm, void *header) {
  Lock hold;
  Bitmap *bm = FindBitmap(hbm);
  uint32_t cbFix;
  if (!bm || !ReadIn(header, cbFix, PMERR_INV_INFO_TABLE)) return 0;
  // The upper limit also keeps the copies below within the 64 bytes of `raw`.
  if (cbFix != 12 && (cbFix < 16 || cbFix > 64)) {
    ReportError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  uint8_t raw[64] = {};
  memcpy(raw, &cbFix, 4);
  if (cbFix == 12) {
    BITMAPINFOHEADER h{12, uint16_t(bm->surface->Width()), uint16_t(bm->surface->Height()), 1,
                       uint16_t(bm->bitCount)};
    memcpy(raw, &h, 12);
  } else {
    BITMAPINFOHEADER2 h{};
    h.cbFix = cbFix;
    h.cx = uint32_t(bm->surface->Width());
    h.cy = uint32_t(bm->surface->Height());
    h.cPlanes = 1;
    h.cBitCount = uint16_t(bm->bitCount);
    // Only as many bytes as the caller announced are copied, so a short header receives just its
    // leading fields.
    memcpy(raw, &h, cbFix);
  }
  return WriteArray(static_cast<uint8_t *>(header), raw, cbFix) ? 1 : 0;
}

// The old form of the header (BITMAPINFOHEADER).
OS2API uint32_t GpiQueryBitmapParameters(uint32_t hbm, BITMAPINFOHEADER *out) {
  Lock hold;
  Bitmap *bm = FindBitmap(hbm);
  if (!bm) return 0;
  BITMAPINFOHEADER h{12, uint16_t(bm->surface->Width()), uint16_t(bm->surface->Height()), 1, uint16_t(bm->bitCount)};
  return WriteOut(out, h) ? 1 : 0;
}

// (planes, bit count) pairs of the formats bitmaps can have.
OS2API uint32_t GpiQueryDeviceBitmapFormats(uint32_t hps, int32_t count, int32_t *out) {
  Lock hold;
  // `count` counts single values, not pairs: 4 returns (1, 1) and (1, 4). Asking for more than 12
  // writes 12 and leaves the rest of the array alone.
  static const int32_t kFormats[] = {1, 1, 1, 4, 1, 8, 1, 16, 1, 24, 1, 32};
  if (!FindPs(hps)) return 0;
  if (count < 0) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return 0;
  }
  return WriteArray(out, kFormats, std::min<size_t>(count, 12)) ? 1 : 0;
}

namespace gpi {

uint32_t BitmapFromFile(const uint8_t *data, size_t size, int32_t cx, int32_t cy, std::string &why) {
  BitmapFormat f;
  size_t bits;
  if (!ParseBitmapFile(data, size, f, bits, why)) return 0;
  Surface image(f.cx, f.cy, f.bitCount, 0);
  DecodeRows(f, data + bits, 0, f.cy, image);
  // Each axis is chosen separately: a request of zero or less keeps the file's size on that axis.
  int32_t w = cx > 0 ? cx : f.cx, h = cy > 0 ? cy : f.cy;
  Bitmap &bm = NewBitmap(w, h, f.bitCount);
  bm.table = f.bitCount <= 8 ? f.table : std::vector<uint32_t>{};
  // Rounding down picks the source pel: 4 pels widened to 8 give x = 5 the source 5 * 4 / 8 = 2.
  // The result stays below the source size, and the 64-bit products can't overflow.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) bm.surface->SetPel(x, y, image.Pel(int32_t(int64_t(x) * f.cx / w), int32_t(int64_t(y) * f.cy / h)));
  return bm.handle;
}

}  // namespace gpi

// ---- GpiBitBlt ----
namespace {

// Compares the result bits for source 1 with those for source 0, which sit two places lower. For
// 0xCC, 0x33 ^ 0xCC = 0xFF, and masked with 0x33 that is nonzero, so the source matters. For 0xF0,
// 0x3C ^ 0xF0 = 0xCC, and the mask leaves 0.
bool UsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }

// Corners may come in any order; the result runs left, bottom, right, top.
Rect Normal(POINTL a, POINTL b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

OS2API int32_t GpiBitBlt(uint32_t hpsTarget, uint32_t hpsSource, int32_t count, const POINTL *points, int32_t rop,
                         uint32_t options) {
  Lock hold;
  PresentationSpace *ps = FindPs(hpsTarget);
  if (!ps) return GPI_ERROR;
  if (count < 2 || count > 4) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  if (rop < 0 || rop > 255) {
    ReportError(0x2046);  // PMERR_INV_BITBLT_MIX
    return GPI_ERROR;
  }
  std::vector<POINTL> pt;
  if (!ReadArray(points, count, pt, PMERR_INV_COORDINATE)) return GPI_ERROR;
  bool source = UsesSource(uint8_t(rop));
  // An operation that ignores the source accepts two to four points and uses only the first two.
  if (source && count == 2) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return GPI_ERROR;
  }
  Rect dst = Normal(pt[0], pt[1]);
  if (!source) {
    Blit(*ps, dst, nullptr, uint8_t(rop), 0, 0);
    return GPI_OK;
  }
  // Looked up only once the source is known to matter, so other operations never examine
  // `hpsSource`.
  PresentationSpace *sps = FindPs(hpsSource);
  if (!sps) return GPI_ERROR;
  Target st;
  // A source space that has no target counts as success, with nothing drawn.
  if (!TargetOf(*sps, st)) return GPI_OK;
  // With three points the source takes the target's size: a target from (10, 10) to (50, 30) and a
  // third point (5, 5) give a source from (5, 5) to (45, 25). Four points give the source its own
  // size, which may mean stretching.
  BlitSource from{st.surface, st.originX, st.originY,
                  count == 4 ? Normal(pt[2], pt[3])
                             : Rect{pt[2].x, pt[2].y, pt[2].x + dst.right - dst.left, pt[2].y + dst.top - dst.bottom}};
  // Both colours come from the target's space, not the source's.
  Blit(*ps, dst, &from, uint8_t(rop), ResolveColor(*ps, ps->attrs.color, false),
       ResolveColor(*ps, ps->attrs.backColor, true));
  return GPI_OK;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(355, GpiBitBlt),
    OS2_ENTRY(371, GpiDeleteBitmap),
    OS2_ENTRY(445, GpiQueryDeviceBitmapFormats),
    OS2_ENTRY(506, GpiSetBitmap),
    OS2_ENTRY(573, GpiQueryBitmapParameters),
    OS2_ENTRY(598, GpiCreateBitmap),
    OS2_ENTRY(599, GpiQueryBitmapBits),
    OS2_ENTRY(601, GpiQueryBitmapInfoHeader),
    OS2_ENTRY(602, GpiSetBitmapBits),
};
// Registers under the same module name as the attribute functions, with a separate table.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
