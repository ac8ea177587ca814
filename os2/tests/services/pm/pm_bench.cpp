// A benchmark (not a test) of the window system: messages sent, messages
// posted and retrieved, windows created and destroyed, per second.  The
// procedures are host functions, so this is the window system's own cost
// (a program adds its gate and guest calls).
#include <chrono>
#include <cstdio>
#include <string>

#include "guest/arena.h"
#include "pm/callout.h"
#include "pm/entries.h"

namespace {

using namespace os2::pm;

PMPROC uint32_t Counting(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  static uint32_t count = 0;
  if (msg == WM_USER) return ++count;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

template <class F> double PerSecond(uint32_t n, F f) {
  auto start = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < n; ++i) f(i);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return n / s;
}

}  // namespace

namespace os2 {
uint32_t CurrentThreadId() { return 1; }
}  // namespace os2

int main() {
  std::string error;
  if (!os2::ReserveArena(&error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  uint32_t hab = WinInitialize(0);
  WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, uint32_t(uintptr_t("Bench")), uint32_t(uintptr_t(&Counting)), 0, 4);
  uint32_t w = WinCreateWindow(HWND_DESKTOP, uint32_t(uintptr_t("Bench")), 0, 0, 0, 0, 10, 10, 0, HWND_TOP, 0, 0, 0);
  const uint32_t kMessages = 1000000, kWindows = 100000;
  double sent = PerSecond(kMessages, [&](uint32_t) { WinSendMsg(w, WM_USER, 0, 0); });
  double posted = PerSecond(kMessages / 10, [&](uint32_t) {
    // Ten posted, then ten retrieved and dispatched.
    for (int k = 0; k < 10; ++k) WinPostMsg(w, WM_USER, 0, 0);
    QMSG m;
    while (WinPeekMsg(hab, &m, 0, WM_USER, WM_USER, PM_REMOVE)) WinDispatchMsg(hab, &m);
  }) * 10;
  uint32_t parent = WinCreateWindow(HWND_DESKTOP, uint32_t(uintptr_t("Bench")), 0, WS_VISIBLE, 0, 0, 500, 500, 0,
                                    HWND_TOP, 0, 0, 0);
  double created = PerSecond(kWindows, [&](uint32_t i) {
    uint32_t c = WinCreateWindow(parent, uint32_t(uintptr_t("Bench")), 0, WS_VISIBLE, int32_t(i % 400), 10, 20, 20,
                                 0, HWND_TOP, i, 0, 0);
    WinDestroyWindow(c);
  });
  double buttons = PerSecond(kWindows / 10, [&](uint32_t i) {
    uint32_t c = WinCreateWindow(parent, WC_BUTTON, uint32_t(uintptr_t("OK")), WS_VISIBLE, 10, 10, 60, 20, parent,
                                 HWND_TOP, i, 0, 0);
    WinDestroyWindow(c);
  });
  printf("messages sent:                 %10.0f per second\n", sent);
  printf("messages posted and dispatched: %9.0f per second\n", posted);
  printf("windows created and destroyed: %10.0f per second\n", created);
  printf("buttons created and destroyed: %10.0f per second\n", buttons);
  return 0;
}
