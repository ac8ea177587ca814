// WinSetWindowPos: what each flag changes and the messages it causes;
// frames formatting their controls; mapping points and hit tests.
#include "pm_fixture.h"

namespace os2::pm::test {
namespace {

class Position : public PmTest {};

// One call of WinSetWindowPos and what it should send. Places and sizes are given as 0 where the
// flag does not use them.
struct SwpCase {
  const char *name;
  uint32_t fl;
  int32_t x, y, cx, cy;
  std::vector<uint32_t> messages;  // to the window, in order
};

TEST_F(Position, EachFlagWithItsMessages) {
  // The cases run in this order on one window, each starting from the state the last one left.
  // "same size" needs the 90 x 60 set just before it, "shown already" needs "show", "restore"
  // undoes the minimizing, and the checks after the loop need "maximize" to come last. Insert or
  // reorder cases with that in mind.
  const SwpCase cases[] = {
      {"move", SWP_MOVE, 30, 40, 0, 0, {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"size", SWP_SIZE, 0, 0, 120, 70, {WM_ADJUSTWINDOWPOS, WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"size, no adjust", SWP_SIZE | SWP_NOADJUST, 0, 0, 90, 60, {WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"same size", SWP_SIZE, 0, 0, 90, 60, {WM_ADJUSTWINDOWPOS}},
      {"hide", SWP_HIDE, 0, 0, 0, 0, {WM_WINDOWPOSCHANGED, WM_SHOW}},
      {"show", SWP_SHOW, 0, 0, 0, 0, {WM_WINDOWPOSCHANGED, WM_SHOW}},
      {"shown already", SWP_SHOW, 0, 0, 0, 0, {}},
      {"z-order", SWP_ZORDER, 0, 0, 0, 0, {WM_WINDOWPOSCHANGED}},
      {"minimize", SWP_MINIMIZE, 0, 0, 0, 0,
       {WM_ADJUSTWINDOWPOS, WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
      {"minimized already", SWP_MINIMIZE, 0, 0, 0, 0, {}},
      {"restore", SWP_RESTORE, 0, 0, 0, 0,
       {WM_ADJUSTWINDOWPOS, WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
      {"maximize", SWP_MAXIMIZE, 0, 0, 0, 0,
       {WM_ADJUSTWINDOWPOS, WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
  };
  uint32_t parent = MakeWindow(HWND_DESKTOP, 0, 0, 500, 400, WS_VISIBLE);
  uint32_t w = MakeWindow(parent, 10, 20, 100, 50, WS_VISIBLE);
  MakeWindow(parent, 0, 0, 5, 5, WS_VISIBLE);  // a sibling above, for the z-order
  // Other messages, such as painting, may turn up in the log as well; just these are compared, in
  // their order of arrival.
  const uint32_t kStateMessages[] = {WM_ADJUSTWINDOWPOS, WM_CALCVALIDRECTS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE,
                                     WM_SHOW};
  for (const SwpCase &c : cases) {
    // Clearing the log first keeps the messages of the creation and of earlier cases out of this
    // one.
    Log().clear();
    EXPECT_TRUE(WinSetWindowPos(w, HWND_TOP, c.x, c.y, c.cx, c.cy, c.fl)) << c.name;
    std::vector<uint32_t> got;
    for (uint32_t m : MessagesOf(w))
      if (std::find(std::begin(kStateMessages), std::end(kStateMessages), m) != std::end(kStateMessages))
        got.push_back(m);
    EXPECT_EQ(got, c.messages) << c.name;
  }
  // After maximize: the parent's size with the sizing border outside it.
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  // One border sticks out on either side, so the width is the parent's 500 plus two borders.
  EXPECT_EQ(swp.cx, 500 + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
  EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
  EXPECT_TRUE(WinQueryWindowULong(w, QWL_STYLE) & WS_MAXIMIZED);
  // Minimizing and maximizing exclude each other, so the call is refused as a whole; the second
  // call is refused for a flag bit that is not known.
  EXPECT_FALSE(WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_MINIMIZE | SWP_MAXIMIZE));
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, PMERR_INVALID_FLAG);
  EXPECT_FALSE(WinSetWindowPos(w, 0, 0, 0, 0, 0, 0x10000));
  WinDestroyWindow(parent);
}

TEST_F(Position, SizeMessageCarriesOldAndNewSizes) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 100, 50, WS_VISIBLE);
  Log().clear();
  WinSetWindowPos(w, 0, 0, 0, 130, 80, SWP_SIZE);
  for (const Received &r : Log())
    if (r.msg == WM_SIZE) {
      // The old size travels in mp1 and the new one in mp2, width before height.
      EXPECT_EQ(r.mp1, Mp2(100, 50));
      EXPECT_EQ(r.mp2, Mp2(130, 80));
    }
  RECTL rc;
  WinQueryWindowRect(w, &rc);
  EXPECT_EQ(rc.xRight, 130);
  EXPECT_EQ(rc.yTop, 80);
  WinDestroyWindow(w);
}

TEST_F(Position, AdjustWindowPosMayChangeThePlace) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 100, 50, WS_VISIBLE);
  // mp1 is the address of the SWP about to be applied, so a procedure can change it in place. The
  // width asked for is 300 and becomes 77; the height of 60 is left alone and must come through.
  SetAnswer([](uint32_t, uint32_t msg, uint32_t mp1, uint32_t, uint32_t *) {
    if (msg == WM_ADJUSTWINDOWPOS) reinterpret_cast<SWP *>(uintptr_t(mp1))->cx = 77;
    return false;
  });
  WinSetWindowPos(w, 0, 0, 0, 300, 60, SWP_SIZE);
  SWP swp{};
  WinQueryWindowPos(w, &swp);
  EXPECT_EQ(swp.cx, 77);
  EXPECT_EQ(swp.cy, 60);
  WinDestroyWindow(w);
}

TEST_F(Position, FrameFormatsItsControlsWhenSized) {
  uint32_t client = 0;
  uint32_t frame = MakeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER | FCF_VERTSCROLL, 400, &client,
                             100, 100, 400, 300);
  ASSERT_NE(frame, 0u);
  // The expected places are worked out from the system values, so the test holds whatever sizes
  // those have.
  int32_t b = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), t = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  int32_t v = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(client, &swp));
  EXPECT_EQ(swp.x, b);
  EXPECT_EQ(swp.y, b);
  // The client gets what the other controls leave: both borders and the vertical scroll bar come
  // off the width, both borders and the title bar off the height.
  EXPECT_EQ(swp.cx, 400 - 2 * b - v);
  EXPECT_EQ(swp.cy, 300 - 2 * b - t);
  ASSERT_TRUE(WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &swp));
  // y counts from the bottom, so the title bar sits one border and its own height below the top
  // edge of 300. Its x leaves room for a system menu as wide as the title bar is high.
  EXPECT_EQ(swp.y, 300 - b - t);
  EXPECT_EQ(swp.x, b + t) << "right of the system menu";
  // WinCalcFrameRect agrees with the layout both ways.
  RECTL r{0, 0, 400, 300};
  // With 1 a frame rectangle is turned into its client's, with 0 a client rectangle into its
  // frame's. The second call works on the result of the first, so it must arrive at 400 x 300
  // again.
  ASSERT_TRUE(WinCalcFrameRect(frame, &r, 1));
  EXPECT_EQ(r.xRight - r.xLeft, 400 - 2 * b - v);
  ASSERT_TRUE(WinCalcFrameRect(frame, &r, 0));
  EXPECT_EQ(r.xRight - r.xLeft, 400);
  EXPECT_EQ(r.yTop - r.yBottom, 300);
  // The frame's text is its title bar's.
  EXPECT_TRUE(WinSetWindowText(frame, Ptr("Renamed")));
  char text[16] = {};
  WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof text, text);
  EXPECT_STREQ(text, "Renamed");
  WinDestroyWindow(frame);
}

TEST_F(Position, MapPointsAndWindowFromPoint) {
  uint32_t top = MakeWindow(HWND_DESKTOP, 100, 200, 300, 300, WS_VISIBLE);
  uint32_t child = MakeWindow(top, 10, 20, 50, 50, WS_VISIBLE);
  POINTL p[2] = {{1, 2}, {3, 4}};
  // The offsets of both windows add up: (1, 2) + (10, 20) + (100, 200) = (111, 222), and the
  // second point gets y = 4 + 20 + 200 = 224. The points are changed in place.
  ASSERT_TRUE(WinMapWindowPoints(child, HWND_DESKTOP, p, 2));
  EXPECT_EQ(p[0].x, 111);
  EXPECT_EQ(p[0].y, 222);
  EXPECT_EQ(p[1].y, 224);
  // In the coordinates of top this is (15, 25), inside the child, which covers 10 to 60 and 20 to
  // 70. With 1 the search goes down to the child; with 0 it stops at the desktop's own child.
  POINTL at{115, 225};
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &at, 1), child);
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &at, 0), top);
  // Inside top but left of and below the child, so the window searched is itself the answer.
  POINTL inTop{5, 5};
  EXPECT_EQ(WinWindowFromPoint(top, &inTop, 1), top);
  // Beyond the width of 300, so no window is found.
  POINTL outside{400, 5};
  EXPECT_EQ(WinWindowFromPoint(top, &outside, 1), 0u);
  WinDestroyWindow(top);
}

TEST_F(Position, InvalidRegionsGivePaintAfterPostedMessages) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100, WS_VISIBLE);
  // Takes care of the first painting, so that the update region holds just the two rectangles
  // below.
  Drain();
  RECTL part{10, 10, 20, 20};
  WinInvalidateRect(w, &part, 0);
  RECTL more{50, 50, 60, 70};
  WinInvalidateRect(w, &more, 0);
  RECTL bounds;
  // The answer is the smallest rectangle around both parts: x from 10 to 60, y from 10 to 70.
  EXPECT_TRUE(WinQueryUpdateRect(w, &bounds));
  EXPECT_EQ(bounds.xLeft, 10);
  EXPECT_EQ(bounds.yTop, 70);
  RECTL painted{};
  Log().clear();
  SetAnswer([&](uint32_t hwnd, uint32_t msg, uint32_t, uint32_t, uint32_t *r) {
    if (msg != WM_PAINT) return false;
    // WinBeginPaint hands over the bounds of the update region and empties it. Without that the
    // window would still need painting and WM_PAINT would come again.
    uint32_t hps = WinBeginPaint(hwnd, 0, &painted);
    WinEndPaint(hps);
    *r = 0;
    return true;
  });
  Drain();
  EXPECT_EQ(painted.xLeft, 10);
  EXPECT_EQ(painted.yTop, 70);
  EXPECT_FALSE(WinQueryUpdateRect(w, &bounds)) << "WinBeginPaint validated";
  std::vector<uint32_t> got = MessagesOf(w);
  // The two invalid rectangles are gathered into a single message.
  EXPECT_EQ(std::count(got.begin(), got.end(), uint32_t(WM_PAINT)), 1) << "one WM_PAINT";
  WinDestroyWindow(w);
}

// A child shown and painted while its parent still has to paint: a parent
// that does not clip its children paints over it, so the child paints
// again after the parent; one that clips them leaves it alone.
TEST_F(Position, ParentPaintingOverAChildGivesTheChildItsTurnAgain) {
  for (uint32_t clip : {0u, uint32_t(WS_CLIPCHILDREN)}) {
    uint32_t parent = MakeWindow(HWND_DESKTOP, 0, 0, 200, 200, WS_VISIBLE | clip);
    // Made without WS_VISIBLE, so the child takes no part in the first painting and is shown
    // later, while the parent is already invalid.
    uint32_t child = MakeWindow(parent, 20, 20, 50, 50);
    SetAnswer([&](uint32_t hwnd, uint32_t msg, uint32_t, uint32_t, uint32_t *r) {
      if (msg != WM_PAINT) return false;
      // Nothing is drawn; the pair just validates the window, so every WM_PAINT in the log stands
      // for one turn.
      WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
      *r = 0;
      return true;
    });
    Drain();
    // The parent needs painting again but does not get its turn until the Drain further down.
    WinInvalidateRect(parent, nullptr, 0);
    Log().clear();
    WinShowWindow(child, 1);
    // Paints the child at once, ahead of the waiting parent; that is why the child comes first in
    // both expected orders.
    WinUpdateWindow(child);
    Drain();
    std::vector<uint32_t> order;
    for (const Received &m : Log())
      if (m.msg == WM_PAINT) order.push_back(m.hwnd);
    std::vector<uint32_t> want = clip ? std::vector<uint32_t>{child, parent}
                                      : std::vector<uint32_t>{child, parent, child};
    EXPECT_EQ(order, want) << (clip ? "clipping parent" : "parent without WS_CLIPCHILDREN");
    // Takes the answer away before the windows go, so that the next round starts without it.
    SetAnswer(nullptr);
    WinDestroyWindow(parent);
  }
}

}  // namespace
}  // namespace os2::pm::test
