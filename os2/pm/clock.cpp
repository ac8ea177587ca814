// WinStartTimer, WinStopTimer, WinGetCurrentTime and the idle engine.
#include "pm/clock.h"

#include <map>

#include "guest/api.h"
#include "pm/harness.h"
#include "pm/live.h"
#include "pm/messages.h"
#include "pm/pm_state.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

// due is an absolute virtual time, compared with gNow; interval is at least 1, because StartTimer
// raises 0 to 1.
struct Timer {
  uint32_t tid = 0, hwnd = 0, id = 0, interval = 0, due = 0;
};

uint32_t gNow = 0;
// Keyed by (window, id); thread timers (window 0) by (0, id) with their own ids.
std::map<std::pair<uint32_t, uint32_t>, Timer> gTimers;
// Starts above TID_USERMAX, so thread timer ids stay apart from the range programs use for window
// timers.
uint32_t gNextThreadTimer = TID_USERMAX + 1;
bool (*gAllBlocked)() = nullptr;
// Set by RunIdleStep when only a thread without a queue, or one wanting the lock, holds up the
// idle step; IdleWaitMs then asks for a 2 ms sleep instead of the live display's wait.
bool gNeedsPolling = false;

constexpr int32_t kMaxTimers = 50;

// Has to follow every change in the size of gTimers. With 3 timers running, SV_CTIMERS reads 47.
void CountTimers() { SetDynamicSysValue(SV_CTIMERS, kMaxTimers - int32_t(gTimers.size())); }

// Threads without a queue are passed over here; RunIdleStep asks the probe about them. With no
// queue at all the answer is false, so the harness takes no step before a program has made one.
bool AllQueuesIdle() {
  bool any = false;
  for (auto &[tid, t] : S().threads) {
    Queue *q = t.queue.get();
    if (!q) continue;
    any = true;
    if (!q->waiting || QueueHasWork(q)) return false;
  }
  return any;
}

}  // namespace

uint32_t Now() { return gNow; }

void AdvanceClockTo(uint32_t t) {
  if (t > gNow) gNow = t;
  // The queues are woken even when t is not later than gNow and the time stays as it was.
  WakeAll();
}

// Starting a window timer again under the same id replaces its entry, so its wait begins anew. At
// time 100 an interval of 0 gives a due time of 101. For hwnd 0 the id passed in is ignored.
uint32_t StartTimer(uint32_t tid, uint32_t hwnd, uint32_t id, uint32_t interval) {
  if (!hwnd) {
    id = gNextThreadTimer++;
    if (gNextThreadTimer == 0) gNextThreadTimer = TID_USERMAX + 1;
  }
  // An interval of 0 means "as often as possible": every millisecond.
  Timer t{tid, hwnd, id, interval ? interval : 1, 0};
  t.due = gNow + t.interval;
  gTimers[{hwnd, id}] = t;
  CountTimers();
  return id;
}

bool StopTimer(uint32_t hwnd, uint32_t id) {
  bool found = gTimers.erase({hwnd, id}) > 0;
  CountTimers();
  return found;
}

// Picks the timer that has been due longest; equal due times go to the lower (window, id) key.
// With remove false the due time stays, so the same timer is found again. With remove true, a
// timer due at 100 with interval 50 moves to 150 if taken at 120, but to 220 if taken at 170.
bool TakeTimer(uint32_t tid, uint32_t filter, QMSG *out, bool remove) {
  Timer *best = nullptr;
  for (auto &[key, t] : gTimers) {
    if (t.tid != tid || t.due > gNow) continue;
    // Thread timers have no window, so a nonzero filter excludes them.
    if (filter && !(t.hwnd && IsDescendant(t.hwnd, filter))) continue;
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  *out = QMSG{best->hwnd, WM_TIMER, best->id, 0, gNow, {0, 0}, 0};
  // One WM_TIMER waits at most: a timer that fell behind starts again
  // from now.
  if (remove) best->due = best->due + best->interval > gNow ? best->due + best->interval : gNow + best->interval;
  return true;
}

// *due is written only when the result is true.
bool NextTimerDue(uint32_t *due, bool userOnly) {
  bool any = false;
  for (auto &[key, t] : gTimers) {
    // Thread timers also have ids above TID_USERMAX, so the window has to be tested to keep them
    // in.
    if (userOnly && t.hwnd && t.id > TID_USERMAX) continue;
    if (!any || t.due < *due) {
      *due = t.due;
      any = true;
    }
  }
  return any;
}

void DropTimersOfThread(uint32_t tid) {
  for (auto it = gTimers.begin(); it != gTimers.end();)
    it = it->second.tid == tid ? gTimers.erase(it) : std::next(it);
  CountTimers();
}

void DropTimersOfWindow(uint32_t hwnd) {
  for (auto it = gTimers.begin(); it != gTimers.end();)
    it = it->first.first == hwnd ? gTimers.erase(it) : std::next(it);
  CountTimers();
}

void SetOtherThreadsProbe(bool (*allBlocked)()) { gAllBlocked = allBlocked; }

int IdleWaitMs() { return gNeedsPolling ? 2 : LiveWaitMs(); }

// Live input is taken first, whether or not the queues are idle. The harness moves only after both
// the queues and the threads without queues have come to rest; otherwise virtual time could pass
// while a thread is still computing.
bool RunIdleStep() {
  gNeedsPolling = false;
  if (TakeLiveInput()) return true;
  if (!AllQueuesIdle()) return false;
  if (LockWaiters() > 0 || (gAllBlocked && !gAllBlocked())) {
    gNeedsPolling = true;
    return false;
  }
  return HarnessStep();
}

OS2API uint32_t WinStartTimer(uint32_t hab, uint32_t hwnd, uint32_t id, uint32_t timeout) {
  PmLock lock;
  if (hwnd) {
    Window *w = FindOrFail(hwnd);
    if (!w) return 0;
    // The system's own ids (cursor, scroll, flash) are above TID_USERMAX.
    if (id > 0xFFFF) {
      SetError(PMERR_PARAMETER_OUT_OF_RANGE);
      return 0;
    }
    // A window without a thread of its own has its timer served by the calling thread.
    return StartTimer(w->tid ? w->tid : CurrentTid(), w->hwnd, id, timeout);
  }
  // A thread timer's WM_TIMER can only be picked up through a message queue.
  if (!MyQueue()) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  return StartTimer(CurrentTid(), 0, id, timeout);
}

OS2API uint32_t WinStopTimer(uint32_t hab, uint32_t hwnd, uint32_t id) {
  PmLock lock;
  // Timers are keyed by the real handle, so the handle given has to be resolved first.
  return StopTimer(RealHandle(hwnd), id) ? 1 : 0;
}

OS2API uint32_t WinGetCurrentTime(uint32_t hab) {
  PmLock lock;
  return gNow;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(884, WinStartTimer),
    OS2_ENTRY(885, WinStopTimer),
    OS2_ENTRY(750, WinGetCurrentTime),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
