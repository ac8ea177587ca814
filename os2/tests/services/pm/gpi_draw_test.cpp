// Pixel tests of the GPI primitives on a memory bitmap.
#include "gpi_test.h"
#include "pm/gpi_paint.h"

using namespace os2::gpi;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;

class GpiDraw : public GpiCanvas {
 protected:
  // Valid pels run from (0, 0) to (63, 47), so the point (100, 100) used further down lies outside
  // the bitmap.
  void SetUp() override { Open(64, 48); }
};

TEST_F(GpiDraw, FillRectColoursExactlyItsPels) {
  {
    // FillRect is called on the space itself and not through a PMGPI entry, so the test takes the
    // lock. The block ends it before Count, which takes the lock again for each pel through Pel.
    Lock hold;
    FillRect(*FindPs(hps), Rect{0, 0, 10, 10}, kRed);
  }
  // The count over the whole canvas and the count inside the rectangle must both be 100: together
  // they show that no pel is missing inside and none is painted outside.
  EXPECT_EQ(Count(kRed, 0, 0, width, height), 100);
  EXPECT_EQ(Count(kRed, 0, 0, 10, 10), 100);
}

TEST_F(GpiDraw, BoxOutlinePassesThroughBothCorners) {
  GpiSetColor(hps, kBlue);
  POINTL a = Pt(10, 10), b = Pt(19, 14);
  GpiMove(hps, &a);
  EXPECT_EQ(GpiBox(hps, DRO_OUTLINE, &b, 0, 0), GPI_OK);
  for (POINTL corner : {Pt(10, 10), Pt(19, 10), Pt(19, 14), Pt(10, 14)}) EXPECT_EQ(Pel(corner.x, corner.y), kBlue);
  // Both corners belong to the box, so it is 10 pels wide and 5 high: two full rows of 10, plus
  // two sides of 3 rows each, since the corners are already counted, make 26.
  EXPECT_EQ(Count(kBlue, 0, 0, width, height), 2 * 10 + 2 * 3);
  EXPECT_EQ(Count(kWhite, 11, 11, 19, 14), 8 * 3);  // the inside is untouched
  // Changed gives exclusive right and top edges, so the last painted pel (19, 14) reads as 20 and
  // 15.
  RECTL box = Changed();
  EXPECT_EQ(box.xLeft, 10);
  EXPECT_EQ(box.yBottom, 10);
  EXPECT_EQ(box.xRight, 20);
  EXPECT_EQ(box.yTop, 15);
}

TEST_F(GpiDraw, FilledBoxIncludesItsOutline) {
  GpiSetColor(hps, kRed);
  POINTL a = Pt(5, 6), b = Pt(14, 10);
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  // Columns 5 to 14 and rows 6 to 10, both ends included.
  EXPECT_EQ(Count(kRed, 0, 0, width, height), 10 * 5);
  EXPECT_EQ(Count(kRed, 5, 6, 15, 11), 10 * 5);
}

TEST_F(GpiDraw, WidthThreeStrokedLineCoversThreeRows) {
  GpiSetColor(hps, kBlack);
  // The geometric width applies to the stroked path: row 20 grows by one row on each side, giving
  // rows 19 to 21. The length does not grow, so columns stay 10 to 50, which is 41 pels.
  GpiSetLineWidthGeom(hps, 3);
  POINTL a = Pt(10, 20), b = Pt(50, 20);
  GpiBeginPath(hps, 1);
  GpiMove(hps, &a);
  GpiLine(hps, &b);
  GpiEndPath(hps);
  EXPECT_EQ(GpiStrokePath(hps, 1, 0), GPI_OK);
  RECTL box = Changed();
  EXPECT_EQ(box.xLeft, 10);
  EXPECT_EQ(box.xRight, 51);
  EXPECT_EQ(box.yBottom, 19);
  EXPECT_EQ(box.yTop, 22);
  EXPECT_EQ(Count(kBlack, 0, 0, width, height), 41 * 3);
  // The path is used up.
  EXPECT_EQ(GpiStrokePath(hps, 1, 0), GPI_ERROR);
  // The error value carries a severity above its low 16 bits, so the mask leaves just the code to
  // compare.
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_PATH_UNKNOWN);
}

TEST_F(GpiDraw, CosmeticLinesDrawBothEndsAndJoinsOnce) {
  GpiSetMix(hps, FM_XOR);
  GpiSetColor(hps, kWhite);  // XOR with white inverts
  POINTL start = Pt(5, 5);
  POINTL pts[] = {Pt(25, 5), Pt(25, 15), Pt(5, 15)};
  GpiMove(hps, &start);
  GpiPolyLine(hps, 3, pts);
  // A joint painted twice would be back to white.
  for (POINTL p : {Pt(5, 5), Pt(25, 5), Pt(25, 15), Pt(5, 15)}) EXPECT_EQ(Pel(p.x, p.y), kBlack) << p.x << "," << p.y;
  // The first side paints 21 pels, x 5 to 25. The next two leave out the joint they start from,
  // which is already painted, and add 10 and 20.
  EXPECT_EQ(Count(kBlack, 0, 0, width, height), 21 + 10 + 20);
}

TEST_F(GpiDraw, DiagonalLineIsOnePelPerStep) {
  GpiSetColor(hps, kBlack);
  POINTL a = Pt(0, 0), b = Pt(9, 9);
  GpiMove(hps, &a);
  GpiLine(hps, &b);
  // From (0, 0) to (9, 9) with both ends drawn there are 10 columns, and one pel in each.
  EXPECT_EQ(Count(kBlack, 0, 0, width, height), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Pel(i, i), kBlack);
}

TEST_F(GpiDraw, LineTypesSkipPelsAndInvisibleDrawsNone) {
  struct Case {
    int32_t type;
    int32_t drawn;  // of 24 pels
  } cases[] = {{LINETYPE_SOLID, 24}, {LINETYPE_ALTERNATE, 12}, {1 /* dot */, 8}, {LINETYPE_INVISIBLE, 0}};
  for (const Case &c : cases) {
    // Each round starts from white again, otherwise the pels of the previous line type would be
    // counted too.
    Fill(kWhite);
    GpiSetLineType(hps, c.type);
    POINTL a = Pt(0, 3), b = Pt(23, 3);
    GpiMove(hps, &a);
    // No colour has been set, so the line is drawn in the default one, which the count expects to
    // be black. It runs from x 0 to 23, hence 24 pels when solid.
    GpiLine(hps, &b);
    EXPECT_EQ(Count(kBlack, 0, 0, width, height), c.drawn) << "type " << c.type;
  }
}

TEST_F(GpiDraw, ThickCosmeticLineIsTwoPelsWide) {
  GpiSetColor(hps, kBlack);
  // The width is a 16.16 fixed-point number: 0x20000 is 2.0. The line covers x 10 to 30, so 21
  // columns of 2 pels.
  GpiSetLineWidth(hps, 0x20000);
  POINTL a = Pt(10, 10), b = Pt(30, 10);
  GpiMove(hps, &a);
  GpiLine(hps, &b);
  EXPECT_EQ(Count(kBlack, 0, 0, width, height), 21 * 2);
}

TEST_F(GpiDraw, ExcludedClipRectangleStaysUntouchedWithItsBoundary) {
  // All four edges belong to the excluded rectangle: x 10 to 19 and y 10 to 14, so 10 x 5 pels
  // stay white.
  RECTL hole{10, 10, 19, 14};
  EXPECT_EQ(GpiExcludeClipRectangle(hps, &hole), RGN_COMPLEX);
  GpiSetColor(hps, kRed);
  POINTL a = Pt(0, 0), b = Pt(width - 1, height - 1);
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  EXPECT_EQ(Count(kWhite, 0, 0, width, height), 10 * 5);
  EXPECT_EQ(Count(kWhite, 10, 10, 20, 15), 10 * 5);
  uint32_t old = 1;
  // Selecting region 0 takes the clip region out of use and hands back its handle. This has to
  // come before the destroy, because a selected region is refused there.
  GpiSetClipRegion(hps, 0, &old);
  EXPECT_NE(old, 0u);  // the region made for the exclusion comes back
  EXPECT_EQ(GpiDestroyRegion(hps, old), 1u);
}

TEST_F(GpiDraw, IntersectClipRectangleKeepsOnlyItsInside) {
  RECTL keep{4, 4, 8, 6};
  EXPECT_EQ(GpiIntersectClipRectangle(hps, &keep), RGN_RECT);
  GpiSetColor(hps, kRed);
  POINTL a = Pt(0, 0), b = Pt(width - 1, height - 1);
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  // Unlike the exclusion, the right and top edges are outside here: columns 4 to 7 and rows 4 to 5
  // remain, 8 pels.
  EXPECT_EQ(Count(kRed, 0, 0, width, height), 4 * 2);
}

TEST_F(GpiDraw, ClipRegionCannotBeDestroyedWhileSelected) {
  RECTL r{0, 0, 5, 5};
  uint32_t rgn = GpiCreateRegion(hps, 1, &r);
  EXPECT_EQ(GpiSetClipRegion(hps, rgn, nullptr), RGN_RECT);
  // The refused destroy must leave the region alive: the same handle comes back from the
  // deselection below and can then be destroyed.
  EXPECT_EQ(GpiDestroyRegion(hps, rgn), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_REGION_IS_CLIP_REGION);
  uint32_t old = 0;
  GpiSetClipRegion(hps, 0, &old);
  EXPECT_EQ(old, rgn);
  EXPECT_EQ(GpiDestroyRegion(hps, rgn), 1u);
}

TEST_F(GpiDraw, FullArcFillIsSymmetricAndInclusive) {
  GpiSetColor(hps, kBlack);
  POINTL c = Pt(30, 24);
  GpiMove(hps, &c);
  // The multiplier is 16.16 fixed point, so 10 << 16 scales the default arc to a radius of 10.
  // Around (30, 24) that reaches x 20 to 40 and y 14 to 34, one less than the exclusive edges
  // checked below.
  EXPECT_EQ(GpiFullArc(hps, DRO_FILL, 10 << 16), GPI_OK);
  RECTL box = Changed();
  EXPECT_EQ(box.xLeft, 20);
  EXPECT_EQ(box.xRight, 41);
  EXPECT_EQ(box.yBottom, 14);
  EXPECT_EQ(box.yTop, 35);
  // Each pel of the 21 x 21 square is compared with its mirror image through the centre, which
  // would show a rounding that favours one side.
  for (int32_t dy = -10; dy <= 10; ++dy)
    for (int32_t dx = -10; dx <= 10; ++dx)
      EXPECT_EQ(Pel(30 + dx, 24 + dy), Pel(30 - dx, 24 - dy)) << dx << "," << dy;
}

TEST_F(GpiDraw, ArcParamsMakeAnEllipse) {
  // The first two values are the half width and half height at multiplier 1.0. With the centre pel
  // counted once, the box measures 2 * 8 + 1 = 17 by 2 * 4 + 1 = 9.
  ARCPARAMS p{8, 4, 0, 0};
  GpiSetArcParams(hps, &p);
  GpiSetColor(hps, kBlack);
  POINTL c = Pt(30, 24);
  GpiMove(hps, &c);
  GpiFullArc(hps, DRO_OUTLINE, 1 << 16);
  RECTL box = Changed();
  EXPECT_EQ(box.xRight - box.xLeft, 17);
  EXPECT_EQ(box.yTop - box.yBottom, 9);
}

TEST_F(GpiDraw, PartialArcLeavesThePositionAtItsEnd) {
  GpiSetColor(hps, kBlack);
  POINTL c = Pt(30, 24), start = Pt(40, 24);
  // The move goes to the arc's own first point, at angle 0 and radius 10, because a partial arc
  // first draws a line from the current position to its start.
  GpiMove(hps, &start);
  // Multiplier, start angle and sweep are all 16.16 fixed point, with the angles in degrees. The
  // sweep of 90 runs counterclockwise from (40, 24) to (30, 34).
  GpiPartialArc(hps, &c, 10 << 16, 0, 90 << 16);
  POINTL next = Pt(30, 40);
  GpiLine(hps, &next);  // continues from (30, 34)
  EXPECT_EQ(Pel(30, 34), kBlack);
  EXPECT_EQ(Pel(30, 40), kBlack);
  EXPECT_EQ(Pel(40, 24), kBlack);
  EXPECT_EQ(Pel(20, 24), kWhite);  // only a quarter
}

TEST_F(GpiDraw, PointArcPassesThroughItsThreePoints) {
  GpiSetColor(hps, kBlack);
  POINTL a = Pt(10, 24);
  // With the current position (10, 24) these points lie on a circle of radius 20 around (30, 24).
  // Its lowest point would be (30, 4), which the arc does not reach.
  POINTL rest[] = {Pt(30, 44), Pt(50, 24)};
  GpiMove(hps, &a);
  GpiPointArc(hps, rest);
  for (POINTL p : {Pt(10, 24), Pt(30, 44), Pt(50, 24)}) EXPECT_EQ(Pel(p.x, p.y), kBlack);
  EXPECT_EQ(Pel(30, 4), kWhite);  // the lower half is not drawn
}

TEST_F(GpiDraw, AreaWithPatternLeavesItsZerosAlone) {
  GpiSetColor(hps, kBlack);
  GpiSetPattern(hps, 10);  // horizontal lines every fourth row
  POINTL a = Pt(0, 0), b = Pt(7, 7);
  GpiMove(hps, &a);
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  // Two of the eight rows carry a line, 8 pels each. The other 48 pels keep their white under the
  // default background mix.
  EXPECT_EQ(Count(kBlack, 0, 0, 8, 8), 16);
  GpiSetBackMix(hps, BM_OVERPAINT);
  GpiSetBackColor(hps, kRed);
  // There is no move before this box, so it relies on GpiBox leaving the current position at (0,
  // 0). Overpaint now gives the 64 - 16 = 48 pattern zeros the background colour.
  GpiBox(hps, DRO_FILL, &b, 0, 0);
  EXPECT_EQ(Count(kRed, 0, 0, 8, 8), 48);
}

TEST_F(GpiDraw, PatternInsideAnAreaIsRefused) {
  GpiBeginArea(hps, 0);
  EXPECT_EQ(GpiSetPattern(hps, 5), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_IN_AREA);
  // Ends the area opened above, so that the space is not torn down with the bracket still open.
  GpiEndArea(hps);
}

TEST_F(GpiDraw, AreaFillsWithTheChosenRules) {
  // A square drawn as an area: exclusive (the default) takes 10 x 10 pels
  // of a 10-unit square, inclusive 11 x 11.
  struct Case {
    uint32_t options;
    int32_t pels;
  } cases[] = {{0, 100}, {BA_INCL, 121}};
  for (const Case &c : cases) {
    Fill(kWhite);
    POINTL a = Pt(10, 10);
    POINTL pts[] = {Pt(20, 10), Pt(20, 20), Pt(10, 20)};
    GpiMove(hps, &a);
    GpiBeginArea(hps, c.options);
    // Only three sides are drawn; ending the area closes the figure from (10, 20) back to (10,
    // 10).
    GpiPolyLine(hps, 3, pts);
    EXPECT_EQ(GpiEndArea(hps), GPI_OK);
    EXPECT_EQ(Count(kBlack, 0, 0, width, height), c.pels) << c.options;
  }
}

TEST_F(GpiDraw, AlternateAndWindingDifferOnAnOverlap) {
  // Two overlapping squares of the same direction in one polygon set.
  POINTL sq1[] = {Pt(10, 10), Pt(30, 10), Pt(30, 30), Pt(10, 30)};
  POINTL sq2[] = {Pt(20, 20), Pt(40, 20), Pt(40, 40), Pt(20, 40)};
  POINTL start = Pt(10, 10);
  // The first polygon starts at the current position and so lists only its 3 remaining corners,
  // while the second lists all 4.
  POLYGON polys[2] = {{3, uint32_t(uintptr_t(sq1 + 1))}, {4, uint32_t(uintptr_t(sq2))}};
  GpiMove(hps, &start);
  GpiPolygons(hps, 2, polys, POLYGON_WINDING, 0);
  // The point (25, 25) lies in both squares. Both run the same way round, so its winding number is
  // 2, which is not zero, and it is filled. The alternate rule below sees an even number of
  // crossings and leaves it blank.
  EXPECT_EQ(Pel(25, 25), kBlack);
  Fill(kWhite);
  // The first polygon depends on the current position, so it is set again before the second call.
  GpiMove(hps, &start);
  GpiPolygons(hps, 2, polys, 0, 0);
  EXPECT_EQ(Pel(25, 25), kWhite);
  EXPECT_EQ(Pel(15, 15), kBlack);
  EXPECT_EQ(Pel(35, 35), kBlack);
}

TEST_F(GpiDraw, FillPathFillsInclusively) {
  POINTL a = Pt(10, 10);
  POINTL pts[] = {Pt(20, 10), Pt(20, 20), Pt(10, 20)};
  GpiBeginPath(hps, 1);
  GpiMove(hps, &a);
  GpiPolyLine(hps, 3, pts);
  GpiEndPath(hps);
  EXPECT_EQ(GpiFillPath(hps, 1, 0), GPI_OK);
  // The corners are those of the 10-unit square in the area test, but a path fill takes the
  // boundary as well: 11 x 11 pels.
  EXPECT_EQ(Count(kBlack, 0, 0, width, height), 121);
}

TEST_F(GpiDraw, SetPelAndQueryPel) {
  POINTL p = Pt(3, 4);
  GpiSetColor(hps, 0x123456);
  GpiSetPel(hps, &p);
  EXPECT_EQ(GpiQueryPel(hps, &p), 0x123456);
  // In index mode the pel reads as its index, or CLR_NOINDEX.
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
  // The pel still holds 0x123456 from RGB mode, a colour to which the default table gives no
  // index.
  EXPECT_EQ(GpiQueryPel(hps, &p), CLR_NOINDEX);
  GpiSetColor(hps, 2);  // CLR_RED
  GpiSetPel(hps, &p);
  EXPECT_EQ(GpiQueryPel(hps, &p), 2);
  EXPECT_EQ(Pel(3, 4), kRed);
  POINTL outside = Pt(100, 100);
  EXPECT_EQ(GpiQueryPel(hps, &outside), GPI_ALTERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_PEL_IS_CLIPPED);
}

TEST_F(GpiDraw, IndexModeResolvesTheLogicalColourTable) {
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
  // LCOLF_INDRGB takes pairs of index and RGB value, so this sets entry 20 alone. The count passed
  // below is the number of array elements, 2, not the number of pairs.
  int32_t table[] = {20, 0x00ABCDEF};
  EXPECT_EQ(GpiCreateLogColorTable(hps, 0, LCOLF_INDRGB, 0, 2, table), 1u);
  struct Case {
    int32_t color;
    uint32_t rgb;
  } cases[] = {{20, 0xABCDEF}, {1, 0x0000FF}, {CLR_BACKGROUND, 0xFFFFFF}, {CLR_NEUTRAL, 0x000000},
               {CLR_WHITE, 0xFFFFFF}, {-20 /* SYSCLR_WINDOW */, 0xFFFFFF}, {-40 /* SYSCLR_BUTTONMIDDLE */, 0xCCCCCC}};
  for (const Case &c : cases) {
    // Several cases expect white, so the canvas is filled with red, which no case expects: a pel
    // that was never painted cannot pass.
    Fill(kRed);
    GpiSetColor(hps, c.color);
    POINTL p = Pt(1, 1);
    GpiSetPel(hps, &p);
    EXPECT_EQ(Pel(1, 1), c.rgb) << c.color;
  }
}

TEST_F(GpiDraw, BadHandlesAndValuesAreRefused) {
  EXPECT_EQ(GpiSetColor(0x12345678, 1), 0u);
  // The whole value is compared here: 8 above the low 16 bits is the severity and 0x207F is the
  // code.
  EXPECT_EQ(TakeLastError(), 0x8207Fu);  // severity error, PMERR_INV_HPS
  // From here on the handle is valid, so the refusal comes from the argument. Calls that return a
  // flag report 0, the drawing calls GPI_ERROR.
  EXPECT_EQ(GpiSetColor(hps, -7), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_COLOR_ATTR);
  EXPECT_EQ(GpiSetMix(hps, 3), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_MIX_ATTR);
  POINTL p = Pt(1, 1);
  EXPECT_EQ(GpiBox(hps, 4, &p, 0, 0), GPI_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_BOX_CONTROL);
  EXPECT_EQ(GpiLine(hps, nullptr), GPI_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_COORDINATE);
}

}  // namespace
