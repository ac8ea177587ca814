// The fixture of the window system's tests: an anchor block and a queue
// on the test's thread, a class whose procedure records what it gets, and
// helpers to run the message loop.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pm/entries.h"
#include "pm/harness.h"
#include "pm/callout.h"
#include "pm/pm_types.h"

namespace os2 {
OS2API uint32_t DosAllocSharedMem(void **ppb, const char *pszName, uint32_t cb, uint32_t flag);
}  // namespace os2

namespace os2::pm::test {

struct Received {
  uint32_t hwnd, msg, mp1, mp2;
};

// Every message the recording procedures got, in order.
std::vector<Received> &Log();
// Optional per-message answers of the recording class: the function gets
// the message and returns true when it answered (its result in *result).
using Answer = std::function<bool(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2, uint32_t *result)>;
void SetAnswer(Answer a);

PMPROC uint32_t RecordingProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2);

class PmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A window of the recording class "Rec" (child of parent).
  uint32_t MakeWindow(uint32_t parent, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style = 0,
                      uint32_t id = 0, uint32_t owner = 0);
  // Runs the message loop until WinGetMsg returns FALSE; the messages it
  // dispatched.
  void RunLoop();
  // Dispatches what is queued (WinPeekMsg) until the queue is empty.
  void Drain();
  // The names of logged messages for one window (optionally filtered).
  std::vector<uint32_t> MessagesOf(uint32_t hwnd) const;
  // Plays a script (the loop runs until the script's end posts WM_QUIT).
  void Play(const std::string &script);
  // A frame of WinCreateStdWindow with a client of the recording class,
  // placed and shown.
  uint32_t MakeFrame(uint32_t flags, uint32_t id, uint32_t *client, int32_t x = 100, int32_t y = 100,
                     int32_t cx = 400, int32_t cy = 300);
  // Messages (of one window, 0: all) the recording class got, as
  // (message, mp1) pairs, within [first, last] message numbers.
  std::vector<std::pair<uint32_t, uint32_t>> Got(uint32_t hwnd, uint32_t first, uint32_t last) const;
  uint32_t hab_ = 0, hmq_ = 0;
};

// Resources the tests give the window system (type, id -> bytes).
void AddResource(uint32_t type, uint32_t id, const std::vector<uint8_t> &bytes);
// A menu template: items of (style, attribute, id, text); a submenu item
// is followed by its items in `nested` (one level).
struct MenuItemSpec {
  uint16_t style, attr, id;
  std::string text;
  std::vector<MenuItemSpec> nested;
};
std::vector<uint8_t> MenuTemplate(const std::vector<MenuItemSpec> &items);

// Threads of a test that run without a queue count as busy: the program
// is not idle while one of them runs.
void HelperThreadsBusy(int delta);

inline uint32_t Ptr(const void *p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace os2::pm::test
