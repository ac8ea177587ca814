// Memory bitmaps: bits in and out in every bit count, blits with the raster
// operations, and the rules of selecting bitmaps.
#include <cstring>
#include <random>

#include "gpi_test.h"
#include "pm/gpi_bitmap.h"

using namespace os2::gpi;

namespace {

// A BITMAPINFO2 with room for a 256-entry table.
struct Info {
  BITMAPINFOHEADER2 h{};
  // The colour table starts cbFix bytes into the struct. With a header of 12 or 16 bytes it
  // therefore begins inside h, and this array only guarantees room for the largest case.
  uint8_t table[256 * 4] = {};
};

// A second space with its own bitmap, the source of blits.
struct Source {
  uint32_t hdc = 0, hps = 0, hbm = 0;
  // Builds a memory context, a space associated with it and a bitmap selected into that space. The
  // 16-byte header form ends after cBitCount, and the RGB colour table mode lets tests pass
  // colours as 0xRRGGBB.
  Source(int32_t w, int32_t h, int bitCount) {
    hdc = DevOpenDC(1, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    hps = GpiCreatePS(1, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    BITMAPINFOHEADER2 info{};
    info.cbFix = 16, info.cx = uint32_t(w), info.cy = uint32_t(h), info.cPlanes = 1, info.cBitCount = uint16_t(bitCount);
    hbm = GpiCreateBitmap(hps, &info, 0, nullptr, nullptr);
    GpiSetBitmap(hps, hbm);
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  }
  // The order matters: a selected bitmap cannot be deleted, and a context cannot be closed while a
  // space is associated with it.
  ~Source() {
    GpiSetBitmap(hps, 0);
    GpiDestroyPS(hps);
    GpiDeleteBitmap(hbm);
    DevCloseDC(hdc);
  }
  // Writes the surface directly, so the space's colours and mixes play no part. The lock is held
  // for as long as the surface is used.
  void Set(int32_t x, int32_t y, uint32_t rgb) {
    Lock hold;
    FindBitmap(hbm)->surface->SetPel(x, y, rgb);
  }
};

class GpiBitmaps : public GpiCanvas {
 protected:
  // Coordinates in these tests run from 0 to 7; several cases depend on 8 being just outside.
  void SetUp() override { Open(8, 8); }
};

TEST_F(GpiBitmaps, EachRasterOperationCombinesPatternSourceAndTarget) {
  // One pel holds every combination of pattern, source and target bits.
  const uint32_t p = 0xAAAAAA, s = 0xF0F0F0, d = 0xCCCCCC, m = 0xFFFFFF;
  // In each byte p is 10101010, s is 11110000 and d is 11001100, so the eight bit positions cover
  // the eight combinations. For 0xB8 the high half, where s is set, takes 1100 from d and the low
  // half takes 1010 from p, giving 0xCA. Masking with m drops the top byte that a complement sets.
  struct Case {
    int32_t rop;
    uint32_t expected;
  } cases[] = {
      {ROP_SRCCOPY, s},          {ROP_SRCPAINT, s | d},        {ROP_SRCAND, s & d},
      {ROP_SRCINVERT, s ^ d},    {ROP_SRCERASE, s & ~d & m},   {ROP_NOTSRCCOPY, ~s & m},
      {ROP_NOTSRCERASE, ~(s | d) & m}, {ROP_MERGECOPY, p & s}, {ROP_MERGEPAINT, (~s | d) & m},
      {ROP_PATCOPY, p},          {ROP_PATPAINT, (p | ~s | d) & m}, {ROP_PATINVERT, p ^ d},
      {ROP_DSTINVERT, ~d & m},   {ROP_ZERO, 0},                {ROP_ONE, m},
      {0xB8, ((p & ~s) | (d & s)) & m},  // an operation by its code alone
  };
  Source src(8, 8, 24);
  for (const Case &c : cases) {
    // Every case needs the original target value again, since the previous operation changed pel
    // (5, 5).
    Fill(d);
    src.Set(2, 3, s);
    // The foreground colour serves as the pattern operand p.
    GpiSetColor(hps, int32_t(p));
    // The upper right corner is exclusive, so (5, 5) to (6, 6) is a single pel, read from (2, 3)
    // in the source.
    POINTL pts[] = {Pt(5, 5), Pt(6, 6), Pt(2, 3)};
    EXPECT_EQ(GpiBitBlt(hps, src.hps, 3, pts, c.rop, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(Pel(5, 5), c.expected) << std::hex << c.rop;
    EXPECT_EQ(Pel(6, 6), d) << "only the target rectangle changes, rop " << std::hex << c.rop;
  }
}

TEST_F(GpiBitmaps, MonochromeSourceTakesTheTargetColours) {
  Source mono(8, 1, 1);
  for (int32_t x = 0; x < 8; ++x) mono.Set(x, 0, x % 2 ? 0xFFFFFF : 0);
  // Set source pels take the foreground colour and clear ones the background colour, so odd
  // columns turn red and even ones blue.
  GpiSetColor(hps, 0xFF0000);
  GpiSetBackColor(hps, 0x0000FF);
  POINTL pts[] = {Pt(0, 0), Pt(8, 1), Pt(0, 0)};
  GpiBitBlt(hps, mono.hps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(Pel(x, 0), x % 2 ? 0xFF0000u : 0x0000FFu) << x;
}

TEST_F(GpiBitmaps, FourPointsStretchTheSource) {
  Source src(2, 2, 24);
  src.Set(0, 0, 0x111111), src.Set(1, 0, 0x222222), src.Set(0, 1, 0x333333), src.Set(1, 1, 0x444444);
  // The fourth point gives the source rectangle its own size. Each of its 2 x 2 pels covers a 2 x
  // 2 block, so target (2, 1) comes from source (1, 0), and (4, 4) lies outside.
  POINTL pts[] = {Pt(0, 0), Pt(4, 4), Pt(0, 0), Pt(2, 2)};
  GpiBitBlt(hps, src.hps, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
  EXPECT_EQ(Pel(1, 1), 0x111111u);
  EXPECT_EQ(Pel(2, 1), 0x222222u);
  EXPECT_EQ(Pel(1, 2), 0x333333u);
  EXPECT_EQ(Pel(3, 3), 0x444444u);
  EXPECT_EQ(Pel(4, 4), 0xFFFFFFu);
}

TEST_F(GpiBitmaps, BlitWithinOneSpaceReadsTheOldPels) {
  {
    Lock hold;
    for (int32_t x = 0; x < 8; ++x) FindBitmap(hbm)->surface->SetPel(x, 0, uint32_t(x));
  }
  // Source columns 0 to 6 overlap target columns 1 to 7. Copying left to right in place would
  // spread column 0's value over the row.
  POINTL pts[] = {Pt(1, 0), Pt(8, 1), Pt(0, 0)};
  GpiBitBlt(hps, hps, 3, pts, ROP_SRCCOPY, 0);
  for (int32_t x = 1; x < 8; ++x) EXPECT_EQ(Pel(x, 0), uint32_t(x - 1));
}

TEST_F(GpiBitmaps, BitsComeBackBitForBitInEveryFormat) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(7);
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (uint32_t cbFix : {12u, 16u, 64u}) {
      if (cbFix == 12 && bits > 24) continue;
      // An odd width leaves padding at the row ends: 13 pels of 1 bit use 13 of the row's 32 bits,
      // and 13 of 24 bits use 39 of 40 bytes.
      const int32_t cx = 13, cy = 5;
      BitmapFormat f;
      f.cbFix = cbFix, f.cx = cx, f.cy = cy, f.bitCount = bits;
      Info info;
      if (cbFix == 12) {
        BITMAPINFOHEADER old{12, uint16_t(cx), uint16_t(cy), 1, uint16_t(bits)};
        memcpy(&info.h, &old, 12);
      } else {
        info.h.cbFix = cbFix, info.h.cx = cx, info.h.cy = cy, info.h.cPlanes = 1, info.h.cBitCount = uint16_t(bits);
      }
      size_t entries = bits <= 8 ? size_t(1) << bits : 0, entrySize = cbFix == 12 ? 3 : 4;
      uint8_t *table = reinterpret_cast<uint8_t *>(&info) + cbFix;
      for (size_t i = 0; i < entries; ++i) {
        // Distinct colours keep each index recognisable after the round trip. Entry 0 is 0xFF5A00,
        // stored blue first as 00 5A FF; the fourth byte of a long entry stays 0.
        uint32_t rgb = uint32_t(i | (i ^ 0x5A) << 8 | (255 - i) << 16);  // distinct entries
        table[i * entrySize] = uint8_t(rgb), table[i * entrySize + 1] = uint8_t(rgb >> 8);
        table[i * entrySize + 2] = uint8_t(rgb >> 16);
      }
      // Random pels; bits beyond cx and the unused byte of 32-bit pels stay 0.
      std::vector<uint8_t> in(f.Stride() * cy, 0);
      for (int32_t y = 0; y < cy; ++y)
        for (int32_t x = 0; x < cx; ++x)
          for (int b = 0; b < bits; ++b)
            if (random() & 1 && !(bits == 32 && b >= 24)) {
              // Bits count from the high end of each byte: at 4 bits, x = 2 and b = 1 give bit 9,
              // which is mask 0x40 in byte 1.
              int32_t bit = x * bits + b;
              in[f.Stride() * y + bit / 8] |= uint8_t(0x80 >> (bit % 8));
            }
      uint32_t bm = GpiCreateBitmap(hps, &info, CBM_INIT, in.data(), &info);
      ASSERT_NE(bm, 0u) << bits << "/" << cbFix;
      GpiSetBitmap(hps, bm);
      Info out;
      memcpy(&out.h, &info.h, cbFix);
      // The output table starts cleared, so the comparison below passes only if the query fills in
      // the colours.
      memset(reinterpret_cast<uint8_t *>(&out) + cbFix, 0, sizeof out - cbFix);
      // The filler makes padding count too: bytes the query leaves unwritten would stay 0xEE and
      // differ from the zeros in the input.
      std::vector<uint8_t> back(in.size(), 0xEE);
      EXPECT_EQ(GpiQueryBitmapBits(hps, 0, cy, back.data(), &out), cy);
      EXPECT_EQ(back, in) << bits << " bits, header " << cbFix;
      EXPECT_EQ(memcmp(table, reinterpret_cast<uint8_t *>(&out) + cbFix, entries * entrySize), 0) << bits;
      // Reselecting the canvas's bitmap releases bm, which could not be deleted while selected.
      GpiSetBitmap(hps, hbm);
      GpiDeleteBitmap(bm);
    }
  }
}

TEST_F(GpiBitmaps, SetBitsFromAScanLineOnAndQueryTheHeader) {
  Info info;
  info.h.cbFix = 16, info.h.cx = 8, info.h.cPlanes = 1, info.h.cBitCount = 24;
  uint8_t row[24];
  // Bytes are stored blue, green, red, so this row reads back as 0x302010.
  for (int i = 0; i < 8; ++i) row[i * 3] = 0x10, row[i * 3 + 1] = 0x20, row[i * 3 + 2] = 0x30;
  EXPECT_EQ(GpiSetBitmapBits(hps, 6, 5, row, &info), 2);  // only lines 6 and 7 exist
  EXPECT_EQ(Pel(0, 6), 0x302010u);
  EXPECT_EQ(GpiSetBitmapBits(hps, 8, 1, row, &info), GPI_ALTERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_SCAN_START);
  BITMAPINFOHEADER old{12, 0, 0, 0, 0};
  EXPECT_EQ(GpiQueryBitmapInfoHeader(hbm, &old), 1u);
  EXPECT_EQ(old.cx, 8);
  EXPECT_EQ(old.cy, 8);
  EXPECT_EQ(old.cBitCount, 24);
}

TEST_F(GpiBitmaps, SelectionRulesHold) {
  EXPECT_EQ(GpiDeleteBitmap(hbm), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_BITMAP_IS_SELECTED);
  Source other(4, 4, 24);
  // A bitmap can be selected into one space at a time, and hps already holds this one.
  EXPECT_EQ(GpiSetBitmap(other.hps, hbm), HBM_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_BITMAP_IN_USE);
  EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_DC_IS_ASSOCIATED);
  // Deselecting hands the bitmap back.
  EXPECT_EQ(GpiSetBitmap(hps, 0), hbm);
  // The result is the bitmap selected before, so 0 here confirms that the deselection took effect.
  EXPECT_EQ(GpiSetBitmap(hps, hbm), 0u);
}

TEST_F(GpiBitmaps, DrawingIntoAMonochromeBitmapTakesTheNearerOfBlackAndWhite) {
  Source mono(4, 1, 1);
  // 0xC0C0C0 lies nearer white and 0x400000 nearer black. The line includes both end points, pels
  // 0 and 1.
  GpiSetColor(mono.hps, 0xC0C0C0);
  POINTL a = Pt(0, 0), b = Pt(1, 0);
  GpiMove(mono.hps, &a);
  GpiLine(mono.hps, &b);
  GpiSetColor(mono.hps, 0x400000);
  POINTL c = Pt(2, 0);
  GpiSetPel(mono.hps, &c);
  // Declared after mono, the lock is released before mono's destructor runs.
  Lock hold;
  Surface &s = *FindBitmap(mono.hbm)->surface;
  EXPECT_EQ(s.Pel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.Pel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(s.Pel(2, 0), 0u);
}

}  // namespace

namespace {

TEST_F(GpiBitmaps, BadHeadersAndBitsAreRefusedWithoutChange) {
  struct Case {
    uint32_t cbFix;
    uint16_t bits;
  } cases[] = {{13, 8}, {8, 8}, {16, 3}, {16, 2}, {65, 8}};
  for (const Case &c : cases) {
    Info info;
    info.h.cbFix = c.cbFix, info.h.cx = 4, info.h.cy = 4, info.h.cPlanes = 1, info.h.cBitCount = c.bits;
    EXPECT_EQ(GpiCreateBitmap(hps, &info, 0, nullptr, nullptr), 0u) << c.cbFix << "/" << c.bits;
    EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_INFO_TABLE);
  }
  Info info;
  info.h.cbFix = 16, info.h.cx = 8, info.h.cPlanes = 1, info.h.cBitCount = 24;
  // Bits the program cannot have: nothing is set.
  EXPECT_EQ(GpiSetBitmapBits(hps, 0, 8, reinterpret_cast<const uint8_t *>(16), &info), GPI_ALTERROR);
  // All 64 pels are still white, so the refused call wrote nothing.
  EXPECT_EQ(Count(0xFFFFFF, 0, 0, 8, 8), 64);
  EXPECT_EQ(GpiQueryBitmapBits(hps, 0, 1, nullptr, nullptr), GPI_ALTERROR);
}

TEST_F(GpiBitmaps, DeviceCapabilitiesDescribeTheDisplay) {
  int32_t caps[CAPS_ITEM_COUNT];
  ASSERT_EQ(DevQueryCaps(hdc, 0, CAPS_ITEM_COUNT, caps), 1u);
  EXPECT_EQ(caps[CAPS_WIDTH], 8);  // a memory context: its bitmap
  EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 100);
  // 100 pels per inch divided by 0.0254 metres per inch gives 3937 pels per metre.
  EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 3937);
  EXPECT_EQ(caps[CAPS_COLOR_BITCOUNT], 24);
  EXPECT_EQ(DevQueryCaps(hdc, CAPS_ITEM_COUNT, 1, caps), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_QUERY_ELEMENT_NO);
}

}  // namespace

OS2API uint32_t WinDrawBitmap(uint32_t, uint32_t, const RECTL *, const void *, int32_t, int32_t, uint32_t);

namespace {

// A "BM" file, 4 x 2 pels at 4 bits with a 16-entry table of 3-byte
// entries: index i is the colour (i, i, i) * 16.
std::vector<uint8_t> SmallBitmapFile() {
  std::vector<uint8_t> f = {'B', 'M', 26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  f.insert(f.end(), {12, 0, 0, 0, 4, 0, 2, 0, 1, 0, 4, 0});
  for (int i = 0; i < 16; ++i) f.insert(f.end(), 3, uint8_t(i * 16));
  uint32_t offBits = uint32_t(f.size());
  // The pels start after 14 + 12 + 16 * 3 = 74 bytes; that offset goes into the field at byte 10.
  memcpy(&f[10], &offBits, 4);
  // Four 4-bit pels fill two bytes, padded to four per row, with the left pel in the high half:
  // indices 0 to 3 below, 4 to 7 above.
  f.insert(f.end(), {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0});  // bottom row, then top row
  return f;
}

TEST_F(GpiBitmaps, BitmapFilesLoadAndStretch) {
  std::vector<uint8_t> f = SmallBitmapFile();
  std::string why;
  uint32_t bm;
  {
    Lock hold;
    bm = BitmapFromFile(f.data(), f.size(), 0, 0, why);
  }
  ASSERT_NE(bm, 0u) << why;
  // A bare point draws at original size, covering columns 1 to 4 and rows 1 to 2, so (4, 1) shows
  // index 3 and (5, 1) stays white.
  POINTL at = Pt(1, 1);
  EXPECT_EQ(WinDrawBitmap(hps, bm, nullptr, &at, 0, 0, 0), 1u);
  EXPECT_EQ(Pel(1, 1), 0x000000u);
  EXPECT_EQ(Pel(4, 1), 0x303030u);
  EXPECT_EQ(Pel(1, 2), 0x404040u);
  EXPECT_EQ(Pel(5, 1), 0xFFFFFFu);
  // Doubling both directions maps (7, 3) to index 7 and (6, 0) to index 3.
  RECTL to{0, 0, 8, 4};
  EXPECT_EQ(WinDrawBitmap(hps, bm, nullptr, &to, 0, 0, 4 /* DBM_STRETCH */), 1u);
  EXPECT_EQ(Pel(7, 3), 0x707070u);
  EXPECT_EQ(Pel(6, 0), 0x303030u);
  GpiDeleteBitmap(bm);
  // Thirty bytes end four bytes into the colour table, so the loader must refuse the file.
  f.resize(30);
  Lock hold;
  EXPECT_EQ(BitmapFromFile(f.data(), f.size(), 0, 0, why), 0u);
}

TEST_F(GpiBitmaps, DrawBitmapColoursAMonochromeBitmap) {
  Source mono(4, 1, 1);
  mono.Set(1, 0, 0xFFFFFF);
  GpiSetBitmap(mono.hps, 0);
  POINTL at = Pt(0, 0);
  // The first colour goes to set pels and the second to clear ones.
  EXPECT_EQ(WinDrawBitmap(hps, mono.hbm, nullptr, &at, 0xFF0000, 0x00FF00, 0), 1u);
  EXPECT_EQ(Pel(0, 0), 0x00FF00u);
  EXPECT_EQ(Pel(1, 0), 0xFF0000u);
  EXPECT_EQ(WinDrawBitmap(hps, mono.hbm, nullptr, &at, 0xFF0000, 0x00FF00, 1 /* DBM_INVERT */), 1u);
  // Inversion applies after colouring: the complement of 0x00FF00 is 0xFF00FF.
  EXPECT_EQ(Pel(0, 0), 0xFF00FFu);
  GpiSetBitmap(mono.hps, mono.hbm);
}

}  // namespace
