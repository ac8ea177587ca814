// Fonts and text: each mapped face draws exactly inside its reported text
// box, the enumeration and metrics, logical fonts and positioned strings.
#include <cstring>
#include <string>

#include "gpi_test.h"

using namespace os2::gpi;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;

class GpiText : public GpiCanvas {
 protected:
  void SetUp() override { Open(400, 80); }

  // Asks twice: with no room the call returns how many fonts match, and with room for all of them
  // it must return 0, none left over. A face that is not there gives an empty vector, so check
  // before indexing.
  std::vector<FONTMETRICS> Fonts(const char *face) {
    int32_t n = 0;
    int32_t total = GpiQueryFonts(hps, QF_PUBLIC, face, &n, sizeof(FONTMETRICS), nullptr);
    std::vector<FONTMETRICS> all(static_cast<size_t>(total));
    n = total;
    EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, face, &n, sizeof(FONTMETRICS), all.data()), 0);
    EXPECT_EQ(n, total);
    return all;
  }

  // Selects the font of the metrics as logical font 1.
  int32_t Select(const FONTMETRICS &m, uint16_t selection = 0) {
    FATTRS a{};
    a.usRecordLength = sizeof a;
    a.fsSelection = selection;
    strcpy(a.szFacename, m.szFacename);
    // The face name alone does not settle the size, since one face has several fonts; the height
    // and average width pick the one wanted.
    a.lMaxBaselineExt = m.lMaxBaselineExt;
    a.lAveCharWidth = m.lAveCharWidth;
    // Set 1 may still be current from an earlier call, and a current set cannot be deleted. Going
    // back to set 0 first frees the id for the new font.
    GpiSetCharSet(hps, 0);
    GpiDeleteSetId(hps, 1);
    int32_t result = GpiCreateLogFont(hps, nullptr, 1, &a);
    GpiSetCharSet(hps, 1);
    return result;
  }

  // Gives the advance: the concatenation point is where a following string would start, measured
  // from this string's start.
  int32_t Width(const std::string &s) {
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(hps, int32_t(s.size()), s.data(), TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
  }
};

TEST_F(GpiText, EveryMappedFaceDrawsInsideItsTextBox) {
  for (const char *face : {"System Proportional", "Helv", "Tms Rmn", "Courier", "System VIO"}) {
    std::vector<FONTMETRICS> fonts = Fonts(face);
    ASSERT_FALSE(fonts.empty()) << face;
    for (const FONTMETRICS &m : fonts) {
      ASSERT_EQ(Select(m), FONT_MATCH) << face;
      // Black strokes left by the previous font would otherwise satisfy the descender count below.
      Fill(kWhite);
      const std::string text = "Hgjy|[";
      POINTL box[TXTBOX_COUNT];
      ASSERT_EQ(GpiQueryTextBox(hps, int32_t(text.size()), text.data(), TXTBOX_COUNT, box), 1u);
      // The box is relative to the start point on the base line, so what lies below it is
      // negative.
      EXPECT_EQ(box[TXTBOX_TOPLEFT].y, m.lMaxAscender);
      EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -m.lMaxDescender);
      EXPECT_EQ(m.lMaxAscender + m.lMaxDescender, m.lMaxBaselineExt);
      // The cell background painted shows the pels the text takes.
      GpiSetColor(hps, kBlack);
      GpiSetBackColor(hps, kRed);
      GpiSetBackMix(hps, BM_OVERPAINT);
      POINTL at = Pt(10, 30);
      GpiCharStringAt(hps, &at, int32_t(text.size()), text.data());
      RECTL drawn = Changed();
      EXPECT_EQ(drawn.xLeft, 10 + box[TXTBOX_BOTTOMLEFT].x) << face << " " << m.sNominalPointSize;
      // Right and top edges are exclusive: text 40 pels wide, say, covers columns 10 to 49 and
      // xRight is 50.
      EXPECT_EQ(drawn.xRight, 10 + box[TXTBOX_TOPRIGHT].x) << face << " " << m.sNominalPointSize;
      EXPECT_EQ(drawn.yBottom, 30 + box[TXTBOX_BOTTOMLEFT].y) << face << " " << m.sNominalPointSize;
      EXPECT_EQ(drawn.yTop, 30 + box[TXTBOX_TOPLEFT].y) << face << " " << m.sNominalPointSize;
      EXPECT_GT(Count(kBlack, 0, 0, width, 30), 0) << "descenders of " << face;
      // The width table adds up to the box.
      int32_t widths[256];
      GpiQueryWidthTable(hps, 0, 256, widths);
      int32_t sum = 0;
      // A plain char may be signed; the cast keeps the index within 0 to 255.
      for (char c : text) sum += widths[uint8_t(c)];
      EXPECT_EQ(sum, box[TXTBOX_CONCAT].x);
      if (std::string(face) == "Courier" || std::string(face) == "System VIO") EXPECT_EQ(widths['i'], widths['W']);
    }
  }
}

TEST_F(GpiText, MetricsAreThoseOfTheFontFiles) {
  // Fixed by the Debian font files at 100 dpi: a change shows here.
  struct Case {
    const char *face;
    // Tenths of a point: 100 is ten point, 120 twelve.
    int16_t points10;
    int32_t baselineExt, maxCharInc, aveCharWidth;
  } cases[] = {
      {"Helv", 100, 17, 14, 7},
      {"System Proportional", 100, 17, 15, 8},
      {"Courier", 120, 17, 10, 10},
  };
  for (const Case &c : cases) {
    // Without this flag a face that lacks the wanted size would pass with nothing compared.
    bool found = false;
    for (const FONTMETRICS &m : Fonts(c.face)) {
      if (m.sNominalPointSize != c.points10) continue;
      found = true;
      EXPECT_EQ(m.lMaxBaselineExt, c.baselineExt) << c.face;
      EXPECT_EQ(m.lMaxCharInc, c.maxCharInc) << c.face;
      EXPECT_EQ(m.lAveCharWidth, c.aveCharWidth) << c.face;
      EXPECT_EQ(m.sXDeviceRes, 100);
      EXPECT_STREQ(m.szFacename, c.face);
    }
    EXPECT_TRUE(found) << c.face;
  }
  // The tests below index into these lists, so they rely on the sizes being present and on their
  // order.
  EXPECT_EQ(Fonts("Helv").size(), 6u);
  EXPECT_EQ(Fonts("Nonesuch").size(), 0u);
}

TEST_F(GpiText, DefaultFontIsSystemProportionalTen) {
  FONTMETRICS m;
  ASSERT_EQ(GpiQueryFontMetrics(hps, sizeof m, &m), 1u);
  EXPECT_STREQ(m.szFacename, "System Proportional");
  EXPECT_EQ(m.sNominalPointSize, 100);
}

TEST_F(GpiText, BoldAndItalicSelectionsTakeTheirFiles) {
  FONTMETRICS helv = Fonts("Helv")[1];
  Select(helv);
  int32_t plain = Width("Hello, world");
  // Face, height and average width stay those of the plain font; only the selection flag asks for
  // bold.
  Select(helv, FATTR_SEL_BOLD);
  int32_t bold = Width("Hello, world");
  EXPECT_GT(bold, plain);
  FONTMETRICS m;
  GpiQueryFontMetrics(hps, sizeof m, &m);
  EXPECT_TRUE(m.fsSelection & FM_SEL_BOLD);
  EXPECT_EQ(Select(helv, FATTR_SEL_ITALIC), FONT_MATCH);
  GpiQueryFontMetrics(hps, sizeof m, &m);
  EXPECT_TRUE(m.fsSelection & FM_SEL_ITALIC);
}

TEST_F(GpiText, UnderscoreDrawsBelowTheBaseLine) {
  FONTMETRICS helv = Fonts("Helv")[2];
  Select(helv, FATTR_SEL_UNDERSCORE);
  POINTL at = Pt(10, 30);
  GpiCharStringAt(hps, &at, 4, "mmmm");
  int32_t w = Width("mmmm");
  // The box is one row high. With an underscore position of 2, say, it is row 28, and each of its
  // w pels must be black. The letter m has no descender, so only the underscore can blacken that
  // row.
  EXPECT_EQ(Count(kBlack, 10, 30 - helv.lUnderscorePosition, 10 + w, 31 - helv.lUnderscorePosition), w);
}

TEST_F(GpiText, UnknownFaceGivesTheDefaultFont) {
  FATTRS a{};
  a.usRecordLength = sizeof a;
  strcpy(a.szFacename, "Nonesuch");
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 3, &a), FONT_DEFAULT);
  // A record length too short for the structure is an error, unlike an unknown face, which still
  // yields a font. The low word of the error id is the code; the high word holds the severity.
  a.usRecordLength = 10;
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 3, &a), GPI_ERROR);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_FONT_ATTRS);
}

TEST_F(GpiText, CurrentCharacterSetCannotBeDeleted) {
  Select(Fonts("Courier")[0]);
  // Select leaves set 1 current, which is what makes this deletion fail.
  EXPECT_EQ(GpiDeleteSetId(hps, 1), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_SETID_IN_USE);
  EXPECT_EQ(GpiSetCharSet(hps, 9), 0u);
  EXPECT_EQ(TakeLastError() & 0xFFFF, PMERR_INV_CHAR_SET_ATTR);
}

TEST_F(GpiText, PositionedStringsUseTheirIncrementsAndRectangle) {
  Select(Fonts("Courier")[1]);
  // The increments replace the font's own widths, so the characters start at x 10, 30 and 50.
  int32_t adx[3] = {20, 20, 20};
  RECTL rect{5, 20, 100, 50};
  GpiSetBackColor(hps, kRed);
  POINTL at = Pt(10, 30);
  EXPECT_EQ(GpiCharStringPosAt(hps, &at, &rect, CHS_VECTOR | CHS_OPAQUE | CHS_CLIP, 3, "III", adx), GPI_OK);
  // The rectangle spans 5 to 100 and 20 to 50, so 95 * 30 pels are red or black. A larger sum
  // would mean drawing outside the clip, a smaller one a gap in the opaque fill.
  EXPECT_EQ(Count(kRed, 0, 0, width, height) + Count(kBlack, 0, 0, width, height), 95 * 30);
  RECTL drawn = Changed();
  EXPECT_EQ(drawn.xLeft, 5);
  EXPECT_EQ(drawn.xRight, 100);
  // Three separate bars 20 pels apart.
  int32_t columns = 0;
  // Counts left edges, a black pel whose left neighbour is not black, so a bar several pels wide
  // counts once.
  for (int32_t x = 5; x < 100; ++x)
    if (Pel(x, 30) == kBlack && Pel(x - 1, 30) != kBlack) ++columns;
  EXPECT_EQ(columns, 3);
}

}  // namespace
