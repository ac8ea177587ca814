// Pointers and icons as pictures: WinCreatePointerIndirect keeps a copy
// of its bitmaps, WinLoadPointer reads pointer resources, WinDrawPointer
// draws them; GpiLoadBitmap reads bitmap resources; icon and bitmap
// statics show theirs.
#include "gpi_test.h"
#include "pm/gpi_pointer.h"
#include "pm/gpi_surface.h"
#include "pm_fixture.h"

OS2API uint32_t WinDrawPointer(uint32_t hps, int32_t x, int32_t y, uint32_t hptr, uint32_t fs);
OS2API uint32_t WinDrawBitmap(uint32_t hps, uint32_t hbm, const void *source, const void *target, int32_t fore,
                              int32_t back, uint32_t fl);

namespace os2::pm::test {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kGrey = 0x808080;

// The lock is held until the pel has been read, as it is wherever these tests touch a surface
// directly.
uint32_t ScreenPel(int32_t x, int32_t y) {
  gpi::Lock hold;
  return gpi::Desktop().Pel(x, y);
}

// Low byte first, so 0x1234 is stored as 34 12; Put32 builds on this and stores the low word
// first, which gives the little-endian order of the file headers.
void Put16(std::vector<uint8_t> &b, uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t> &b, uint32_t v) { Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16)); }

// A file header and a 12-byte info header.
void Header(std::vector<uint8_t> &b, const char *type, int16_t hotX, int16_t hotY, uint32_t offBits, uint16_t cx,
            uint16_t cy, uint16_t bitCount) {
  b.push_back(uint8_t(type[0])), b.push_back(uint8_t(type[1]));
  // The size field is 26: 14 bytes of file header (2 type, 4 size, 2 + 2 hot spot, 4 offset) and
  // 12 bytes of info header. offBits counts from the start of the file, so a caller that puts a
  // colour table after the headers must add its length.
  Put32(b, 26), Put16(b, uint16_t(hotX)), Put16(b, uint16_t(hotY)), Put32(b, offBits);
  Put32(b, 12), Put16(b, cx), Put16(b, cy), Put16(b, 1), Put16(b, bitCount);
}

// A 24-bit bitmap file of w x h pels, each pel from a function of (x, y).
std::vector<uint8_t> BitmapFile(uint16_t w, uint16_t h, uint32_t (*pel)(int32_t, int32_t)) {
  std::vector<uint8_t> b;
  Header(b, "BM", 0, 0, 26, w, h, 24);
  // Rows are padded to whole 4-byte units. For w = 4: (96 + 31) / 32 * 4 = 12 bytes, no padding;
  // for w = 5: (120 + 31) / 32 * 4 = 16 bytes for 15 bytes of pels.
  size_t stride = (24u * w + 31) / 32 * 4;
  // Row y = 0 is written first, and the file keeps its bottom row first, so pel(x, 0) describes
  // the bottom row.
  for (int32_t y = 0; y < h; ++y) {
    size_t start = b.size();
    for (int32_t x = 0; x < w; ++x) {
      uint32_t rgb = pel(x, y);
      // Blue, green, red: the low byte of the 0xRRGGBB value goes first.
      b.push_back(uint8_t(rgb)), b.push_back(uint8_t(rgb >> 8)), b.push_back(uint8_t(rgb >> 16));
    }
    // Fills the row up to the stride with zeros; without it the next row would start too early
    // whenever 3 * w is not a multiple of 4.
    b.resize(start + stride, 0);
  }
  return b;
}

// A monochrome pointer file ("PT") of 4 x 4 pels: the XOR rows and AND
// rows (bottom first), hot spot (1, 2).
std::vector<uint8_t> PointerFile(const uint8_t (&xorRows)[4], const uint8_t (&andRows)[4]) {
  std::vector<uint8_t> b;
  // The picture data starts after the headers and a colour table of two 3-byte entries (26 + 6).
  // The height is 8 for a pointer of 4 rows because the XOR and AND masks are stacked in one
  // bitmap.
  Header(b, "PT", 1, 2, 26 + 6, 4, 8, 1);
  // Colour 0 is black, colour 1 white.
  for (uint8_t c : {0, 0, 0, 255, 255, 255}) b.push_back(c);
  // Four 1-bit pels sit in the high half of the first byte, so 0xF0 sets the whole row; the three
  // zeros pad it to 4 bytes. The XOR rows come first and so form the lower half.
  for (uint8_t r : xorRows) b.insert(b.end(), {r, 0, 0, 0});
  for (uint8_t r : andRows) b.insert(b.end(), {r, 0, 0, 0});
  return b;
}

// A memory space with a bitmap (24 bits unless asked) in RGB mode.
struct Canvas {
  uint32_t hdc = 0, hps = 0, hbm = 0;
  Canvas(int32_t w, int32_t h, uint32_t fill, uint16_t bitCount = 24) {
    // The order matters: the space is associated with the memory device context, the bitmap is
    // created for that space and then selected into it. Only then do drawing calls on hps reach
    // the bitmap.
    hdc = DevOpenDC(1, gpi::OD_MEMORY, "*", 0, nullptr, 0);
    gpi::SIZEL size{0, 0};
    hps = GpiCreatePS(1, hdc, &size, gpi::PU_PELS | gpi::GPIT_MICRO | gpi::GPIA_ASSOC);
    gpi::BITMAPINFOHEADER2 info{};
    // 16 bytes take in the header just as far as cBitCount: three 4-byte fields and two 2-byte
    // ones before it end at that size.
    info.cbFix = 16, info.cx = uint32_t(w), info.cy = uint32_t(h), info.cPlanes = 1, info.cBitCount = bitCount;
    hbm = GpiCreateBitmap(hps, &info, 0, nullptr, nullptr);
    GpiSetBitmap(hps, hbm);
    GpiCreateLogColorTable(hps, gpi::LCOL_RESET, gpi::LCOLF_RGB, 0, 0, nullptr);
    // The first fill goes straight to the surface, past the drawing calls under test, and needs
    // the lock for that.
    gpi::Lock hold;
    gpi::FindBitmap(hbm)->surface->Fill(fill);
  }
  // Undoes the constructor backwards: the bitmap is deselected before it is deleted, and the space
  // is destroyed before its device context is closed.
  ~Canvas() {
    GpiSetBitmap(hps, 0);
    GpiDestroyPS(hps);
    GpiDeleteBitmap(hbm);
    DevCloseDC(hdc);
  }
  uint32_t Pel(int32_t x, int32_t y) const {
    gpi::Lock hold;
    return gpi::FindBitmap(hbm)->surface->Pel(x, y);
  }
};

class Pointers : public PmTest {};

TEST_F(Pointers, IndirectPointersKeepACopyOfTheirBitmaps) {
  // The 1-bit mask is twice as high as the pointer: rows 0 to 3 are the XOR half, rows 4 to 7 the
  // AND half. The fill of 0 makes it opaque to start with.
  Canvas mask(4, 8, 0, 1), color(4, 4, kRed);
  // The left half opaque (AND 0) in the colour image, the right half
  // transparent (AND 1, XOR 0).
  RECTL andRight{2, 4, 4, 8};
  WinFillRect(mask.hps, &andRight, 0xFFFFFF);
  POINTERINFO info{0, 0, 0, mask.hbm, color.hbm, 0, 0};
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, &info), 0u);  // both still selected
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, 0x2032u);            // PMERR_HBITMAP_BUSY
  // Once both bitmaps are out of their spaces the same call succeeds.
  GpiSetBitmap(mask.hps, 0);
  GpiSetBitmap(color.hps, 0);
  uint32_t hptr = WinCreatePointerIndirect(HWND_DESKTOP, &info);
  ASSERT_NE(hptr, 0u);
  // Later changes to the bitmaps do not reach the pointer.
  GpiSetBitmap(color.hps, color.hbm);
  RECTL all{0, 0, 4, 4};
  WinFillRect(color.hps, &all, kGreen);
  POINTERINFO own{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &own));
  EXPECT_NE(own.hbmPointer, mask.hbm);
  EXPECT_NE(own.hbmColor, color.hbm);
  Canvas screen(8, 8, kGrey);
  // Drawn at (2, 3), the 4 x 4 image covers x 2 to 5 and y 3 to 6. Columns 2 and 3 are red, 4 and
  // 5 let the grey through, and (2, 7) lies just above.
  ASSERT_TRUE(WinDrawPointer(screen.hps, 2, 3, hptr, 0));
  EXPECT_EQ(screen.Pel(2, 3), kRed);
  EXPECT_EQ(screen.Pel(3, 6), kRed);
  EXPECT_EQ(screen.Pel(4, 3), kGrey);   // transparent half
  EXPECT_EQ(screen.Pel(1, 3), kGrey);   // outside
  EXPECT_EQ(screen.Pel(2, 7), kGrey);
  ASSERT_TRUE(WinDrawPointer(screen.hps, 2, 3, hptr, 2));  // DP_INVERTED
  // Red inverted: 0xFF0000 ^ 0xFFFFFF = 0x00FFFF.
  EXPECT_EQ(screen.Pel(2, 3), 0x00FFFFu);
  EXPECT_TRUE(WinDestroyPointer(hptr));
  EXPECT_FALSE(WinDrawPointer(screen.hps, 0, 0, hptr, 0));
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, uint32_t(PMERR_INVALID_HPTR));
}

TEST_F(Pointers, LoadedPointersDrawTheirMasks) {
  // Row 0: XOR 1 opaque (white); row 1: XOR 0 opaque (black); row 2:
  // AND 1 XOR 1 (inverted); row 3: AND 1 XOR 0 (transparent).
  AddResource(RT_POINTER, 7, PointerFile({0xF0, 0x00, 0xF0, 0x00}, {0x00, 0x00, 0xF0, 0xF0}));
  uint32_t hptr = WinLoadPointer(HWND_DESKTOP, 0, 7);
  ASSERT_NE(hptr, 0u);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
  EXPECT_EQ(info.fPointer, 1u);
  EXPECT_EQ(info.xHotspot, 1);
  EXPECT_EQ(info.yHotspot, 2);
  Canvas screen(4, 4, 0x102030);
  // The hot spot (1, 2) does not shift the picture: image row 0 lands on screen row 0.
  ASSERT_TRUE(WinDrawPointer(screen.hps, 0, 0, hptr, 0));
  EXPECT_EQ(screen.Pel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(screen.Pel(3, 1), 0u);
  // The inverted row flips the background: 0x102030 ^ 0xFFFFFF = 0xEFDFCF.
  EXPECT_EQ(screen.Pel(1, 2), 0xEFDFCFu);
  EXPECT_EQ(screen.Pel(2, 3), 0x102030u);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 8), 0u);
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, uint32_t(PMERR_RESOURCE_NOT_FOUND));
  EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(Pointers, SystemPointersDrawTheirShapes) {
  for (uint32_t id : {uint32_t(SPTR_ARROW), uint32_t(SPTR_ICONERROR), uint32_t(SPTR_FOLDER)}) {
    Canvas drawn(40, 40, kGrey);
    ASSERT_TRUE(WinDrawPointer(drawn.hps, 4, 5, WinQuerySysPointer(HWND_DESKTOP, int32_t(id), 0), 0));
    // The expected picture is drawn by DrawPointerImage straight onto a surface of the same size
    // and grey, at the same place, so every pel of the two must match, background included.
    gpi::Surface expected(40, 40, 32, kGrey);
    gpi::DrawPointerImage(expected, gpi::Clip::Of(gpi::Region(expected.Bounds()), expected.Bounds()), 4, 5,
                          gpi::SystemPointerImage(id), 0);
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(drawn.Pel(x, y), expected.Pel(x, y)) << id << " " << x << "," << y;
  }
}

// Red for x below 2, otherwise blue, with green added in the bottom row. The four quarters thus
// differ: (0, 0) is 0xFFFF00, (2, 0) 0x00FFFF, (0, 1) 0xFF0000 and (2, 1) 0x0000FF, so a flipped
// or mirrored picture shows up.
uint32_t Quadrants(int32_t x, int32_t y) { return (x < 2 ? 0xFF0000u : 0x0000FFu) | (y < 1 ? 0x00FF00u : 0u); }

TEST_F(Pointers, LoadBitmapReadsAResourceAndStretchesIt) {
  AddResource(RT_BITMAP, 3, BitmapFile(4, 2, Quadrants));
  Canvas screen(8, 4, 0);
  // A width and height of 0 keep the size stored in the resource.
  uint32_t hbm = GpiLoadBitmap(screen.hps, 0, 3, 0, 0);
  ASSERT_NE(hbm, 0u);
  gpi::BITMAPINFOHEADER2 h{};
  h.cbFix = 16;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(hbm, &h));
  EXPECT_EQ(h.cx, 4u);
  EXPECT_EQ(h.cy, 2u);
  EXPECT_EQ(h.cBitCount, 24);
  // Asking for 8 x 4 doubles both directions, so screen pel (x, y) comes from (x / 2, y / 2): (3,
  // 1) from (1, 0), (4, 2) from (2, 1).
  uint32_t wide = GpiLoadBitmap(screen.hps, 0, 3, 8, 4);
  ASSERT_NE(wide, 0u);
  POINTL at{0, 0};
  ASSERT_TRUE(WinDrawBitmap(screen.hps, wide, nullptr, &at, 0, 0, 0));
  EXPECT_EQ(screen.Pel(0, 0), Quadrants(0, 0));
  EXPECT_EQ(screen.Pel(3, 1), Quadrants(1, 0));
  EXPECT_EQ(screen.Pel(4, 2), Quadrants(2, 1));
  EXPECT_EQ(screen.Pel(7, 3), Quadrants(3, 1));
  EXPECT_EQ(GpiLoadBitmap(screen.hps, 0, 4, 0, 0), 0u);
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, uint32_t(PMERR_RESOURCE_NOT_FOUND));
  GpiDeleteBitmap(hbm);
  GpiDeleteBitmap(wide);
}

TEST_F(Pointers, IconAndBitmapStaticsShowTheirPictures) {
  AddResource(RT_BITMAP, 5, BitmapFile(4, 2, Quadrants));
  uint32_t client = 0;
  uint32_t frame = MakeFrame(0, 1, &client);
  // The text names the picture: "#13" is the system pointer compared with SPTR_ICONERROR below,
  // "#5" the bitmap resource added above.
  uint32_t icon = WinCreateWindow(client, WC_STATIC, Ptr("#13"), WS_VISIBLE | 0xB /* SS_SYSICON */, 10, 10, 40, 40,
                                  client, HWND_TOP, 1, 0, 0);
  uint32_t bitmap = WinCreateWindow(client, WC_STATIC, Ptr("#5"), WS_VISIBLE | 0x4 /* SS_BITMAP */, 60, 10, 8, 4,
                                    client, HWND_TOP, 2, 0, 0);
  ASSERT_NE(icon, 0u);
  ASSERT_NE(bitmap, 0u);
  // Both controls must have painted before their pels are read from the screen.
  WinUpdateWindow(frame);
  Drain();
  POINTL o{0, 0};
  WinMapWindowPoints(icon, HWND_DESKTOP, &o, 1);
  const gpi::PointerImage &image = gpi::SystemPointerImage(SPTR_ICONERROR);
  int32_t ix = o.x + 4, iy = o.y + 4;  // centred in 40 x 40
  int checked = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if (!image.andMask[size_t(y) * 32 + x]) {
        ASSERT_EQ(ScreenPel(ix + x, iy + y), image.color[size_t(y) * 32 + x]) << x << "," << y;
        ++checked;
      }
  // Keeps the loop from passing on an image with next to no opaque pels.
  EXPECT_GT(checked, 400);
  o = {0, 0};
  WinMapWindowPoints(bitmap, HWND_DESKTOP, &o, 1);
  // The 4 x 2 bitmap is not stretched but centred in the 8 x 4 control, which leaves a margin of 2
  // pels at the side and 1 below.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(ScreenPel(o.x + 2 + x, o.y + 1 + y), Quadrants(x, y));
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace os2::pm::test
