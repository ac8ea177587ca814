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
  uint32_t hab_ = 0, hmq_ = 0;
};

// Threads of a test that run without a queue count as busy: the program
// is not idle while one of them runs.
void HelperThreadsBusy(int delta);

inline uint32_t Ptr(const void *p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace os2::pm::test
