// The window tree, classes and subclassing, messages and queues.
#include <thread>

#include "pm_fixture.h"
#include "guest/process.h"

namespace os2::pm::test {
namespace {

// Shared by the class side and the subclass procedure, which is a plain function and cannot
// capture a test's locals. Each test that uses it clears it first.
std::vector<std::string> gOrder;
uint32_t gOldProc = 0;

// Notes its own turn for WM_USER + 1 and passes every message on to the procedure it replaced.
// gOldProc must be set before a message gets here, since the call goes through that address
// unchecked.
PMPROC uint32_t SubclassProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  if (msg == WM_USER + 1) gOrder.push_back("subclass");
  return reinterpret_cast<uint32_t(PMPROC *)(uint32_t, uint32_t, uint32_t, uint32_t)>(uintptr_t(gOldProc))(
      hwnd, msg, mp1, mp2);
}

class Windows : public PmTest {};

TEST_F(Windows, CreationMessagesReachTheClassProcedureBeforeSubclassing) {
  gOrder.clear();
  // Records the class procedure's turn and returns false, as it gives no answer of its own.
  SetAnswer([](uint32_t, uint32_t msg, uint32_t, uint32_t, uint32_t *) {
    if (msg == WM_USER + 1) gOrder.push_back("class");
    return false;
  });
  uint32_t w = MakeWindow(HWND_DESKTOP, 10, 20, 100, 50, WS_VISIBLE);
  ASSERT_NE(w, 0u);
  // The call returns the procedure it replaces, here that of the class; SubclassProc needs it to
  // pass messages on.
  gOldProc = WinSubclassWindow(w, Ptr(reinterpret_cast<void *>(&SubclassProc)));
  EXPECT_EQ(gOldProc, Ptr(reinterpret_cast<void *>(&RecordingProc)));
  WinSendMsg(w, WM_USER + 1, 0, 0);
  EXPECT_EQ(gOrder, (std::vector<std::string>{"subclass", "class"}));
  // Creation: WM_CREATE, WM_ADJUSTWINDOWPOS, WM_SHOW; no WM_SIZE.
  std::vector<uint32_t> got = MessagesOf(w);
  // Asserted, not just expected, because the next lines index the first three messages.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], WM_CREATE);
  EXPECT_EQ(got[1], WM_ADJUSTWINDOWPOS);
  EXPECT_EQ(got[2], WM_SHOW);
  EXPECT_EQ(std::count(got.begin(), got.end(), uint32_t(WM_SIZE)), 0);
  // Undone by subclassing with the old procedure again.
  EXPECT_EQ(WinSubclassWindow(w, gOldProc), Ptr(reinterpret_cast<void *>(&SubclassProc)));
  gOrder.clear();
  WinSendMsg(w, WM_USER + 1, 0, 0);
  EXPECT_EQ(gOrder, std::vector<std::string>{"class"});
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(Windows, CreateFailsWhenWmCreateRefuses) {
  // A result of 1 to WM_CREATE refuses the window. The creation must then return 0 and take the
  // half-made window out of the tree again, which the query of the desktop's top child checks.
  SetAnswer([](uint32_t, uint32_t msg, uint32_t, uint32_t, uint32_t *r) {
    if (msg != WM_CREATE) return false;
    *r = 1;
    return true;
  });
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), 0u) << "nothing left in the desktop";
}

TEST_F(Windows, TreeQueriesAndZOrder) {
  uint32_t top = MakeWindow(HWND_DESKTOP, 0, 0, 200, 200, 0, 1);
  uint32_t a = MakeWindow(top, 0, 0, 10, 10, 0, 10);
  uint32_t b = MakeWindow(top, 0, 0, 10, 10, 0, 11);
  // Created directly to give HWND_BOTTOM as its place; otherwise c, being the newest, would be on
  // top.
  uint32_t c = WinCreateWindow(top, Ptr("Rec"), 0, 0, 0, 0, 10, 10, 0, HWND_BOTTOM, 12, 0, 0);
  // New windows go on top unless placed otherwise: b, a, c.
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), b);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
  EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
  EXPECT_EQ(WinQueryWindow(top, QW_BOTTOM), c);
  EXPECT_EQ(WinQueryWindow(c, QW_PREV), a);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), top);
  EXPECT_EQ(WinQueryWindow(top, QW_PARENT), WinQueryDesktopWindow(hab_, 0));
  EXPECT_EQ(WinWindowFromID(top, 11), b);
  EXPECT_EQ(WinWindowFromID(top, 99), 0u);
  // Moves c from the bottom to the top and leaves the others in their order: c, b, a.
  EXPECT_TRUE(WinSetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(WinQueryWindow(top, QW_TOP), c);
  uint32_t e = WinBeginEnumWindows(top);
  std::vector<uint32_t> order;
  // The enumeration goes from top to bottom and ends with 0; its handle has to be given back
  // afterwards.
  for (uint32_t h; (h = WinGetNextWindow(e));) order.push_back(h);
  EXPECT_TRUE(WinEndEnumWindows(e));
  EXPECT_EQ(order, (std::vector<uint32_t>{c, b, a}));
  EXPECT_TRUE(WinIsChild(a, top));
  EXPECT_FALSE(WinIsChild(top, a));
  // The identifier is one of the window's words, and WinWindowFromID goes by its current value.
  EXPECT_TRUE(WinSetWindowUShort(a, QWS_ID, 77));
  EXPECT_EQ(WinWindowFromID(top, 77), a);
  EXPECT_EQ(WinQueryWindowUShort(a, QWS_ID), 77u);
  EXPECT_TRUE(WinDestroyWindow(top));
}

TEST_F(Windows, WindowWordsAndTheirBounds) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10, 0x1234);
  EXPECT_TRUE(WinSetWindowULong(w, 4, 0xCAFEBABE));
  EXPECT_EQ(WinQueryWindowULong(w, 4), 0xCAFEBABEu);
  // The low half is stored first, so the word at offset 6 is the high half of the value written at
  // offset 4.
  EXPECT_EQ(WinQueryWindowUShort(w, 6), 0xCAFEu);
  // Four bytes from offset 5 would end at 9, past the 8 the class has.
  EXPECT_FALSE(WinSetWindowULong(w, 5, 1)) << "the class has 8 bytes";
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE) & 0xFFFF, 0x1234u);
  EXPECT_EQ(WinQueryWindowULong(w, QWL_HMQ), hmq_);
  // 0 is a valid content of a window word too, so the bad handle is recognized by the error code.
  EXPECT_EQ(WinQueryWindowULong(0x12345678, 0), 0u);
  EXPECT_EQ(WinGetLastError(hab_) & 0xFFFF, PMERR_INVALID_HWND);
  EXPECT_EQ(WinGetLastError(hab_), 0u) << "reading the error clears it";
  EXPECT_TRUE(WinDestroyWindow(w));
}

TEST_F(Windows, DestroyedTreeLeavesNoWindowAndParentsHearFirst) {
  uint32_t top = MakeWindow(HWND_DESKTOP, 0, 0, 200, 200);
  uint32_t child = MakeWindow(top, 0, 0, 10, 10);
  uint32_t grandchild = MakeWindow(child, 0, 0, 5, 5);
  // This window is not a descendant of top: its parent is HWND_OBJECT and top is merely its owner.
  // It must go all the same.
  uint32_t owned = MakeWindow(HWND_OBJECT, 0, 0, 5, 5, 0, 0, top);
  std::vector<uint32_t> destroyed;
  bool childExisted = false;
  SetAnswer([&](uint32_t hwnd, uint32_t msg, uint32_t, uint32_t, uint32_t *) {
    if (msg == WM_DESTROY) {
      destroyed.push_back(hwnd);
      // Has to be asked while top handles its message, since after WinDestroyWindow returns the
      // whole tree is gone.
      if (hwnd == top) childExisted = WinIsWindow(hab_, child) && WinIsWindow(hab_, grandchild);
    }
    return false;
  });
  EXPECT_TRUE(WinDestroyWindow(top));
  // Each parent comes before its children, and the owned window after the whole tree.
  EXPECT_EQ(destroyed, (std::vector<uint32_t>{top, child, grandchild, owned}));
  EXPECT_TRUE(childExisted) << "children exist while the parent handles WM_DESTROY";
  for (uint32_t h : {top, child, grandchild, owned}) EXPECT_FALSE(WinIsWindow(hab_, h));
  EXPECT_FALSE(WinDestroyWindow(top));
}

TEST_F(Windows, WmCloseLeadsToWmQuit) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  EXPECT_TRUE(WinPostMsg(w, WM_CLOSE, 0, 0));
  QMSG m{};
  EXPECT_TRUE(WinGetMsg(hab_, &m, 0, 0, 0));
  EXPECT_EQ(m.msg, uint32_t(WM_CLOSE));
  // Dispatching WM_CLOSE is what puts WM_QUIT in the queue; nothing here posts it directly.
  WinDispatchMsg(hab_, &m);
  EXPECT_FALSE(WinGetMsg(hab_, &m, 0, 0, 0)) << "WinGetMsg answers FALSE for WM_QUIT";
  EXPECT_EQ(m.msg, uint32_t(WM_QUIT));
  WinDestroyWindow(w);
}

TEST_F(Windows, PeekFiltersAndPriorities) {
  uint32_t a = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE);
  uint32_t b = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  // Empties the queue of what creating the windows left, so that just the three messages posted
  // next are in it.
  Drain();
  WinPostMsg(a, WM_USER + 5, 1, 0);
  WinPostMsg(b, WM_USER + 6, 2, 0);
  WinPostMsg(a, WM_USER + 7, 3, 0);
  QMSG m{};
  // A window filter and a range; what does not fit stays queued.
  ASSERT_TRUE(WinPeekMsg(hab_, &m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.msg, uint32_t(WM_USER + 6));
  ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_EQ(m.mp1, 3u);
  // First > last: everything but what lies between.
  ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_USER + 6, WM_USER + 5, PM_REMOVE));
  EXPECT_TRUE(m.msg == WM_USER + 5 || m.msg == WM_USER + 6);
  ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, WM_USER, WM_USER + 100, PM_REMOVE));
  EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, 0, 0, 2)) << "no such option";
  // Posted messages come before paint.
  WinInvalidateRect(a, nullptr, 0);
  WinPostMsg(a, WM_USER + 9, 0, 0);
  ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.msg, uint32_t(WM_USER + 9));
  ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.msg, uint32_t(WM_PAINT));
  EXPECT_EQ(m.hwnd, a);
  WinDispatchMsg(hab_, &m);  // the default processing validates
  EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
  WinDestroyWindow(a);
  WinDestroyWindow(b);
}

TEST_F(Windows, SendFromAnotherThreadRunsOnTheWindowsThread) {
  uint32_t w = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
  uint32_t mine = 0;
  {
    // The owner thread's id as WinQueryWindowProcess reports it.
    uint32_t pid = 0;
    WinQueryWindowProcess(w, &pid, &mine);
  }
  uint32_t ranOn = 0, inSend = 0;
  // Runs while the sender waits. It notes which thread it is on and whether a sent message is
  // being handled, and answers 21 * 2 = 42.
  SetAnswer([&](uint32_t, uint32_t msg, uint32_t mp1, uint32_t, uint32_t *r) {
    if (msg != WM_USER + 3) return false;
    ranOn = os2::CurrentThreadId();
    inSend = WinInSendMsg(hab_);
    *r = mp1 * 2;
    return true;
  });
  uint32_t answer = 0;
  // Raised before the thread starts and lowered as the thread's last act, so the count covers its
  // whole life.
  HelperThreadsBusy(1);
  std::thread sender([&] {
    uint32_t hab = WinInitialize(0);
    uint32_t hmq = WinCreateMsgQueue(hab, 0);
    // Waits until the window's own thread has handled the message, which it does inside RunLoop
    // below. Joining before running the loop would leave both threads waiting for each other.
    answer = WinSendMsg(w, WM_USER + 3, 21, 0);
    // Leads to WM_QUIT, which ends RunLoop; without it the test would not get as far as the join.
    WinPostMsg(w, WM_CLOSE, 0, 0);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    HelperThreadsBusy(-1);
  });
  RunLoop();
  // The answer is written by the sending thread, so it is read only after the join.
  sender.join();
  EXPECT_EQ(answer, 42u);
  EXPECT_EQ(ranOn, mine) << "the receiver's thread ran the procedure";
  EXPECT_EQ(inSend, 1u);
  // Back outside the handler, the thread is no longer handling a sent message.
  EXPECT_EQ(WinInSendMsg(hab_), 0u);
  WinDestroyWindow(w);
}

}  // namespace
}  // namespace os2::pm::test
