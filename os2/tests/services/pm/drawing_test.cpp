// Windows drawing through the drawing layer: the spaces PMWIN hands out
// are GPI spaces on the desktop framebuffer, clipped by visible regions;
// regions by handle are GPI regions.
#include <png.h>
#include <unistd.h>

#include "gpi_test.h"
#include "pm/gpi_surface.h"
#include "pm/sysvalues.h"
#include "pm_fixture.h"

OS2API uint32_t GpiAssociate(uint32_t hps, uint32_t hdc);

namespace os2::pm::test {
namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
enum : uint32_t { PU_PELS = 8, GPIA_ASSOC = 0x4000 };

uint32_t ScreenPel(int32_t x, int32_t y) {
  gpi::Lock hold;
  return gpi::Desktop().Pel(x, y);
}

// Windows answer WM_PAINT by filling their update area with one colour
// (RGB, set per window in its first window word).
void PaintWithWordColour() {
  SetAnswer([](uint32_t hwnd, uint32_t msg, uint32_t, uint32_t, uint32_t *r) {
    if (msg != WM_PAINT) return false;
    RECTL box;
    uint32_t hps = WinBeginPaint(hwnd, 0, &box);
    GpiCreateLogColorTable(hps, 0, 3 /* LCOLF_RGB */, 0, 0, nullptr);
    WinFillRect(hps, &box, int32_t(WinQueryWindowULong(hwnd, 0)));
    WinEndPaint(hps);
    *r = 0;
    return true;
  });
}

class Drawing : public PmTest {};

TEST_F(Drawing, WindowsPaintTheFramebufferWithinTheirVisibleRegions) {
  PaintWithWordColour();
  uint32_t below = MakeWindow(HWND_DESKTOP, 100, 100, 100, 100);
  uint32_t above = MakeWindow(HWND_DESKTOP, 150, 150, 100, 100);
  WinSetWindowULong(below, 0, kRed);
  WinSetWindowULong(above, 0, kBlue);
  WinShowWindow(below, 1);
  WinShowWindow(above, 1);
  WinUpdateWindow(below);
  WinUpdateWindow(above);
  EXPECT_EQ(ScreenPel(100, 100), kRed);
  EXPECT_EQ(ScreenPel(149, 199), kRed);
  EXPECT_EQ(ScreenPel(160, 160), kBlue) << "the window above covers the one below";
  EXPECT_EQ(ScreenPel(249, 249), kBlue);
  EXPECT_EQ(ScreenPel(250, 250), SysColor(SYSCLR_BACKGROUND)) << "the desktop shows around them";
  // Painting the lower window again leaves the upper one alone.
  WinInvalidateRect(below, nullptr, 0);
  WinUpdateWindow(below);
  EXPECT_EQ(ScreenPel(160, 160), kBlue);
  // Hidden, the upper window uncovers the desktop and the lower window.
  WinShowWindow(above, 0);
  WinUpdateWindow(below);
  EXPECT_EQ(ScreenPel(160, 160), kRed);
  EXPECT_EQ(ScreenPel(220, 220), SysColor(SYSCLR_BACKGROUND));
}

TEST_F(Drawing, PaintSpacesTakeGpiCalls) {
  SetAnswer([](uint32_t hwnd, uint32_t msg, uint32_t, uint32_t, uint32_t *r) {
    if (msg != WM_PAINT) return false;
    uint32_t hps = WinBeginPaint(hwnd, 0, nullptr);
    EXPECT_EQ(GpiSetColor(hps, 2 /* CLR_RED */), 1u);
    gpi::POINTL from{10, 10}, to{19, 19};
    GpiMove(hps, &from);
    EXPECT_EQ(GpiBox(hps, 2 /* DRO_FILL */, &to, 0, 0), 1);
    WinEndPaint(hps);
    *r = 0;
    return true;
  });
  uint32_t w = MakeWindow(HWND_DESKTOP, 300, 300, 50, 50, WS_VISIBLE);
  WinUpdateWindow(w);
  EXPECT_EQ(ScreenPel(310, 310), kRed);
  EXPECT_EQ(ScreenPel(319, 319), kRed);
  EXPECT_NE(ScreenPel(320, 320), kRed);
}

TEST_F(Drawing, RegionsByHandleAreGpiRegions) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100, WS_VISIBLE);
  uint32_t hps = WinGetPS(w);
  ASSERT_NE(hps, 0u);
  WinValidateRect(w, nullptr, 0);
  gpi::RECTL part{10, 20, 30, 40};
  uint32_t hrgn = GpiCreateRegion(hps, 1, &part);
  ASSERT_NE(hrgn, 0u);
  EXPECT_EQ(WinInvalidateRegion(w, hrgn, 0), 1u);
  RECTL box;
  EXPECT_EQ(WinQueryUpdateRect(w, &box), 1u);
  EXPECT_EQ(box.xLeft, 10);
  EXPECT_EQ(box.yTop, 40);
  uint32_t out = GpiCreateRegion(hps, 0, nullptr);
  EXPECT_EQ(WinQueryUpdateRegion(w, out), 2) << "RGN_RECT";
  gpi::RECTL got;
  GpiQueryRegionBox(hps, out, &got);
  EXPECT_EQ(got.xLeft, 10);
  EXPECT_EQ(got.yBottom, 20);
  EXPECT_EQ(got.xRight, 30);
  EXPECT_EQ(got.yTop, 40);
  WinGetLastError(hab_);
  EXPECT_EQ(WinInvalidateRegion(w, 0x3D00FFFF, 0), 0u) << "no such region";
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, 0x2080u);  // PMERR_INV_HRGN
  GpiDestroyRegion(hps, hrgn);
  GpiDestroyRegion(hps, out);
  EXPECT_EQ(WinReleasePS(hps), 1u);
  EXPECT_EQ(GpiSetColor(hps, 2), 0u) << "a released space is gone";
}

TEST_F(Drawing, WindowDeviceContextSpacesDrawInTheWindow) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 400, 400, 60, 60, WS_VISIBLE);
  WinUpdateWindow(w);
  uint32_t hdc = WinOpenWindowDC(w);
  ASSERT_NE(hdc, 0u);
  EXPECT_EQ(WinQueryWindowDC(w), hdc);
  gpi::SIZEL size{0, 0};
  uint32_t hps = GpiCreatePS(hab_, hdc, &size, PU_PELS | GPIA_ASSOC);
  ASSERT_NE(hps, 0u);
  GpiCreateLogColorTable(hps, 0, 3 /* LCOLF_RGB */, 0, 0, nullptr);
  RECTL all{0, 0, 60, 60};
  EXPECT_EQ(WinFillRect(hps, &all, int32_t(kBlue)), 1u);
  EXPECT_EQ(ScreenPel(400, 400), kBlue);
  EXPECT_EQ(ScreenPel(459, 459), kBlue);
  EXPECT_NE(ScreenPel(460, 460), kBlue);
  // Inside WinBeginPaint the space draws only where the window was invalid.
  RECTL bad{0, 0, 10, 10};
  WinInvalidateRect(w, &bad, 0);
  RECTL box;
  EXPECT_EQ(WinBeginPaint(w, hps, &box), hps);
  WinFillRect(hps, &all, int32_t(kRed));
  WinEndPaint(hps);
  EXPECT_EQ(ScreenPel(405, 405), kRed);
  EXPECT_EQ(ScreenPel(420, 420), kBlue);
  // After the paint it draws everywhere again.
  WinFillRect(hps, &all, int32_t(kRed));
  EXPECT_EQ(ScreenPel(420, 420), kRed);
  GpiAssociate(hps, 0);
  GpiDestroyPS(hps);
}

TEST_F(Drawing, ScrollingMovesThePels) {
  PaintWithWordColour();
  uint32_t w = MakeWindow(HWND_DESKTOP, 500, 100, 100, 50);
  WinSetWindowULong(w, 0, kBlue);
  WinShowWindow(w, 1);
  WinUpdateWindow(w);
  uint32_t hps = WinGetPS(w);
  GpiCreateLogColorTable(hps, 0, 3 /* LCOLF_RGB */, 0, 0, nullptr);
  RECTL stripe{0, 0, 10, 50};
  WinFillRect(hps, &stripe, int32_t(kRed));
  WinReleasePS(hps);
  RECTL uncovered;
  EXPECT_EQ(WinScrollWindow(w, 20, 0, nullptr, nullptr, 0, &uncovered, 0), 2);
  EXPECT_EQ(uncovered.xLeft, 0);
  EXPECT_EQ(uncovered.xRight, 20);
  EXPECT_EQ(ScreenPel(520, 10 + 100), kRed) << "the stripe moved right";
  EXPECT_EQ(ScreenPel(529, 110), kRed);
  EXPECT_EQ(ScreenPel(530, 110), kBlue);
}

TEST_F(Drawing, ControlsDrawTheirText) {
  uint32_t s = WinCreateWindow(HWND_DESKTOP, WC_STATIC, Ptr("Mmmm"), WS_VISIBLE | 1 /* SS_TEXT */, 600, 600, 100, 30,
                               0, HWND_TOP, 5, 0, 0);
  ASSERT_NE(s, 0u);
  WinUpdateWindow(s);
  uint32_t ink = SysColor(SYSCLR_WINDOWSTATICTEXT);
  int inked = 0;
  for (int32_t y = 600; y < 630; ++y)
    for (int32_t x = 600; x < 700; ++x) inked += ScreenPel(x, y) == ink;
  EXPECT_GT(inked, 20) << "the glyphs of the text";
  WinDestroyWindow(s);
}

// A window's spaces take the font its PP_FONTNAMESIZE names: size, face
// and attribute suffixes; the owner's value when it has none; a size the
// face lacks gives its nearest one, an unknown face the system's font.
TEST_F(Drawing, SpacesTakeTheFontOfTheFontPresentationParameter) {
  uint32_t owner = MakeWindow(HWND_DESKTOP, 100, 100, 100, 100);
  uint32_t child = WinCreateWindow(owner, WC_STATIC, Ptr(""), 0, 0, 0, 10, 10, owner, HWND_TOP, 7, 0, 0);
  ASSERT_NE(child, 0u);
  struct Case {
    const char *text;
    const char *face;
    int32_t points10;
    bool bold;
  } cases[] = {
      {"12.Helv.Bold", "Helv", 120, true},
      {"10.Courier", "Courier", 100, false},
      {"300.Helv", "Helv", 240, false},
      {"10.No Such Face", "System Proportional", 100, false},
      {"Helv", "System Proportional", 100, false},
  };
  for (const Case &c : cases) {
    ASSERT_NE(WinSetPresParam(owner, 15 /* PP_FONTNAMESIZE */, uint32_t(strlen(c.text) + 1), c.text), 0u);
    uint32_t hps = WinGetPS(child);
    gpi::FONTMETRICS m{};
    ASSERT_NE(GpiQueryFontMetrics(hps, sizeof m, &m), 0u);
    EXPECT_STREQ(m.szFacename, c.face) << c.text;
    EXPECT_EQ(m.sNominalPointSize, c.points10) << c.text;
    EXPECT_EQ((m.fsSelection & 0x20 /* FM_SEL_BOLD */) != 0, c.bold) << c.text;
    WinReleasePS(hps);
  }
  WinDestroyWindow(owner);
}

// Where a button's text colour shows in a screen rectangle: first and
// last column, lowest and highest row, counted from its lower left corner.
struct Ink {
  int32_t left = -1, right = -1, bottom = -1, top = -1;
};
Ink TextInk(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  Ink ink;
  uint32_t rgb = SysColor(SYSCLR_MENUTEXT);
  for (int32_t dy = 0; dy < cy; ++dy)
    for (int32_t dx = 0; dx < cx; ++dx) {
      if (ScreenPel(x + dx, y + dy) != rgb) continue;
      if (ink.left < 0 || dx < ink.left) ink.left = dx;
      ink.right = std::max(ink.right, dx);
      if (ink.bottom < 0) ink.bottom = dy;
      ink.top = dy;
    }
  return ink;
}

// Check boxes and radio buttons draw their text in the presentation font
// (their own or their owner's, also when it comes after they show),
// beside the mark and centred in height, so a caption sized for that font
// is not cut; without one, in the cell.  The mnemonic is underlined.
TEST_F(Drawing, MarkedButtonsDrawTheirTextInThePresentationFont) {
  constexpr int32_t kX = 100, kY = 400, kCx = 124, kCy = 20, kTextLeft = 18;
  const char *text = "~Binaries (3MB)";
  struct Case {
    uint32_t style;
    const char *font;  // nullptr: none
    bool onOwner;
  } cases[] = {
      {5, "8.Helv", false},           // BS_3STATE
      {3, "8.Helv", true},            // BS_RADIOBUTTON
      {2, "10.Helv.Bold", false},     // BS_AUTOCHECKBOX
      {1, nullptr, false},            // BS_CHECKBOX
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.font ? c.font : "no font");
    // As in a dialog, the owner is the parent too.
    uint32_t owner = MakeWindow(HWND_DESKTOP, kX, kY, kCx, kCy, WS_VISIBLE);
    uint32_t b = WinCreateWindow(owner, WC_BUTTON, Ptr(text), c.style, 0, 0, kCx, kCy, owner, HWND_TOP, 9, 0, 0);
    ASSERT_NE(b, 0u);
    WinShowWindow(b, 1);
    WinUpdateWindow(b);
    // A font given to a button that shows already takes effect at once.
    if (c.font) {
      uint32_t holder = c.onOwner ? owner : b;
      ASSERT_NE(WinSetPresParam(holder, 15 /* PP_FONTNAMESIZE */, uint32_t(strlen(c.font) + 1), c.font), 0u);
    }
    WinUpdateWindow(b);
    // What the caption takes in that font: the space of the button has it.
    int32_t width = 8 * 14, height = 16, mnemonicWidth = 8;
    if (c.font) {
      uint32_t hps = WinGetPS(b);
      POINTL box[gpi::TXTBOX_COUNT];
      ASSERT_EQ(GpiQueryTextBox(hps, 14, text + 1, gpi::TXTBOX_COUNT, box), 1u);
      width = box[gpi::TXTBOX_CONCAT].x;
      height = box[gpi::TXTBOX_TOPLEFT].y - box[gpi::TXTBOX_BOTTOMLEFT].y;
      ASSERT_EQ(GpiQueryTextBox(hps, 1, text + 1, gpi::TXTBOX_COUNT, box), 1u);
      mnemonicWidth = box[gpi::TXTBOX_CONCAT].x;
      WinReleasePS(hps);
    }
    Ink ink = TextInk(kX, kY, kCx, kCy);
    ASSERT_GE(ink.left, 0) << "the text shows";
    EXPECT_GE(ink.left, kTextLeft) << "the text stands beside the mark";
    EXPECT_LE(ink.left, kTextLeft + 2);
    if (kTextLeft + width <= kCx) {
      EXPECT_LT(ink.right, kTextLeft + width) << "the glyphs end within the text's width";
      EXPECT_GE(ink.right, kTextLeft + width - 4) << "the whole caption shows: its last glyph ends near its width";
    } else {
      EXPECT_EQ(c.font, nullptr) << "only the cell font is too wide for this caption, not " << width;
      EXPECT_GE(ink.right, kCx - 8) << "cut at the control's edge";
    }
    int32_t textBottom = (kCy - height) / 2;
    EXPECT_GE(ink.bottom, textBottom - 1) << "centred in height";
    EXPECT_LE(ink.top, textBottom + height);
    // The mnemonic's underline: one row of ink across the whole advance of
    // the "B" (the glyph alone leaves its spacing column blank).
    int underlines = 0;
    for (int32_t dy = 0; dy < kCy; ++dy) {
      bool full = true;
      for (int32_t dx = kTextLeft; dx < kTextLeft + mnemonicWidth; ++dx)
        full = full && ScreenPel(kX + dx, kY + dy) == SysColor(SYSCLR_MENUTEXT);
      underlines += full;
    }
    EXPECT_EQ(underlines, 1) << "the mnemonic character is underlined once";
    WinDestroyWindow(b);
    WinDestroyWindow(owner);
  }
}

// The marks: a check box's is square, a radio button's round (its
// corners show the background); both are framed and filled when checked.
TEST_F(Drawing, CheckBoxMarksAreSquareAndRadioButtonMarksRound) {
  constexpr int32_t kX = 100, kY = 300, kBox = 12, kMarkLeft = 2, kMarkBottom = (20 - kBox) / 2;
  struct Case {
    uint32_t style;
    bool round;
  } cases[] = {{1, false} /* BS_CHECKBOX */, {3, true} /* BS_RADIOBUTTON */, {4, true} /* BS_AUTORADIOBUTTON */};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style);
    uint32_t b = WinCreateWindow(HWND_DESKTOP, WC_BUTTON, Ptr("x"), c.style | WS_VISIBLE, kX, kY, 80, 20, 0, HWND_TOP,
                                 9, 0, 0);
    ASSERT_NE(b, 0u);
    WinSendMsg(b, 0x125, 1, 0);  // BM_SETCHECK
    WinUpdateWindow(b);
    auto at = [&](int32_t dx, int32_t dy) { return ScreenPel(kX + kMarkLeft + dx, kY + kMarkBottom + dy); };
    uint32_t frame = SysColor(SYSCLR_BUTTONDARK), back = SysColor(SYSCLR_DIALOGBACKGROUND);
    EXPECT_EQ(at(0, 0), c.round ? back : frame) << "lower left corner";
    EXPECT_EQ(at(kBox - 1, kBox - 1), c.round ? back : frame) << "upper right corner";
    EXPECT_EQ(at(0, kBox / 2), frame) << "the middle of the left edge";
    EXPECT_EQ(at(kBox / 2, kBox - 1), frame) << "the middle of the top edge";
    EXPECT_EQ(at(kBox / 2, kBox / 2), SysColor(SYSCLR_MENUTEXT)) << "checked";
    WinSendMsg(b, 0x125, 0, 0);
    WinUpdateWindow(b);
    EXPECT_EQ(at(kBox / 2, kBox / 2), SysColor(SYSCLR_ENTRYFIELD)) << "unchecked";
    WinDestroyWindow(b);
  }
}

// A picture file read back: width, height and the pels top row first.
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  explicit Picture(const std::string &path) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) width = image.width, height = image.height;
  }
  // The pel at (x, y) counted from the bottom, as PM counts.
  uint32_t At(uint32_t x, uint32_t y) const {
    const uint8_t *p = &rgb[((height - 1 - y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

TEST_F(Drawing, ScriptPicturesShowTheDesktopOrOneWindow) {
  PaintWithWordColour();
  uint32_t w = MakeWindow(HWND_DESKTOP, 100, 200, 40, 30, WS_VISIBLE, 5);
  WinSetWindowULong(w, 0, kRed);
  std::string desk = testing::TempDir() + "drawing_desk.png", win = testing::TempDir() + "drawing_win.png";
  Play("picture " + desk + "\npicture \"" + win + "\" @5\n");
  Picture d(desk), one(win);
  ASSERT_EQ(d.width, 1024u);
  ASSERT_EQ(d.height, 768u);
  EXPECT_EQ(d.At(100, 200), kRed);
  EXPECT_EQ(d.At(139, 229), kRed);
  EXPECT_EQ(d.At(140, 229), SysColor(SYSCLR_BACKGROUND));
  ASSERT_EQ(one.width, 40u);
  ASSERT_EQ(one.height, 30u);
  for (uint32_t y = 0; y < 30; ++y)
    for (uint32_t x = 0; x < 40; ++x) ASSERT_EQ(one.At(x, y), kRed);
  unlink(desk.c_str());
  unlink(win.c_str());
  std::string error;
  for (const char *bad : {"picture\n", "picture a.png b.png\n", "picture a.png @1 x\n"})
    EXPECT_FALSE(LoadScript(bad, &error)) << bad;
  EXPECT_EQ(error, "input script line 1: picture needs a file and may name a window (@PATH)");
}

}  // namespace
}  // namespace os2::pm::test
