// PMWIN without a display: what a text-mode or headless program asks of
// the window manager.  Every thread may have one anchor block and one
// message queue; there are no windows, so window queries answer "none",
// a message box is written to standard error and answered with its
// default button, and the screen is one of 80 x 25 characters.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "guest/process.h"

namespace os2 {
namespace {

constexpr uint32_t kHwndDesktop = 1;
constexpr uint32_t kMbidError = 0xFFFF;
// Message-box answers.
enum : uint32_t { MBID_OK = 1, MBID_CANCEL, MBID_ABORT, MBID_RETRY, MBID_IGNORE, MBID_YES, MBID_NO, MBID_HELP,
                  MBID_ENTER };
// System values of the screen, in characters.
enum : int32_t { SV_CXSCREEN = 20, SV_CYSCREEN = 21, SV_CXFULLSCREEN = 36, SV_CYFULLSCREEN = 37 };
constexpr int32_t kScreenColumns = 80, kScreenRows = 25;

// Anchor blocks and queues carry their thread's id in the low word, so a
// handle names its thread; the high words tell the two kinds apart.
constexpr uint32_t kAnchorTag = 0x00010000, kQueueTag = 0x00020000;

struct ThreadPm {
  bool initialized = false;
  bool hasQueue = false;
  uint32_t queueSize = 0;
};

std::mutex gLock;
std::map<uint32_t, ThreadPm> gThreads;  // by thread id

uint32_t AnchorOf(uint32_t tid) { return kAnchorTag | tid; }
uint32_t QueueOf(uint32_t tid) { return kQueueTag | tid; }

// The thread whose anchor block `hab` is, when it is a live one.
ThreadPm *LiveAnchor(uint32_t hab) {
  if ((hab & 0xFFFF0000) != kAnchorTag) return nullptr;
  auto it = gThreads.find(hab & 0xFFFF);
  return it != gThreads.end() && it->second.initialized ? &it->second : nullptr;
}

void WriteError(const std::string &text) {
  if (write(2, text.data(), text.size()) < 0) {
  }
}

// Buttons of each MB_ button style (the low nibble), in their order on
// the box; MB_DEFBUTTON2 and 3 pick the second and third.
struct ButtonSet {
  uint32_t ids[3];
  uint32_t count;
};
constexpr ButtonSet kButtonSets[] = {
    {{MBID_OK}, 1},                                // MB_OK
    {{MBID_OK, MBID_CANCEL}, 2},                   // MB_OKCANCEL
    {{MBID_RETRY, MBID_CANCEL}, 2},                // MB_RETRYCANCEL
    {{MBID_ABORT, MBID_RETRY, MBID_IGNORE}, 3},    // MB_ABORTRETRYIGNORE
    {{MBID_YES, MBID_NO}, 2},                      // MB_YESNO
    {{MBID_YES, MBID_NO, MBID_CANCEL}, 3},         // MB_YESNOCANCEL
    {{MBID_CANCEL}, 1},                            // MB_CANCEL
    {{MBID_ENTER}, 1},                             // MB_ENTER
    {{MBID_ENTER, MBID_CANCEL}, 2},                // MB_ENTERCANCEL
};

uint32_t DefaultButton(uint32_t style) {
  uint32_t set = style & 0xF;
  if (set >= sizeof kButtonSets / sizeof kButtonSets[0]) return kMbidError;
  uint32_t index = (style >> 8) & 3;
  const ButtonSet &b = kButtonSets[set];
  return b.ids[index < b.count ? index : 0];
}

// Reads an optional guest string; false for a bad pointer.
bool OptionalString(const char *p, std::string &out) {
  out.clear();
  return !p || guest::ReadString(p, 0xFFFF, out) == guest::StrResult::Ok;
}

}  // namespace

OS2API uint32_t WinInitialize(uint32_t options) {
  std::lock_guard<std::mutex> lock(gLock);
  uint32_t tid = CurrentThreadId();
  gThreads[tid].initialized = true;
  return AnchorOf(tid);
}

OS2API uint32_t WinTerminate(uint32_t hab) {
  std::lock_guard<std::mutex> lock(gLock);
  ThreadPm *t = LiveAnchor(hab);
  if (!t) return 0;
  gThreads.erase(hab & 0xFFFF);
  return 1;
}

OS2API uint32_t WinCreateMsgQueue(uint32_t hab, int32_t size) {
  std::lock_guard<std::mutex> lock(gLock);
  ThreadPm *t = LiveAnchor(hab);
  // A queue belongs to the thread that creates it, which needs an anchor
  // block of its own, and a thread has one queue at most.
  if (!t || (hab & 0xFFFF) != CurrentThreadId() || t->hasQueue || size < 0) return 0;
  t->hasQueue = true;
  t->queueSize = static_cast<uint32_t>(size);
  return QueueOf(hab & 0xFFFF);
}

OS2API uint32_t WinDestroyMsgQueue(uint32_t hmq) {
  std::lock_guard<std::mutex> lock(gLock);
  if ((hmq & 0xFFFF0000) != kQueueTag) return 0;
  auto it = gThreads.find(hmq & 0xFFFF);
  if (it == gThreads.end() || !it->second.hasQueue) return 0;
  it->second.hasQueue = false;
  return 1;
}

OS2API uint32_t WinQueueFromID(uint32_t hab, uint32_t pid, uint32_t tid) {
  std::lock_guard<std::mutex> lock(gLock);
  if (!LiveAnchor(hab) || pid != static_cast<uint32_t>(getpid())) return 0;
  auto it = gThreads.find(tid);
  return it != gThreads.end() && it->second.hasQueue ? QueueOf(tid) : 0;
}

// The desktop belongs to every thread: its anchor block is the caller's.
OS2API uint32_t WinQueryAnchorBlock(uint32_t hwnd) {
  std::lock_guard<std::mutex> lock(gLock);
  uint32_t tid = CurrentThreadId();
  auto it = gThreads.find(tid);
  return hwnd == kHwndDesktop && it != gThreads.end() && it->second.initialized ? AnchorOf(tid) : 0;
}

OS2API uint32_t WinQueryActiveWindow(uint32_t desktop) { return 0; }

// Posting to the null window puts the message into the caller's queue;
// nothing reads it without a display, so it only needs a queue.
OS2API uint32_t WinPostMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  std::lock_guard<std::mutex> lock(gLock);
  if (hwnd != 0) return 0;
  auto it = gThreads.find(CurrentThreadId());
  return it != gThreads.end() && it->second.hasQueue ? 1 : 0;
}

OS2API uint32_t WinMessageBox(uint32_t parent, uint32_t owner, const char *text, const char *caption,
                              uint32_t id, uint32_t style) {
  std::string t, c;
  if (!OptionalString(text, t) || !OptionalString(caption, c)) return kMbidError;
  uint32_t answer = DefaultButton(style);
  if (answer == kMbidError) return kMbidError;
  // Lines of a box are separated by carriage returns.
  for (char &ch : t)
    if (ch == '\r') ch = '\n';
  WriteError(c + "\n" + t + "\n");
  return answer;
}

OS2API int32_t WinQuerySysValue(uint32_t desktop, int32_t index) {
  switch (index) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return kScreenColumns;
    case SV_CYSCREEN:
    case SV_CYFULLSCREEN: return kScreenRows;
    default: return 0;
  }
}

// Never sounds (there is no speaker); OS2RUN_LOG notes it as DosBeep does.
OS2API uint32_t WinAlarm(uint32_t desktop, uint32_t type) {
  if (type > 2) return 0;  // WA_WARNING, WA_NOTE, WA_ERROR
  if (const char *log = getenv("OS2RUN_LOG"); log && *log) {
    char line[64];
    int n = snprintf(line, sizeof line, "os2run: alarm %u\n", type);
    WriteError(std::string(line, n));
  }
  return 1;
}

namespace {

#define ENTRY(ordinal, name) {"PMWIN", ordinal, #name, reinterpret_cast<void *>(&name)}
const ApiExport kPmExports[] = {
    ENTRY(701, WinAlarm),
    ENTRY(716, WinCreateMsgQueue),
    ENTRY(726, WinDestroyMsgQueue),
    ENTRY(763, WinInitialize),
    ENTRY(789, WinMessageBox),
    ENTRY(799, WinQueryActiveWindow),
    ENTRY(800, WinQueryAnchorBlock),
    ENTRY(829, WinQuerySysValue),
    ENTRY(888, WinTerminate),
    ENTRY(919, WinPostMsg),
    // Imported by name only: ordinal 0 is never asked for.
    ENTRY(0, WinQueueFromID),
};
#undef ENTRY
const ApiRegistrar kPmRegistrar(kPmExports, sizeof kPmExports / sizeof kPmExports[0]);

}  // namespace
}  // namespace os2
