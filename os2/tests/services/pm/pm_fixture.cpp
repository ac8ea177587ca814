#include "pm_fixture.h"

#include <atomic>

#include "pm/clock.h"
#include "pm/messages.h"
#include "pm/pm_state.h"

namespace os2::pm::test {
namespace {
Answer gAnswer;
bool gQuitPosted = false;

// The script is over in a test: every queue gets WM_QUIT, so the loop
// under test ends.
void EndByQuit(const std::string &why) {
  PmLock lock;
  gQuitPosted = true;
  for (auto &[tid, t] : S().threads)
    if (t.queue) PostToQueue(t.queue.get(), 0, WM_QUIT, 0, 0);
}
std::atomic<int> gBusy{0};
bool AllHelpersBlocked() { return gBusy == 0; }
}  // namespace

void HelperThreadsBusy(int delta) {
  gBusy += delta;
  PmLock lock;
  WakeAll();
}

std::vector<Received> &Log() {
  static std::vector<Received> log;
  return log;
}

void SetAnswer(Answer a) { gAnswer = std::move(a); }

PMPROC uint32_t RecordingProc(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  Log().push_back({hwnd, msg, mp1, mp2});
  uint32_t result = 0;
  if (gAnswer && gAnswer(hwnd, msg, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void PmTest::SetUp() {
  Log().clear();
  gAnswer = nullptr;
  SetEndHandler(&EndByQuit);
  SetOtherThreadsProbe(&AllHelpersBlocked);
  std::string error;
  ASSERT_TRUE(LoadScript("", &error)) << error;
  hab_ = WinInitialize(0);
  ASSERT_NE(hab_, 0u);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  ASSERT_NE(hmq_, 0u);
  ASSERT_TRUE(WinRegisterClass(hab_, Ptr("Rec"), Ptr(reinterpret_cast<void *>(&RecordingProc)), 0, 8));
}

void PmTest::TearDown() {
  gAnswer = nullptr;
  // Every window the test left goes with the queue.
  WinDestroyMsgQueue(hmq_);
  WinTerminate(hab_);
}

uint32_t PmTest::MakeWindow(uint32_t parent, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t style,
                            uint32_t id, uint32_t owner) {
  return WinCreateWindow(parent, Ptr("Rec"), Ptr(""), style, x, y, cx, cy, owner, HWND_TOP, id, 0, 0);
}

void PmTest::RunLoop() {
  QMSG m;
  while (WinGetMsg(hab_, &m, 0, 0, 0)) WinDispatchMsg(hab_, &m);
}

void PmTest::Drain() {
  QMSG m;
  while (WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE) && m.msg != WM_QUIT) WinDispatchMsg(hab_, &m);
}

std::vector<uint32_t> PmTest::MessagesOf(uint32_t hwnd) const {
  std::vector<uint32_t> out;
  for (const Received &r : Log())
    if (r.hwnd == hwnd) out.push_back(r.msg);
  return out;
}

void PmTest::Play(const std::string &script) {
  std::string error;
  ASSERT_TRUE(LoadScript(script, &error)) << error;
  RunLoop();
}

}  // namespace os2::pm::test
