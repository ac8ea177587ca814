// Pointer images: the system pointers drawn from shapes, pointer and icon
// files, and drawing.
#include "pm/gpi_pointer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "pm/gpi_bitmap.h"
#include "pm/gpi_geometry.h"
#include "pm/gpi_state.h"

namespace os2::gpi {
namespace {

// Makes pointer and icon images from three sources, painted shapes, file bytes and bitmap handles,
// and merges them with a surface pel by pel. The sources meet in PointerImage, whose AND and XOR
// bytes decide for each pel whether it is replaced, inverted or left. File and handle input both
// pass through PointerImageFromSurfaces, which splits the double-height mask. System images are
// built on first request and kept in a table behind its own mutex, while the functions that work
// on handles hold the drawing layer's Lock from start to end.
constexpr int32_t kSize = 32;  // SV_CXPOINTER, SV_CYPOINTER, SV_CXICON, SV_CYICON

// Paints shapes into an opaque-where-painted colour image.
class Art {
 public:
  // The image starts fully transparent: AND 1 with XOR 0 leaves the pel below alone. Only Paint
  // makes pels opaque.
  explicit Art(int32_t hotX, int32_t hotY) {
    image_.width = image_.height = kSize;
    image_.hotX = hotX, image_.hotY = hotY;
    image_.andMask.assign(kSize * kSize, 1);
    image_.xorMask.assign(kSize * kSize, 0);
    image_.color.assign(kSize * kSize, 0);
  }
  // Later paint covers earlier paint, so callers draw from back to front. The XOR mask is never
  // touched and stays 0, so painted art has no inverting pels.
  void Paint(const Region &r, uint32_t rgb) {
    // Rectangles are half open and cut to the image: one from x -2 to 5 paints columns 0 to 4.
    // Without the cut the index y * kSize + x would land in another row or outside the vectors.
    for (const Rect &rc : r.Rects())
      for (int32_t y = std::max(rc.bottom, 0); y < std::min(rc.top, kSize); ++y)
        for (int32_t x = std::max(rc.left, 0); x < std::min(rc.right, kSize); ++x) {
          image_.andMask[y * kSize + x] = 0;
          image_.color[y * kSize + x] = rgb;
        }
  }
  // A polygon filled and outlined in black.
  void Shape(std::initializer_list<PointD> pts, uint32_t fill) {
    Figure f;
    f.points = pts;
    f.closed = true;
    Paint(FillFigures({f}, false, true), fill);
    // The outline must come after the fill, because the inclusive fill also covers the edge pels
    // and would wipe out the black.
    Paint(OutlinePels(f), 0);
  }
  void Disc(PointD c, double r, uint32_t fill, bool outline = true) {
    // Unit axes make the ellipse a circle, so r is its radius in pels.
    ARCPARAMS unit{1, 1, 0, 0};
    Paint(EllipseInterior(c, unit, r), fill);
    if (outline) {
      Figure f;
      f.points = EllipseOutline(c, unit, r);
      f.closed = true;
      Paint(OutlinePels(f), 0);
    }
  }
  // Right and top are exclusive: Box(15, 5, 17, 27) paints 2 columns and 22 rows.
  void Box(int32_t l, int32_t b, int32_t r, int32_t t, uint32_t rgb) { Paint(Region(Rect{l, b, r, t}), rgb); }
  // A stroke of some width through points.
  void Stroke(std::vector<PointD> pts, double width, uint32_t rgb) {
    Figure f;
    f.points = std::move(pts);
    // The line is first widened into closed shapes and these are filled, which is how a stroke can
    // be thicker than the one-pel outline of Shape.
    Paint(FillEach(StrokeFigures({f}, width, LINEEND_ROUND, LINEJOIN_ROUND)), rgb);
  }
  // Moves the picture out, so the Art must not be painted on afterwards.
  PointerImage Done() { return std::move(image_); }

 private:
  PointerImage image_;
};

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xCC0000, kBlue = 0x0000AA, kYellow = 0xFFDD00,
                   kGrey = 0xCCCCCC, kTeal = 0x008080;

// A double arrow along the line from a to b (its heads at both ends).
void DoubleArrow(Art &a, PointD from, PointD to) {
  // The points must differ, as len is a divisor, and lie at least 14 pels apart, or the two 7-pel
  // heads would overlap.
  double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
  // Maps a distance along the arrow and one across it to image coordinates. From (2,16) to (30,16)
  // len is 28, the direction (1,0) and the normal (0,1), so at(7, 6) is (9,22).
  auto at = [&](double along, double across) {
    return PointD{from.x + ux * along + nx * across, from.y + uy * along + ny * across};
  };
  a.Shape({at(0, 0), at(7, 6), at(7, 2), at(len - 7, 2), at(len - 7, 6), at(len, 0), at(len - 7, -6),
           at(len - 7, -2), at(7, -2), at(7, -6)},
          kWhite);
}

// Draws one system image. Row 0 is the bottom, so larger y values are higher up, and in each case
// the order of the calls decides what lies on top.
PointerImage Make(uint32_t id) {
  switch (id) {
    case 2: {  // SPTR_TEXT
      Art a(15, 16);
      a.Box(15, 5, 17, 27, kBlack);
      a.Box(11, 26, 21, 28, kBlack);
      a.Box(11, 4, 21, 6, kBlack);
      return a.Done();
    }
    case 3: {  // SPTR_WAIT
      Art a(16, 16);
      a.Shape({{8, 27}, {24, 27}, {17, 16}, {24, 5}, {8, 5}, {15, 16}}, kWhite);
      a.Box(6, 27, 26, 30, kBlack);
      a.Box(6, 2, 26, 5, kBlack);
      a.Shape({{11, 7}, {21, 7}, {16, 13}}, kBlack);
      return a.Done();
    }
    case 4:
    case 5: {  // SPTR_SIZE, SPTR_MOVE
      Art a(16, 16);
      DoubleArrow(a, {2, 16}, {30, 16});
      DoubleArrow(a, {16, 2}, {16, 30});
      return a.Done();
    }
    case 6: { Art a(16, 16); DoubleArrow(a, {5, 27}, {27, 5}); return a.Done(); }   // SPTR_SIZENWSE
    case 7: { Art a(16, 16); DoubleArrow(a, {5, 5}, {27, 27}); return a.Done(); }   // SPTR_SIZENESW
    case 8: { Art a(16, 16); DoubleArrow(a, {2, 16}, {30, 16}); return a.Done(); }  // SPTR_SIZEWE
    case 9: { Art a(16, 16); DoubleArrow(a, {16, 2}, {16, 30}); return a.Done(); }  // SPTR_SIZENS
    case 10:
    case 22: {  // SPTR_APPICON, SPTR_PROGRAM: a window
      Art a(16, 16);
      a.Box(2, 4, 30, 28, kBlack);
      // The inner boxes leave one pel of the black box showing on each side, which forms the
      // window's frame.
      a.Box(3, 5, 29, 23, id == 10 ? kWhite : kBlack);
      a.Box(3, 23, 29, 27, kTeal);
      if (id == 22) a.Box(6, 18, 14, 20, 0x00CC00);
      return a.Done();
    }
    case 11: {  // SPTR_ICONINFORMATION
      Art a(16, 16);
      a.Disc({16, 16}, 14, kBlue);
      a.Disc({16, 23}, 2.2, kWhite, false);
      a.Box(14, 7, 19, 19, kWhite);
      return a.Done();
    }
    case 12: {  // SPTR_ICONQUESTION
      Art a(16, 16);
      a.Disc({16, 16}, 14, kTeal);
      ARCPARAMS unit{1, 1, 0, 0};
      // The hook of the question mark runs clockwise, from 160 degrees through 200 degrees to -40,
      // on a circle of radius 5. The point added next draws the stem down to (16,12).
      std::vector<PointD> curve = ArcPoints({16, 20}, unit, 5, 160, -200);
      curve.push_back({16, 12});
      a.Stroke(curve, 3, kWhite);
      a.Disc({16, 7}, 2, kWhite, false);
      return a.Done();
    }
    case 13: {  // SPTR_ICONERROR
      Art a(16, 16);
      a.Disc({16, 16}, 14, kRed);
      a.Stroke({{10, 10}, {22, 22}}, 4, kWhite);
      a.Stroke({{10, 22}, {22, 10}}, 4, kWhite);
      return a.Done();
    }
    case 14: {  // SPTR_ICONWARNING
      Art a(16, 16);
      a.Shape({{16, 30}, {30, 3}, {2, 3}}, kYellow);
      a.Box(15, 11, 18, 24, kBlack);
      a.Box(15, 6, 18, 9, kBlack);
      return a.Done();
    }
    case 18: {  // SPTR_ILLEGAL
      Art a(16, 16);
      a.Disc({16, 16}, 13, kRed);
      a.Disc({16, 16}, 9, kWhite);
      a.Stroke({{10, 22}, {22, 10}}, 4, kRed);
      return a.Done();
    }
    case 19:
    case 21: {  // SPTR_FILE, SPTR_MULTFILE
      Art a(16, 16);
      // The rear sheet goes first so that the front one covers part of it.
      if (id == 21) a.Shape({{10, 2}, {28, 2}, {28, 26}, {10, 26}}, kWhite);
      a.Shape({{5, 6}, {23, 6}, {23, 24}, {17, 30}, {5, 30}}, kWhite);
      a.Shape({{17, 30}, {17, 24}, {23, 24}}, kGrey);
      return a.Done();
    }
    case 20: {  // SPTR_FOLDER
      Art a(16, 16);
      a.Shape({{2, 5}, {30, 5}, {30, 23}, {15, 23}, {12, 26}, {2, 26}}, kYellow);
      return a.Done();
    }
    // Also serves ids without a case of their own. The hot spot (1,30) is the arrow's tip.
    default: {  // SPTR_ARROW
      Art a(1, 30);
      a.Shape({{1, 30}, {1, 9}, {6, 14}, {10, 5}, {14, 7}, {10, 16}, {17, 16}}, kWhite);
      return a.Done();
    }
  }
}

// The bits of one image of a pointer file, at its file header `p`.
bool ReadImage(const uint8_t *data, size_t size, size_t p, int32_t height, bool mask, Surface &out, BitmapFormat &f) {
  // The 14-byte file header must lie inside the data before the offset at its byte 10 is read.
  if (p + 14 > size) return false;
  uint32_t offBits;
  memcpy(&offBits, data + p + 10, 4);
  if (!ParseFormat(data + p + 14, size - p - 14, true, true, f)) return false;
  if (mask && f.bitCount != 1) return false;
  size_t bytes = f.Stride() * size_t(f.cy);
  // offBits counts from the start of the whole data, not from p. Comparing with the remainder
  // avoids an overflowing sum: with size 100 and offBits 90, 20 bytes are refused because 10 are
  // left.
  if (offBits > size || bytes > size - offBits) return false;
  out = Surface(f.cx, f.cy, mask ? 1 : 32, 0);
  DecodeRows(f, data + offBits, 0, f.cy, out);
  (void)height;
  return true;
}

}  // namespace

// The returned reference outlives the lock because map nodes do not move and entries are never
// erased or changed here. An unknown id gets its own entry holding the arrow.
const PointerImage &SystemPointerImage(uint32_t id) {
  static std::mutex lock;
  static std::map<uint32_t, PointerImage> made;
  std::lock_guard<std::mutex> hold(lock);
  auto it = made.find(id);
  if (it == made.end()) it = made.emplace(id, Make(id)).first;
  return it->second;
}

PointerImage PointerImageFromSurfaces(const Surface &mask, const Surface *color, int32_t hotX, int32_t hotY) {
  PointerImage img;
  img.width = mask.Width();
  // An odd mask height loses its top row. A mask 64 high gives an image 32 high, whose AND row 0
  // is mask row 32.
  img.height = mask.Height() / 2;
  img.hotX = hotX, img.hotY = hotY;
  size_t n = size_t(img.width) * img.height;
  img.andMask.resize(n);
  img.xorMask.resize(n);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      img.xorMask[size_t(y) * img.width + x] = mask.Pel(x, y) != 0;
      img.andMask[size_t(y) * img.width + x] = mask.Pel(x, y + img.height) != 0;
    }
  if (color) {
    // Starts black, so pels that a smaller colour surface does not reach stay black, and pels
    // beyond the image are ignored.
    img.color.resize(n, 0);
    for (int32_t y = 0; y < img.height && y < color->Height(); ++y)
      for (int32_t x = 0; x < img.width && x < color->Width(); ++x) img.color[size_t(y) * img.width + x] = color->Pel(x, y);
  }
  return img;
}

bool PointerImageFromFile(const uint8_t *data, size_t size, PointerImage &out, std::string &why) {
  size_t p = 0;
  // In an array file the first image's own header follows the 14 bytes of the array header.
  if (size >= 2 && memcmp(data, "BA", 2) == 0) p = 14;
  if (p + 26 > size) return why = "the pointer file is too short", false;
  char type[3] = {char(data[p]), char(data[p + 1]), 0};
  bool colored = !strcmp(type, "CI") || !strcmp(type, "CP");
  if (!colored && strcmp(type, "IC") && strcmp(type, "PT")) return why = std::string("not a pointer or icon: ") + type, false;
  int16_t hotX, hotY;
  uint32_t cbSize;
  memcpy(&cbSize, data + p + 2, 4);
  memcpy(&hotX, data + p + 6, 2);
  memcpy(&hotY, data + p + 8, 2);
  Surface mask(0, 0), color(0, 0);
  BitmapFormat mf, cf;
  // The mask is read first even for colour files, since the place of the colour image depends on
  // the mask's format.
  if (!ReadImage(data, size, p, 0, true, mask, mf)) return why = "bad mask image", false;
  if (colored) {
    // The colour image's header follows the mask's headers and colour table. With p 0, a header
    // size of 26 and two table entries of 3 bytes, it is at 32. Only the low 16 bits of the size
    // field count.
    size_t next = p + (cbSize & 0xFFFF) + mf.table.size() * mf.TableEntrySize();
    if (!ReadImage(data, size, next, 0, false, color, cf)) return why = "bad colour image", false;
  }
  out = PointerImageFromSurfaces(mask, colored ? &color : nullptr, hotX, hotY);
  return true;
}

void DrawPointerImage(Surface &s, const Clip &clip, int32_t x0, int32_t y0, const PointerImage &img, uint32_t fs) {
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      int32_t sx = x0 + x, sy = y0 + y;
      // The checkerboard is counted from the image's corner, not the surface's, so it moves with
      // the image.
      if ((fs & 1) && ((x + y) & 1)) continue;  // DP_HALFTONED
      // Tested before the surface is read or written, since x0 and y0 may place part of the image
      // outside.
      if (!clip.Contains(sx, sy)) continue;
      size_t i = size_t(y) * img.width + x;
      uint32_t pel = s.Pel(sx, sy);
      if (!img.andMask[i]) {
        pel = img.color.empty() ? (img.xorMask[i] ? 0xFFFFFF : 0) : img.color[i];
        // The mask drops the unused top byte: 0xCC0000 becomes 0x33FFFF.
        if (fs & 2) pel = ~pel & 0xFFFFFF;  // DP_INVERTED
      } else if (img.xorMask[i]) {
        pel = ~pel & 0xFFFFFF;
      }
      s.SetPel(sx, sy, s.Storable(pel));
    }
}

}  // namespace os2::gpi

namespace os2::gpi {

bool PointerImageFromBitmaps(uint32_t hbmMask, uint32_t hbmColor, int32_t hotX, int32_t hotY, PointerImage &out) {
  Lock hold;
  Bitmap *mask = FindBitmap(hbmMask);
  Bitmap *color = hbmColor ? FindBitmap(hbmColor) : nullptr;
  // A colour handle of 0 means a monochrome image, but a nonzero handle that is not found is a
  // failure.
  if (!mask || (hbmColor && !color)) return false;
  if (mask->selectedIn || (color && color->selectedIn)) {
    ReportError(PMERR_HBITMAP_BUSY);
    return false;
  }
  // With fewer than two rows, halving the height would leave an image without rows.
  if (mask->surface->Height() < 2) {
    ReportError(PMERR_INV_HBITMAP);
    return false;
  }
  out = PointerImageFromSurfaces(*mask->surface, color ? color->surface.get() : nullptr, hotX, hotY);
  return true;
}

void BitmapsOfPointerImage(const PointerImage &img, uint32_t &hbmMask, uint32_t &hbmColor) {
  Lock hold;
  Bitmap &mask = NewBitmap(img.width, img.height * 2, 1);
  mask.table = DefaultTable(1);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) {
      size_t i = size_t(y) * img.width + x;
      // XOR goes below and AND above, the layout PointerImageFromSurfaces reads, so an image
      // survives the round trip.
      mask.surface->SetPel(x, y, img.xorMask[i] ? 0xFFFFFF : 0);
      mask.surface->SetPel(x, y + img.height, img.andMask[i] ? 0xFFFFFF : 0);
    }
  hbmMask = mask.handle;
  // Set before the early return, so a monochrome image reports no colour bitmap.
  hbmColor = 0;
  if (img.color.empty()) return;
  Bitmap &color = NewBitmap(img.width, img.height, 24);
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) color.surface->SetPel(x, y, img.color[size_t(y) * img.width + x]);
  hbmColor = color.handle;
}

bool DrawPointerOnSpace(uint32_t hps, int32_t x, int32_t y, const PointerImage &img, uint32_t fs) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return false;
  Target t;
  // A space without a target draws nothing yet still counts as success. The origin turns device
  // coordinates into surface coordinates.
  if (TargetOf(*ps, t)) DrawPointerImage(*t.surface, ClipOf(*ps, t), x + t.originX, y + t.originY, img, fs);
  return true;
}

}  // namespace os2::gpi
