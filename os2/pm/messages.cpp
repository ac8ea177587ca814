// Anchor blocks, message queues and the messages between them:
// WinInitialize, WinTerminate, WinCreateMsgQueue, WinDestroyMsgQueue,
// WinQueueFromID, WinQueryAnchorBlock, WinGetLastError, WinSendMsg,
// WinPostMsg, WinPostQueueMsg, WinBroadcastMsg, WinGetMsg, WinPeekMsg,
// WinDispatchMsg, WinWaitMsg, WinInSendMsg, WinQueryMsgPos,
// WinQueryMsgTime, WinQueryQueueInfo, WinQueryQueueStatus.
#include "pm/messages.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "pm/accel.h"
#include "guest/api.h"
#include "pm/callout.h"
#include "pm/clock.h"
#include "pm/harness.h"
#include "pm/input.h"
#include "pm/paint.h"
#include "pm/trace.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Senders without a queue of their own wait here for their replies.
std::condition_variable_any &ReplyWake() {
  // Allocated once and not deleted, so no static destructor takes it away while a thread may still
  // be waiting on it during process exit.
  static std::condition_variable_any *cv = new std::condition_variable_any;
  return *cv;
}

// Both ends are inclusive, and 0, 0 means no filter at all. With first 0x200 and last 0x100,
// messages 0x100 and 0x200 pass and 0x180 does not.
bool InRange(uint32_t msg, uint32_t first, uint32_t last) {
  if (first == 0 && last == 0) return true;
  if (first <= last) return msg >= first && msg <= last;
  // first > last: everything but the messages between the two.
  return msg <= last || msg >= first;
}

// A message posted to a queue has hwnd 0 and belongs to no window, so a filter other than 0 passes
// it over and leaves it queued.
bool WindowMatches(uint32_t hwnd, uint32_t filter) {
  if (!filter) return true;
  return hwnd && IsDescendant(hwnd, filter);
}

// Runs the procedure on the current thread. The caller holds the lock and has already checked that
// the window does not belong to another thread; `posted` only reaches the trace.
uint32_t DeliverLocked(Window *w, uint32_t msg, uint32_t mp1, uint32_t mp2, bool posted) {
  // Copied before the lock is given up: during the call the window may be destroyed, and w must
  // not be read after that.
  uint32_t hwnd = w->hwnd, proc = w->proc;
  TraceMessage(*w, msg, mp1, mp2, posted);
  TraceDepth depth;
  CallOut out;
  return CallProcedure(proc, hwnd, msg, mp1, mp2);
}

// The procedure of a window on another thread, run by that thread.
uint32_t SendAcross(Window *w, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  Queue *target = QueueOfWindow(w);
  // A thread without a queue has nowhere to take a sent message from, so the sender gets 0 instead
  // of waiting forever.
  if (!target) return 0;
  // The message lives in the sender's stack frame and the target's queue holds only a pointer to
  // it. This function may therefore not return before `done` is set, and whoever takes the pointer
  // out of a queue must answer it through Reply.
  SentMessage sm;
  sm.hwnd = w->hwnd;
  sm.msg = msg;
  sm.mp1 = mp1;
  sm.mp2 = mp2;
  sm.senderTid = CurrentTid();
  target->sent.push_back(&sm);
  ++target->arrivals;
  target->wake.notify_all();
  Queue *mine = MyQueue();
  while (!sm.done) {
    // Serving its own sent messages first keeps two threads from blocking each other. If the
    // target's procedure sends something back to this thread, it runs here, the target gets its
    // answer and can then finish the first message.
    if (mine && RunSentMessages(mine)) continue;
    if (mine) {
      // The wait is described for QueueHasWork: with waitAny set, posted messages and input don't
      // count as work, only a sent message or the reply named by `awaiting`. The old values go
      // back after each step, so that an enclosing wait keeps its own description.
      bool saved = mine->waiting, savedAny = mine->waitAny;
      const SentMessage *savedAwaiting = mine->awaiting;
      mine->waiting = true;
      mine->waitAny = true;
      mine->awaiting = &sm;
      // When RunIdleStep returns true, the loop looks at sm.done again at once; only otherwise
      // does the thread sleep.
      if (!RunIdleStep()) WaitForWake(mine->wake, IdleWaitMs());
      mine->waiting = saved;
      mine->waitAny = savedAny;
      mine->awaiting = savedAwaiting;
    } else {
      // The condition variable is shared by all senders without a queue, so a wakeup may be for
      // someone else's reply. The loop's test of sm.done sorts that out.
      WaitForWake(ReplyWake(), 50);
    }
  }
  return sm.result;
}

// Needs the lock: once `done` is set and the lock is free, the sender may return and *sm is gone.
// Both condition variables are notified because the sender may have no queue to be woken through.
void Reply(SentMessage *sm, uint32_t result) {
  sm->result = result;
  sm->done = true;
  if (Queue *q = QueueOfThread(sm->senderTid)) q->wake.notify_all();
  ReplyWake().notify_all();
}

// Posted messages, then input, then paint, then timers; the first that
// fits the filter.
bool FindMessage(Queue *q, QMSG *out, uint32_t filter, uint32_t first, uint32_t last, bool remove) {
  // Messages that don't fit are skipped and keep their place, so those that fit come out in the
  // order they were posted.
  for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
    if (!InRange(it->msg, first, last) || !WindowMatches(it->hwnd, filter)) continue;
    *out = *it;
    // Erasing invalidates the iterator, so the message has been copied out before.
    if (remove) q->posted.erase(it);
    return true;
  }
  if (TakeInput(q, out, filter, first, last, remove)) return true;
  // A paint message is never stored but made up from the window's pending state, stamped with the
  // current time and pointer position. `remove` has no effect on it: the same window is reported
  // again for as long as PaintPending names it.
  if (InRange(WM_PAINT, first, last)) {
    if (uint32_t hwnd = PaintPending(q->tid, filter)) {
      *out = QMSG{hwnd, WM_PAINT, 0, 0, Now(), PointerPosition(), 0};
      return true;
    }
  }
  if (InRange(WM_TIMER, first, last) && TakeTimer(q->tid, filter, out, remove)) return true;
  return false;
}

}  // namespace

uint32_t CallProc(uint32_t proc, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  // The handle is passed on without a lookup, so nothing here checks that the window still exists.
  CallOut out;
  return CallProcedure(proc, hwnd, msg, mp1, mp2);
}

// A window of the calling thread, or a root with tid 0, gets a direct call that passes no queue.
// Only another thread's window goes through SendAcross.
uint32_t Send(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (w->tid && w->tid != CurrentTid()) return SendAcross(w, msg, mp1, mp2);
  return DeliverLocked(w, msg, mp1, mp2, false);
}

// The caller holds the lock. Time and pointer position are stamped now, at posting, and are what
// WinQueryMsgTime and WinQueryMsgPos later report for this message.
bool PostToQueue(Queue *q, uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  if (!q) return false;
  q->posted.push_back(QMSG{hwnd, msg, mp1, mp2, Now(), PointerPosition(), 0});
  ++q->arrivals;
  q->wake.notify_all();
  return true;
}

bool Post(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  PmLock lock;
  if (hwnd == 0) return PostToQueue(MyQueue(), 0, msg, mp1, mp2);
  Window *w = FindOrFail(hwnd);
  if (!w) return false;
  // The roots belong to no thread: a message for them goes to the caller.
  Queue *q = w->tid ? QueueOfWindow(w) : MyQueue();
  // RealHandle brings the handle into the same form that WinGetMsg and WinPeekMsg give their
  // filter, so that the two can be compared.
  return PostToQueue(q, RealHandle(hwnd), msg, mp1, mp2);
}

void WakeQueue(Queue *q) {
  if (q) q->wake.notify_all();
}

void WakeAll() {
  for (auto &[tid, t] : S().threads)
    if (t.queue) t.queue->wake.notify_all();
  // Senders without a queue aren't reached by the loop above and need their own wakeup.
  ReplyWake().notify_all();
}

// A frame that ran a message from another thread and is no longer on the
// stack (its procedure left by an exception) still owes its sender the
// answer: 0.
void ReapAbandoned(Queue *q) {
  // The stack grows downwards, so a frame still running lies above this variable. An entry marked
  // 0x7000 is alive when `here` is at 0x6F00 and has been left when `here` is at 0x7100. This only
  // works on the thread that owns the queue.
  volatile char here = 0;
  uintptr_t now = uintptr_t(&here);
  // The newest entry is at the back, so the loop can stop at the first one that is still alive.
  while (!q->inSend.empty() && q->inSend.back().second < now) {
    Reply(q->inSend.back().first, 0);
    q->inSend.pop_back();
  }
}

bool RunSentMessages(Queue *q) {
  ReapAbandoned(q);
  bool ran = false;
  while (!q->sent.empty()) {
    SentMessage *sm = q->sent.front();
    // Taken out before the call: the procedure may itself retrieve or send messages and come back
    // into this function, which must not run the same message twice.
    q->sent.pop_front();
    ran = true;
    Window *w = Find(sm->hwnd);
    if (!w) {
      Reply(sm, 0);
      continue;
    }
    // The address of this local marks the frame for ReapAbandoned, should the procedure leave by
    // an exception.
    volatile char frame = 0;
    q->inSend.emplace_back(sm, uintptr_t(&frame));
    uint32_t result = DeliverLocked(w, sm->msg, sm->mp1, sm->mp2, false);
    // The procedure may have destroyed the queue, and then DropThreadQueue has already answered
    // this sender with 0. Neither the old q nor sm may be touched in that case.
    q = MyQueue();
    if (!q) return true;  // the queue went with its replies
    // Looked up by pointer value alone, without reading *sm: a missing entry has been answered
    // already, and its sender's frame may be gone.
    auto it = std::find_if(q->inSend.begin(), q->inSend.end(), [sm](auto &e) { return e.first == sm; });
    if (it != q->inSend.end()) {
      q->inSend.erase(it);
      Reply(sm, result);
    }
  }
  return ran;
}

// A reply that arrived for a sender that has not woken yet is work too: the
// sender goes on as soon as it runs.
bool QueueHasWork(Queue *q) {
  if (!q->sent.empty()) return true;
  if (q->awaiting && q->awaiting->done) return true;
  // A thread waiting for a reply doesn't take posted messages, so they must not make it look busy.
  if (q->waitAny) return false;
  QMSG m;
  // Searches with the filter stored by the current wait and removes nothing, so asking leaves
  // posted messages where they are.
  return FindMessage(q, &m, q->waitFilterHwnd, q->waitFirst, q->waitLast, false);
}

bool Retrieve(Queue *q, QMSG *out, uint32_t filter, uint32_t first, uint32_t last, bool remove, bool wait) {
  for (;;) {
    // Sent messages run before every search, so they go ahead of posted ones and ignore the
    // caller's filter.
    RunSentMessages(q);
    q = MyQueue();  // a procedure may have destroyed the queue meanwhile
    if (!q) return false;
    QMSG m{};
    if (FindMessage(q, &m, filter, first, last, remove)) {
      q->inspected = q->arrivals;
      bool unfiltered = filter == 0 && first == 0 && last == 0;
      if (unfiltered) q->emptyPeeks = 0;
      // Only on removal: a program that peeks at a key and then fetches it would otherwise have it
      // noted and translated twice. It happens before the copy to *out, so a change made to m
      // reaches the caller.
      if (remove && m.msg == WM_CHAR) {
        NoteKeyMessage(m);
        TranslateAccelerators(&m);
      }
      if (remove && m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) NoteMouseMessage(m);
      if (remove && m.msg == WM_QUIT) TakeExitPicture();
      *out = m;
      // Set for a plain peek too, so WinQueryMsgPos and WinQueryMsgTime then describe the message
      // peeked at.
      q->current = m;
      return true;
    }
    q->inspected = q->arrivals;
    if (!wait) {
      // A loop that polls without waiting lets the program count as idle
      // once it found nothing twice in a row.
      if (filter == 0 && first == 0 && last == 0 && ++q->emptyPeeks >= 2) {
        // The count starts over, so in an unbroken run of empty unfiltered peeks the second,
        // fourth and sixth take the idle step.
        q->emptyPeeks = 0;
        q->waiting = true;
        q->waitFilterHwnd = 0;
        q->waitFirst = q->waitLast = 0;
        q->waitAny = false;
        RunIdleStep();
        q = MyQueue();
        if (q) q->waiting = false;
      }
      // False even if the idle step brought a message; the next peek finds it.
      return false;
    }
    // QueueHasWork reads these fields, so a thread that waits for one range isn't taken for busy
    // because of messages outside it.
    q->waiting = true;
    q->waitAny = false;
    q->waitFilterHwnd = filter;
    q->waitFirst = first;
    q->waitLast = last;
    if (!RunIdleStep()) WaitForWake(q->wake, IdleWaitMs());
    q = MyQueue();
    if (!q) return false;
    q->waiting = false;
  }
}

// Answers all senders first, since their frames wait on these pointers, then drops windows and
// timers while the queue still exists. The thread's entry stays, so an initialized thread can
// create a new queue afterwards.
void DropThreadQueue(uint32_t tid) {
  auto it = S().threads.find(tid);
  if (it == S().threads.end() || !it->second.queue) return;
  Queue *q = it->second.queue.get();
  for (SentMessage *sm : q->sent) Reply(sm, 0);
  q->sent.clear();
  // These messages are being run right now. RunSentMessages finds no queue when its procedure
  // returns and leaves without a second reply.
  for (auto &e : q->inSend) Reply(e.first, 0);
  q->inSend.clear();
  DropWindowsOfThread(tid);
  DropTimersOfThread(tid);
  it->second.queue.reset();
  WakeAll();
}

// ---- entry points ----

OS2API uint32_t WinInitialize(uint32_t options) {
  PmLock lock;
  ThreadPm &t = Me();
  t.initialized = true;
  return AnchorOf(t.tid);
}

OS2API uint32_t WinTerminate(uint32_t hab) {
  PmLock lock;
  // The low 16 bits of an anchor block are the thread id, the high 16 bits must be the tag.
  auto it = S().threads.find(hab & 0xFFFF);
  if ((hab & 0xFFFF0000) != kAnchorTag || it == S().threads.end() || !it->second.initialized) return 0;
  DropThreadQueue(it->first);
  S().threads.erase(it);
  return 1;
}

OS2API uint32_t WinCreateMsgQueue(uint32_t hab, int32_t size) {
  PmLock lock;
  ThreadPm &t = Me();
  // A queue belongs to the thread that creates it, which needs an anchor
  // block of its own, and a thread has one queue at most.
  if (!t.initialized || hab != AnchorOf(t.tid)) {
    SetError(PMERR_NOT_IN_A_PM_SESSION);
    return 0;
  }
  if (t.queue) {
    SetError(PMERR_MSG_QUEUE_ALREADY_EXISTS);
    return 0;
  }
  // The size is only checked for its sign and not kept; the queue grows as messages arrive.
  if (size < 0) {
    SetError(PMERR_QUEUE_TOO_LARGE);
    return 0;
  }
  t.queue = std::make_unique<Queue>();
  t.queue->tid = t.tid;
  t.queue->hmq = QueueHandleOf(t.tid);
  return t.queue->hmq;
}

OS2API uint32_t WinDestroyMsgQueue(uint32_t hmq) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q || q->hmq != hmq) {
    SetError(PMERR_INVALID_HMQ);
    return 0;
  }
  // The id is passed by value, which matters because q is destroyed during the call.
  DropThreadQueue(q->tid);
  return 1;
}

OS2API uint32_t WinQueueFromID(uint32_t hab, uint32_t pid, uint32_t tid) {
  PmLock lock;
  if (pid != uint32_t(getpid())) return 0;
  Queue *q = QueueOfThread(tid);
  return q ? q->hmq : 0;
}

// The desktop belongs to every thread: its anchor block is the caller's.
OS2API uint32_t WinQueryAnchorBlock(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  if (!w) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  uint32_t tid = w->tid ? w->tid : CurrentTid();
  auto it = S().threads.find(tid);
  return it != S().threads.end() && it->second.initialized ? AnchorOf(tid) : 0;
}

// Reading clears the error, so a second call returns 0. The error belongs to the calling thread
// and hab isn't looked at.
OS2API uint32_t WinGetLastError(uint32_t hab) {
  PmLock lock;
  uint32_t e = Me().lastError;
  Me().lastError = 0;
  return e;
}

OS2API uint32_t WinSendMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  return Send(hwnd, msg, mp1, mp2);
}

OS2API uint32_t WinPostMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  return Post(hwnd, msg, mp1, mp2) ? 1 : 0;
}

OS2API uint32_t WinPostQueueMsg(uint32_t hmq, uint32_t msg, uint32_t mp1, uint32_t mp2) {
  PmLock lock;
  Queue *q = (hmq & 0xFFFF0000) == kQueueTag ? QueueOfThread(hmq & 0xFFFF) : nullptr;
  if (!q) {
    SetError(PMERR_INVALID_HMQ);
    return 0;
  }
  return PostToQueue(q, 0, msg, mp1, mp2) ? 1 : 0;
}

// BMSG_POST 0, BMSG_SEND 1, BMSG_POSTQUEUE 2, BMSG_DESCENDANTS 4,
// BMSG_FRAMEONLY 8: to the children of hwnd (or all descendants), frames
// only if asked; BMSG_POSTQUEUE posts to every queue instead.
OS2API uint32_t WinBroadcastMsg(uint32_t hwnd, uint32_t msg, uint32_t mp1, uint32_t mp2, uint32_t flags) {
  // The handles are collected under the lock and served after it is released, because the
  // procedures may create or destroy windows and change the child lists. Send and Post look up
  // each handle again.
  std::vector<uint32_t> targets;
  {
    PmLock lock;
    if (flags & 2) {
      for (auto &[tid, t] : S().threads)
        if (t.queue) PostToQueue(t.queue.get(), 0, msg, mp1, mp2);
      return 1;
    }
    Window *w = FindOrFail(hwnd);
    if (!w) return 0;
    // Pushed in reverse so that children are popped in list order. With descendants asked for, a
    // child's own children come before its next sibling.
    std::vector<uint32_t> stack(w->children.rbegin(), w->children.rend());
    while (!stack.empty()) {
      uint32_t h = stack.back();
      stack.pop_back();
      Window *c = Find(h);
      if (!c) continue;
      // A window that is no frame is left out as a target, but its children are still walked when
      // descendants are asked for.
      if (!(flags & 8) || (c->cls && (c->cls->style & CS_FRAME))) targets.push_back(h);
      if (flags & 4) stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
    }
  }
  for (uint32_t h : targets) {
    if (flags & 1)
      Send(h, msg, mp1, mp2);
    else
      Post(h, msg, mp1, mp2);
  }
  return 1;
}

OS2API uint32_t WinGetMsg(uint32_t hab, QMSG *pqmsg, uint32_t filter, uint32_t first, uint32_t last) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  if (filter && !Find(filter)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  QMSG m{};
  if (!Retrieve(q, &m, RealHandle(filter), first, last, true, true)) return 0;
  if (!GuestWrite(uint32_t(uintptr_t(pqmsg)), m)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // 0 ends the program's message loop, and an error above returns the same value.
  return m.msg == WM_QUIT ? 0 : 1;
}

OS2API uint32_t WinPeekMsg(uint32_t hab, QMSG *pqmsg, uint32_t filter, uint32_t first, uint32_t last, uint32_t fl) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  if (fl & ~1u) {
    SetError(PMERR_INVALID_FLAG);
    return 0;
  }
  if (filter && !Find(filter)) {
    SetError(PMERR_INVALID_HWND);
    return 0;
  }
  QMSG m{};
  if (!Retrieve(q, &m, RealHandle(filter), first, last, fl & PM_REMOVE, false)) return 0;
  if (!GuestWrite(uint32_t(uintptr_t(pqmsg)), m)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // Unlike WinGetMsg, this returns 1 for WM_QUIT as well, so a polling program has to look at the
  // message itself.
  return 1;
}

OS2API uint32_t WinDispatchMsg(uint32_t hab, const QMSG *pqmsg) {
  PmLock lock;
  QMSG m;
  if (!GuestRead(uint32_t(uintptr_t(pqmsg)), m)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // The message being dispatched becomes the current one, so its procedure can ask for its time
  // and position.
  if (Queue *q = MyQueue()) q->current = m;
  Window *w = FindOrFail(m.hwnd);
  if (!w) return 0;
  if (w->tid && w->tid != CurrentTid()) return SendAcross(w, m.msg, m.mp1, m.mp2);
  return DeliverLocked(w, m.msg, m.mp1, m.mp2, true);
}

// The same wait as in Retrieve, but without a window filter and without removing what it finds.
OS2API uint32_t WinWaitMsg(uint32_t hab, uint32_t first, uint32_t last) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q) {
    SetError(PMERR_NO_MSG_QUEUE);
    return 0;
  }
  for (;;) {
    RunSentMessages(q);
    q = MyQueue();
    if (!q) return 0;
    QMSG m;
    if (FindMessage(q, &m, 0, first, last, false)) return 1;
    q->waiting = true;
    q->waitAny = false;
    q->waitFilterHwnd = 0;
    q->waitFirst = first;
    q->waitLast = last;
    if (!RunIdleStep()) WaitForWake(q->wake, IdleWaitMs());
    q = MyQueue();
    if (!q) return 0;
    q->waiting = false;
  }
}

OS2API uint32_t WinInSendMsg(uint32_t hab) {
  PmLock lock;
  Queue *q = MyQueue();
  // Entries left behind by an exception would otherwise count as messages still being handled.
  if (q) ReapAbandoned(q);
  return q && !q->inSend.empty() ? 1 : 0;
}

OS2API uint32_t WinQueryMsgPos(uint32_t hab, POINTL *pptl) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q) return 0;
  return GuestWrite(uint32_t(uintptr_t(pptl)), q->current.ptl) ? 1 : 0;
}

OS2API uint32_t WinQueryMsgTime(uint32_t hab) {
  PmLock lock;
  Queue *q = MyQueue();
  return q ? q->current.time : 0;
}

OS2API uint32_t WinQueryQueueInfo(uint32_t hmq, MQINFO *info, uint32_t cb) {
  PmLock lock;
  Queue *q = (hmq & 0xFFFF0000) == kQueueTag ? QueueOfThread(hmq & 0xFFFF) : nullptr;
  if (!q) {
    SetError(PMERR_INVALID_HMQ);
    return 0;
  }
  MQINFO mi{sizeof(MQINFO), uint32_t(getpid()), q->tid, uint32_t(q->posted.size()), 0};
  // A smaller cb writes only the beginning of the structure, a larger one is cut to its size.
  cb = std::min<uint32_t>(cb, sizeof mi);
  return guest::Write(info, &mi, cb) ? 1 : 0;
}

// QS_KEY 1, QS_MOUSEBUTTON 2, QS_MOUSEMOVE 4, QS_MOUSE 6, QS_TIMER 8,
// QS_PAINT 0x10, QS_POSTMSG 0x20, QS_SEM1 0x40 ... QS_SENDMSG 0x400:
// what is waiting in the low word.
OS2API uint32_t WinQueryQueueStatus(uint32_t desktop) {
  PmLock lock;
  Queue *q = MyQueue();
  if (!q) return 0;
  uint32_t status = 0;
  if (!q->posted.empty()) status |= 0x20;
  if (!q->sent.empty()) status |= 0x400;
  if (PaintPending(q->tid, 0)) status |= 0x10;
  QMSG m;
  if (TakeTimer(q->tid, 0, &m, false)) status |= 0x8;
  status |= InputStatus(q);
  // The same bits go into both halves: with nothing but a posted message waiting, the result is
  // 0x00200020.
  return status | (status << 16);
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(763, WinInitialize),      OS2_ENTRY(888, WinTerminate),      OS2_ENTRY(716, WinCreateMsgQueue),
    OS2_ENTRY(726, WinDestroyMsgQueue), OS2_ENTRY(800, WinQueryAnchorBlock), OS2_ENTRY(753, WinGetLastError),
    OS2_ENTRY(920, WinSendMsg),         OS2_ENTRY(919, WinPostMsg),        OS2_ENTRY(902, WinPostQueueMsg),
    OS2_ENTRY(901, WinBroadcastMsg),    OS2_ENTRY(915, WinGetMsg),         OS2_ENTRY(918, WinPeekMsg),
    OS2_ENTRY(912, WinDispatchMsg),     OS2_ENTRY(897, WinWaitMsg),        OS2_ENTRY(761, WinInSendMsg),
    OS2_ENTRY(818, WinQueryMsgPos),     OS2_ENTRY(819, WinQueryMsgTime),   OS2_ENTRY(824, WinQueryQueueInfo),
    OS2_ENTRY(825, WinQueryQueueStatus),
    // Imported by name only: its ordinal is not known.
    OS2_ENTRY(0, WinQueueFromID),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
