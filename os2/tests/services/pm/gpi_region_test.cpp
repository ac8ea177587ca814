// Region arithmetic and the GPI region calls.
#include "gpi_test.h"
#include "pm/gpi_region.h"

using namespace os2::gpi;

namespace {

// A pel-by-pel model of a combination, to check the banded one against.
bool Model(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::Or: return a || b;
    case Region::Op::And: return a && b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
  }
  return false;
}

TEST(GpiRegion, CombinationsMatchAPelModel) {
  // The first two rectangles of a overlap and the third is one pel wide; b reaches below zero and
  // crosses all three.
  Region a = Region::FromRects({{0, 0, 10, 10}, {5, 5, 20, 12}, {30, 0, 31, 40}});
  Region b = Region::FromRects({{3, -2, 8, 30}, {9, 9, 25, 11}});
  for (Region::Op op : {Region::Op::Or, Region::Op::And, Region::Op::Xor, Region::Op::Diff}) {
    // Combine changes the region it is called on, so each operation works on a fresh copy of a.
    Region r = a;
    r.Combine(b, op);
    // The scan goes past every rectangle on all sides, so pels wrongly added outside are found
    // too.
    for (int32_t y = -5; y < 45; ++y)
      for (int32_t x = -5; x < 35; ++x)
        ASSERT_EQ(r.Contains(x, y), Model(op, a.Contains(x, y), b.Contains(x, y))) << int(op) << " " << x << "," << y;
  }
}

TEST(GpiRegion, RepresentationIsCanonical) {
  // The same set built two ways gives the same bands and rectangles.
  Region one = Region::FromRects({{0, 0, 10, 5}, {0, 5, 10, 10}});
  // Two stacked bands with the same x range must join into one, or the comparison with the single
  // rectangle would fail.
  Region two(Rect{0, 0, 10, 10});
  EXPECT_TRUE(one == two);
  EXPECT_EQ(one.RectCount(), 1u);
  // Here the rectangles meet at x = 5 in the same rows, and the spans join sideways.
  Region touching = Region::FromRects({{0, 0, 5, 5}, {5, 0, 10, 5}});
  EXPECT_EQ(touching.RectCount(), 1u);
  EXPECT_EQ(touching.Bounds(), (Rect{0, 0, 10, 5}));
  EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).Empty());
}

TEST(GpiRegion, FromSpansMergesOverlaps) {
  // A span is a row, then its first and last x, both included. In row 2, 0 to 4 and 3 to 9 overlap
  // and become 0 to 9, 10 pels; row 3 has 10 and row 5 has 1.
  Region r = Region::FromSpans({{2, 0, 4}, {2, 3, 9}, {3, 0, 9}, {5, 1, 1}});
  EXPECT_EQ(r.Area(), 10 + 10 + 1);
  EXPECT_TRUE(r.Contains(9, 3));
  EXPECT_FALSE(r.Contains(10, 3));
  EXPECT_FALSE(r.Contains(0, 4));
}

class GpiRegions : public GpiCanvas {
 protected:
  void SetUp() override { Open(40, 30); }
};

TEST_F(GpiRegions, UnionPaintsBothRectanglesOnce) {
  RECTL r1{2, 2, 12, 8}, r2{8, 5, 20, 15};
  // The region u is made empty, only to receive the results of the combinations.
  uint32_t a = GpiCreateRegion(hps, 1, &r1), b = GpiCreateRegion(hps, 1, &r2), u = GpiCreateRegion(hps, 0, nullptr);
  EXPECT_EQ(GpiCombineRegion(hps, u, a, b, CRGN_OR), RGN_COMPLEX);
  RECTL box;
  EXPECT_EQ(GpiQueryRegionBox(hps, u, &box), RGN_COMPLEX);
  EXPECT_EQ(box.xLeft, 2);
  EXPECT_EQ(box.yBottom, 2);
  EXPECT_EQ(box.xRight, 20);
  EXPECT_EQ(box.yTop, 15);
  GpiSetColor(hps, 0xFF0000);
  GpiSetMix(hps, FM_XOR);  // a pel painted twice would turn back
  EXPECT_EQ(GpiPaintRegion(hps, u), GPI_OK);
  // XOR of 0xFF0000 with white gives 0x00FFFF. The rectangles hold 10 x 6 and 12 x 10 pels, and
  // the shared 4 x 3 is counted once: 168.
  EXPECT_EQ(Count(0x00FFFF, 0, 0, width, height), 60 + 120 - 12);
  // The destination is used again: each combination replaces what u held before.
  EXPECT_EQ(GpiCombineRegion(hps, u, a, b, CRGN_AND), RGN_RECT);
  EXPECT_EQ(GpiCombineRegion(hps, u, a, a, CRGN_DIFF), RGN_NULL);
  for (uint32_t h : {a, b, u}) EXPECT_EQ(GpiDestroyRegion(hps, h), 1u);
  EXPECT_EQ(GpiDestroyRegion(hps, a), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_HRGN);
}

TEST_F(GpiRegions, PathBecomesARegionWithItsBoundary) {
  POINTL a = Pt(5, 5);
  POINTL pts[] = {Pt(14, 5), Pt(14, 9), Pt(5, 9)};
  GpiBeginPath(hps, 1);
  GpiMove(hps, &a);
  GpiPolyLine(hps, 3, pts);
  GpiEndPath(hps);
  // The path runs along x 5 to 14 and y 5 to 9. Its boundary belongs to the region, so the
  // exclusive edges are 15 and 10.
  uint32_t rgn = GpiPathToRegion(hps, 1, 0);
  ASSERT_NE(rgn, 0u);
  RECTL box;
  EXPECT_EQ(GpiQueryRegionBox(hps, rgn, &box), RGN_RECT);
  EXPECT_EQ(box.xLeft, 5);
  EXPECT_EQ(box.xRight, 15);
  EXPECT_EQ(box.yTop, 10);
  GpiDestroyRegion(hps, rgn);
}

TEST_F(GpiRegions, ClipRegionSelectedIsInDeviceCoordinates) {
  RECTL r{0, 0, 5, 30};
  uint32_t rgn = GpiCreateRegion(hps, 1, &r);
  GpiSetClipRegion(hps, rgn, nullptr);
  GpiSetColor(hps, 0);
  POINTL a = Pt(0, 0), b = Pt(39, 29);
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  // The box covers the whole canvas, but only columns 0 to 4 are inside the clip region.
  EXPECT_EQ(Count(0, 0, 0, width, height), 5 * 30);
  // A region in use as the clip region cannot be combined into.
  uint32_t other = GpiCreateRegion(hps, 1, &r);
  EXPECT_EQ(GpiCombineRegion(hps, rgn, other, other, CRGN_OR), RGN_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_REGION_IS_CLIP_REGION);
  GpiDestroyRegion(hps, other);
  uint32_t old;
  // The region is deselected first, since destroying it while selected is refused.
  GpiSetClipRegion(hps, 0, &old);
  GpiDestroyRegion(hps, old);
}

}  // namespace
