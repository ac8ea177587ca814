// PMWIN anchor blocks and message queues: every thread may have one anchor
// block (WinInitialize) and, with it, one message queue.
#include "pm/queues.h"

#include <unistd.h>

#include <map>
#include <mutex>

#include "guest/api.h"
#include "guest/process.h"

namespace os2 {
namespace {

constexpr uint32_t kHwndDesktop = 1;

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

}  // namespace

bool pm::ThreadHasQueue(uint32_t tid) {
  std::lock_guard<std::mutex> lock(gLock);
  auto it = gThreads.find(tid);
  return it != gThreads.end() && it->second.hasQueue;
}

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

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(716, WinCreateMsgQueue),
    OS2_ENTRY(726, WinDestroyMsgQueue),
    OS2_ENTRY(763, WinInitialize),
    OS2_ENTRY(800, WinQueryAnchorBlock),
    OS2_ENTRY(888, WinTerminate),
    // Imported by name only: ordinal 0 is never asked for.
    OS2_ENTRY(0, WinQueueFromID),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);

}  // namespace
}  // namespace os2
