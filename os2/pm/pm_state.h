// The state of the window system: windows, classes, threads with their
// anchor blocks and message queues, and the one lock that guards them.
//
// Every entry point takes the lock (PmLock).  Window procedures run
// without it: a call out to a procedure (CallOut) releases the lock for
// the call, since a guest procedure may never return to the service that
// called it (a language exception unwinds past it).  After a call out a
// window may be gone, so code looks windows up by handle again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/pm_types.h"

namespace os2::pm {

// ---- the lock ----
std::recursive_mutex &Mutex();
class PmLock {
 public:
  PmLock();
  ~PmLock();
  PmLock(const PmLock &) = delete;
  PmLock &operator=(const PmLock &) = delete;
};
// Releases the lock completely for a call out and takes it again after.
class CallOut {
 public:
  CallOut();
  ~CallOut();
  CallOut(const CallOut &) = delete;
  CallOut &operator=(const CallOut &) = delete;

 private:
  int depth_;
};
bool LockHeld();
// How many threads wait to take the lock now.
int LockWaiters();
// Waits for a wake-up with the lock released completely (at most
// `timeoutMs` when it is not negative).
void WaitForWake(std::condition_variable_any &cv, int timeoutMs = -1);

// ---- classes ----
struct Class {
  std::string name;      // "#1" ... for the predefined classes
  uint32_t proc = 0;     // address programs call
  uint32_t style = 0;    // CS_ bits and class-specific bits
  uint32_t cbWords = 0;  // window words after the predefined ones
  uint32_t wc = 0;       // WC_ value of a predefined class, else 0
};

// ---- windows ----
// What a predefined class keeps for each of its windows.
struct ControlState {
  virtual ~ControlState() = default;
};

struct PresParam {
  uint32_t id = 0;
  std::vector<uint8_t> value;
};

struct Queue;

struct Window {
  uint32_t hwnd = 0;
  uint32_t parent = 0;               // real handle; 0 for the two roots
  uint32_t owner = 0;
  std::vector<uint32_t> children;    // z-order, topmost first
  const Class *cls = nullptr;
  uint32_t proc = 0;                 // the current window procedure
  uint32_t style = 0;
  uint16_t id = 0;
  int32_t x = 0, y = 0, cx = 0, cy = 0;  // in the parent's coordinates
  uint32_t tid = 0;                  // thread that created it (0: the roots)
  std::vector<uint8_t> words;        // window words from index 0
  std::string text;                  // text a predefined class keeps
  Region update;                     // invalid area, window coordinates
  bool destroying = false;
  bool createDone = false;           // WinCreateWindow has finished with it
  std::unique_ptr<ControlState> control;
  std::vector<PresParam> presParams;
  uint32_t dc = 0;                   // window device context, once opened
  // Where a minimized or maximized window goes back to (a frame keeps it
  // in its window words as well).
  int32_t restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;

  Rect Bounds() const { return {0, 0, cx, cy}; }
  bool Visible() const { return style & WS_VISIBLE; }
  bool Disabled() const { return style & WS_DISABLED; }
  uint32_t Word32(uint32_t index) const;
  uint16_t Word16(uint32_t index) const;
  void SetWord32(uint32_t index, uint32_t v);
  void SetWord16(uint32_t index, uint16_t v);
  template <class T> T *Control() const { return dynamic_cast<T *>(control.get()); }
};

// ---- queues ----
struct SentMessage {
  uint32_t hwnd = 0, msg = 0, mp1 = 0, mp2 = 0;
  uint32_t result = 0;
  bool done = false;
  uint32_t senderTid = 0;
};

struct Queue {
  uint32_t hmq = 0;
  uint32_t tid = 0;
  std::deque<QMSG> posted;
  std::deque<SentMessage *> sent;    // from other threads, waiting to run
  std::condition_variable_any wake;
  uint64_t arrivals = 0;             // counts every message that arrived
  uint64_t inspected = 0;            // arrivals at the last WinGetMsg / WinPeekMsg
  // The wait in progress (for the idle engine): its filter.
  bool waiting = false;
  uint32_t waitFilterHwnd = 0, waitFirst = 0, waitLast = 0;
  bool waitAny = false;              // WinSendMsg's wait for its reply: only sent messages count
  const SentMessage *awaiting = nullptr;  // the send whose reply that wait is for
  uint32_t accel = 0;                // queue accelerator table
  QMSG current{};                    // the message being processed (WinQueryMsgPos/Time)
  int emptyPeeks = 0;                // unfiltered WinPeekMsg calls in a row that found nothing
  // Messages from other threads being processed now, with the stack
  // address of the frame that runs each (for WinInSendMsg, and to answer a
  // sender whose message a procedure left by an exception).
  std::vector<std::pair<SentMessage *, uintptr_t>> inSend;
};

struct ThreadPm {
  uint32_t tid = 0;
  bool initialized = false;
  std::unique_ptr<Queue> queue;
  uint32_t lastError = 0;
};

// ---- the state ----
struct State {
  std::map<uint32_t, std::unique_ptr<Window>> windows;
  std::map<std::string, std::unique_ptr<Class>> classes;
  std::map<uint32_t, ThreadPm> threads;
  uint32_t nextHandle = 0x80000001;
  uint32_t desktop = 0, object = 0;
  uint32_t focus = 0, active = 0, capture = 0, sysModal = 0;
  bool focusChanging = false;
  uintptr_t focusChangeFrame = 0;    // stack address of the focus change in progress
  uint32_t lockedWindow = 0;         // WinLockWindowUpdate
};
State &S();

// Anchor blocks and queues carry their thread's id in the low word.
constexpr uint32_t kAnchorTag = 0x00010000, kQueueTag = 0x00020000;
constexpr uint32_t AnchorOf(uint32_t tid) { return kAnchorTag | tid; }
constexpr uint32_t QueueHandleOf(uint32_t tid) { return kQueueTag | tid; }

// ---- hooks ----
// Functions called when a window has been created (its WinCreateWindow is
// done) and when a window goes (after its WM_DESTROY, before its record is
// dropped), so that each part of the window system forgets it.
void AddWindowCreatedHook(void (*hook)(uint32_t hwnd));
void AddWindowGoneHook(void (*hook)(uint32_t hwnd));
void WindowCreated(uint32_t hwnd);
void WindowGone(uint32_t hwnd);

// ---- lookups (take the lock first) ----
// The window of a handle (HWND_DESKTOP and HWND_OBJECT name the roots);
// nullptr when there is none.
Window *Find(uint32_t hwnd);
// As Find, and sets PMERR_INVALID_HWND when there is none.
Window *FindOrFail(uint32_t hwnd);
// Real handle of a pseudo handle (HWND_DESKTOP, HWND_OBJECT), else itself.
uint32_t RealHandle(uint32_t hwnd);
Window *Desktop();
bool IsRoot(const Window *w);
// The calling thread's record, created on first use.
ThreadPm &Me();
Queue *MyQueue();
Queue *QueueOfThread(uint32_t tid);
Queue *QueueOfWindow(const Window *w);
uint32_t CurrentTid();
// The thread's last error, as WinGetLastError reports it.
void SetError(uint32_t code);
// True when `a` is `b` or lies below it in the tree.
bool IsDescendant(uint32_t a, uint32_t b);
// Window origin in screen coordinates.
POINTL ScreenOrigin(const Window *w);
// Visible in itself and every ancestor up to a root.
bool ReallyVisible(const Window *w);
// The frame window (CS_FRAME class) that holds w, or w itself; 0 if none.
uint32_t FrameOf(uint32_t hwnd);
// The top-level window (child of the desktop) that holds w; 0 if none.
uint32_t MainWindowOf(uint32_t hwnd);
// Child of `parent` with the id, 0 when none.
uint32_t ChildWithId(uint32_t parent, uint32_t id);
// The class of a name or WC_ pseudo pointer; nullptr when unknown.
const Class *FindClass(uint32_t nameOrWc, bool *badPointer);
const Class *ClassByName(const std::string &name);
// Short name of a window for traces and dumps: "WC_FRAME" or "\"name\"".
std::string ClassLabel(const Class *c);

// Reads a guest string argument; false for a bad pointer.
bool GuestString(uint32_t p, std::string &out, size_t max = 0xFFFF);
// Reads and writes guest records.
template <class T> bool GuestRead(uint32_t p, T &out);
template <class T> bool GuestWrite(uint32_t p, const T &v);

}  // namespace os2::pm

#include "guest/guestmem.h"

namespace os2::pm {
template <class T> bool GuestRead(uint32_t p, T &out) {
  return p && guest::Load(reinterpret_cast<const void *>(uintptr_t(p)), out);
}
template <class T> bool GuestWrite(uint32_t p, const T &v) {
  return p && guest::Store(reinterpret_cast<void *>(uintptr_t(p)), v);
}
}  // namespace os2::pm
