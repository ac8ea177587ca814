/*
 * Pumps the window system for the tests and keeps a record of what its windows receive. SetUp
 * opens a queue with an empty script and registers a class whose procedure logs each message,
 * offers it to the test's answer function and otherwise passes it to the default procedure. Play
 * loads a script and dispatches until WM_QUIT; Got and MessagesOf then read the log. Log, answer
 * function and resources are shared by the whole process: SetUp resets the first two, while
 * resources stay until overwritten.
 */
#include "pm_fixture.h"

#include <atomic>

#include <map>

#include "pm/clock.h"
#include "pm/resources.h"
#include "pm/messages.h"
#include "pm/pm_state.h"

namespace os2::pm::test {
namespace {
Answer gAnswer;

std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> gResources;

// The module handle is ignored: a resource is found by type and id alone, whichever module asks.
bool TestResources(uint32_t hmod, uint32_t type, uint32_t id, std::vector<uint8_t> *data) {
  auto it = gResources.find({type, id});
  if (it == gResources.end()) return false;
  *data = it->second;
  return true;
}

void Put16(std::vector<uint8_t> &b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// Writes one menu level and, by recursion, those below it. The size goes in last, so it covers
// nested levels as well. A level holding one separator takes 10 header bytes and 6 item bytes, 16
// in all; a separator has no text, not even a terminator.
void Level(std::vector<uint8_t> &b, const std::vector<MenuItemSpec> &items) {
  size_t start = b.size();
  b.insert(b.end(), 4, 0);  // size, filled in below
  Put16(b, 850);
  Put16(b, 4);
  Put16(b, uint16_t(items.size()));
  for (const MenuItemSpec &it : items) {
    Put16(b, it.style);
    Put16(b, it.attr);
    Put16(b, it.id);
    if (!(it.style & MIS_SEPARATOR)) {
      b.insert(b.end(), it.text.begin(), it.text.end());
      b.push_back(0);
    }
    if (it.style & MIS_SUBMENU) Level(b, it.nested);
  }
  uint32_t size = uint32_t(b.size() - start);
  for (int i = 0; i < 4; ++i) b[start + size_t(i)] = uint8_t(size >> (8 * i));
}

std::atomic<int> gBusy{0};
bool AllHelpersBlocked() { return gBusy == 0; }
}  // namespace

void AddResource(uint32_t type, uint32_t id, const std::vector<uint8_t> &bytes) {
  gResources[{type, id}] = bytes;
  SetResourceProvider(&TestResources);
}

std::vector<uint8_t> MenuTemplate(const std::vector<MenuItemSpec> &items) {
  std::vector<uint8_t> b;
  Level(b, items);
  // The root level ends with a zero word.
  Put16(b, 0);
  // Level has already stored a size, but without the closing word just added: the 16 bytes of a
  // lone separator become 18.
  uint32_t size = uint32_t(b.size());
  for (int i = 0; i < 4; ++i) b[size_t(i)] = uint8_t(size >> (8 * i));
  return b;
}

void HelperThreadsBusy(int delta) {
  // The count changes before the wake-up, so a thread that wakes and probes sees the new value.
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
  // Logged before the answer function runs, so answered messages are recorded too, and ahead of
  // any they cause.
  Log().push_back({hwnd, msg, mp1, mp2});
  uint32_t result = 0;
  if (gAnswer && gAnswer(hwnd, msg, mp1, mp2, &result)) return result;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void PmTest::SetUp() {
  Log().clear();
  gAnswer = nullptr;
  // The end of a script posts WM_QUIT (the default), so a loop under test
  // ends.
  SetEndHandler(nullptr);
  SetOtherThreadsProbe(&AllHelpersBlocked);
  std::string error;
  // An empty script replaces whatever an earlier test left unplayed.
  ASSERT_TRUE(LoadScript("", &error)) << error;
  hab_ = WinInitialize(0);
  ASSERT_NE(hab_, 0u);
  hmq_ = WinCreateMsgQueue(hab_, 0);
  ASSERT_NE(hmq_, 0u);
  ASSERT_TRUE(WinRegisterClass(hab_, Ptr("Rec"), Ptr(reinterpret_cast<void *>(&RecordingProc)), 0, 8));
}

void PmTest::TearDown() {
  // Must come before the queue goes: destroying windows sends messages, and the answer function
  // may refer to locals of a test that has returned.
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

uint32_t PmTest::MakeFrame(uint32_t flags, uint32_t id, uint32_t *client, int32_t x, int32_t y, int32_t cx,
                           int32_t cy) {
  uint32_t fl = flags;
  uint32_t frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, Ptr("Rec"), Ptr("Test"), 0, 0, id, client);
  if (frame) WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  return frame;
}

// Both ends of the range count; passing the same number twice selects a single message.
std::vector<std::pair<uint32_t, uint32_t>> PmTest::Got(uint32_t hwnd, uint32_t first, uint32_t last) const {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const Received &r : Log())
    if ((!hwnd || r.hwnd == hwnd) && r.msg >= first && r.msg <= last) out.emplace_back(r.msg, r.mp1);
  return out;
}

void PmTest::Play(const std::string &script) {
  std::string error;
  ASSERT_TRUE(LoadScript(script, &error)) << error;
  RunLoop();
}

}  // namespace os2::pm::test
