/*
 * Keeps the window system's shared state (windows, threads, classes) behind one recursive lock,
 * and answers the basic questions about the window tree. PmLock takes a level of the lock; CallOut
 * gives all of a thread's levels back for a while, and WaitForWake does so while it sleeps. The
 * state is built on first use with two root windows, the desktop and the object root. Lookups turn
 * handles into records through Find, and the tree walks follow parent handles upwards until they
 * meet a root or a missing window.
 */
#include "pm/pm_state.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "guest/process.h"
#include "pm/classes.h"
#include "pm/sysvalues.h"

namespace os2::pm {

// ---- the lock ----
namespace {
// Lock levels this thread holds through PmLock; CallOut and WaitForWake rely on it to release
// exactly that many.
thread_local int t_depth = 0;
// Threads waiting to take the lock: they sleep in the kernel, yet they are
// on their way into the window system, so the program is not idle.
std::atomic<int> g_lockWaiters{0};

void TakeMutex() {
  // An uncontended or nested lock succeeds here, so only a thread that really has to wait is
  // counted.
  if (Mutex().try_lock()) return;
  ++g_lockWaiters;
  Mutex().lock();
  --g_lockWaiters;
}
}  // namespace

int LockWaiters() { return g_lockWaiters.load(); }

std::recursive_mutex &Mutex() {
  static std::recursive_mutex *m = new std::recursive_mutex;
  return *m;
}

PmLock::PmLock() {
  TakeMutex();
  ++t_depth;
}
PmLock::~PmLock() {
  --t_depth;
  Mutex().unlock();
}

// At depth 3 this unlocks three times and sets the depth to 0, so locks taken during the call
// count from zero. They must be released again before the destructor, which overwrites the depth
// with 3.
CallOut::CallOut() : depth_(t_depth) {
  for (int i = 0; i < depth_; ++i) Mutex().unlock();
  t_depth = 0;
}
CallOut::~CallOut() {
  for (int i = 0; i < depth_; ++i) TakeMutex();
  t_depth = depth_;
}

bool LockHeld() { return t_depth > 0; }

// The caller must hold at least one level and gets the same number back. A negative timeout waits
// without limit. Nothing tells a wake from a timeout or a spurious return, so callers must test
// their condition again.
void WaitForWake(std::condition_variable_any &cv, int timeoutMs) {
  // The condition variable releases one level of the lock; the others are
  // released here so that no other thread waits for this one.
  int extra = t_depth - 1;
  for (int i = 0; i < extra; ++i) Mutex().unlock();
  if (timeoutMs < 0)
    cv.wait(Mutex());
  else
    cv.wait_for(Mutex(), std::chrono::milliseconds(timeoutMs));
  // The wait has already retaken one level, so these nested locks cannot block.
  for (int i = 0; i < extra; ++i) Mutex().lock();
}

// ---- hooks ----
namespace {
std::vector<void (*)(uint32_t)> &CreatedHooks() {
  static auto *v = new std::vector<void (*)(uint32_t)>;
  return *v;
}
std::vector<void (*)(uint32_t)> &GoneHooks() {
  static auto *v = new std::vector<void (*)(uint32_t)>;
  return *v;
}
}  // namespace

void AddWindowCreatedHook(void (*hook)(uint32_t)) { CreatedHooks().push_back(hook); }
void AddWindowGoneHook(void (*hook)(uint32_t)) { GoneHooks().push_back(hook); }
void WindowCreated(uint32_t hwnd) {
  // A hook must not add to this list while it runs, as growing the vector invalidates the loop.
  for (auto hook : CreatedHooks()) hook(hwnd);
}
void WindowGone(uint32_t hwnd) {
  for (auto hook : GoneHooks()) hook(hwnd);
}

// ---- window words ----
uint32_t Window::Word32(uint32_t index) const {
  uint32_t v = 0;
  if (index + 4 <= words.size()) memcpy(&v, &words[index], 4);
  return v;
}
uint16_t Window::Word16(uint32_t index) const {
  uint16_t v = 0;
  if (index + 2 <= words.size()) memcpy(&v, &words[index], 2);
  return v;
}
void Window::SetWord32(uint32_t index, uint32_t v) {
  if (index + 4 <= words.size()) memcpy(&words[index], &v, 4);
}
void Window::SetWord16(uint32_t index, uint16_t v) {
  if (index + 2 <= words.size()) memcpy(&words[index], &v, 2);
}

// ---- the state ----
namespace {

// The desktop and the root of the object windows exist from the start;
// their procedure is the default one (the desktop class).
void MakeRoots(State &s) {
  // Works on the passed state because S() is still initialising its static here; calling S() from
  // within would re-enter that initialisation.
  auto make = [&s](uint32_t style, int32_t cx, int32_t cy) {
    auto w = std::make_unique<Window>();
    w->hwnd = s.nextHandle++;
    w->style = style;
    w->cx = cx;
    w->cy = cy;
    uint32_t h = w->hwnd;
    s.windows[h] = std::move(w);
    return h;
  };
  s.desktop = make(WS_VISIBLE | WS_CLIPCHILDREN, SysValue(SV_CXSCREEN), SysValue(SV_CYSCREEN));
  s.object = make(WS_CLIPCHILDREN, 0, 0);
}

}  // namespace

State &S() {
  static State *s = [] {
    State *st = new State;
    MakeRoots(*st);
    return st;
  }();
  return *s;
}

uint32_t RealHandle(uint32_t hwnd) {
  if (hwnd == HWND_DESKTOP) return S().desktop;
  if (hwnd == HWND_OBJECT) return S().object;
  return hwnd;
}

// The record belongs to the window map, so the pointer lasts only until the window is removed;
// look it up again after the lock was given up.
Window *Find(uint32_t hwnd) {
  EnsurePredefinedClasses();
  State &s = S();
  auto it = s.windows.find(RealHandle(hwnd));
  return it == s.windows.end() ? nullptr : it->second.get();
}

Window *FindOrFail(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w) SetError(PMERR_INVALID_HWND);
  return w;
}

Window *Desktop() { return Find(S().desktop); }

bool IsRoot(const Window *w) { return w && (w->hwnd == S().desktop || w->hwnd == S().object); }

uint32_t CurrentTid() { return CurrentThreadId(); }

// Creates the thread's record if there is none, whereas MyQueue only looks and leaves the map
// unchanged.
ThreadPm &Me() {
  uint32_t tid = CurrentTid();
  ThreadPm &t = S().threads[tid];
  t.tid = tid;
  return t;
}

Queue *MyQueue() {
  auto it = S().threads.find(CurrentTid());
  return it == S().threads.end() ? nullptr : it->second.queue.get();
}

Queue *QueueOfThread(uint32_t tid) {
  auto it = S().threads.find(tid);
  return it == S().threads.end() ? nullptr : it->second.queue.get();
}

Queue *QueueOfWindow(const Window *w) { return w ? QueueOfThread(w->tid) : nullptr; }

// The severity fills the high word, so the code must fit in 16 bits.
void SetError(uint32_t code) { Me().lastError = (SEVERITY_ERROR << 16) | code; }

// A window counts as its own descendant; an unknown `a` gives false.
bool IsDescendant(uint32_t a, uint32_t b) {
  a = RealHandle(a);
  b = RealHandle(b);
  for (Window *w = Find(a); w; w = w->parent ? Find(w->parent) : nullptr)
    if (w->hwnd == b) return true;
  return false;
}

// A child at (10, 20) in a main window at (100, 50) gives (110, 70); the root adds nothing.
POINTL ScreenOrigin(const Window *w) {
  POINTL p{0, 0};
  while (w && !IsRoot(w)) {
    p.x += w->x;
    p.y += w->y;
    w = Find(w->parent);
  }
  return p;
}

bool ReallyVisible(const Window *w) {
  for (; w; w = w->parent ? Find(w->parent) : nullptr) {
    // Tested before the root check, so a hidden root hides its whole tree.
    if (!w->Visible()) return false;
    if (IsRoot(w)) return true;
  }
  return false;
}

uint32_t FrameOf(uint32_t hwnd) {
  for (Window *w = Find(hwnd); w && !IsRoot(w); w = Find(w->parent))
    if (w->cls && (w->cls->style & CS_FRAME)) return w->hwnd;
  return 0;
}

// Windows under the object root, and the roots themselves, give 0.
uint32_t MainWindowOf(uint32_t hwnd) {
  for (Window *w = Find(hwnd); w && !IsRoot(w); w = Find(w->parent))
    if (w->parent == S().desktop) return w->hwnd;
  return 0;
}

uint32_t ChildWithId(uint32_t parent, uint32_t id) {
  Window *p = Find(parent);
  if (!p) return 0;
  // Looks at direct children only; with duplicate ids the first in the list wins.
  for (uint32_t c : p->children)
    if (Window *w = Find(c); w && w->id == id) return c;
  return 0;
}

const Class *ClassByName(const std::string &name) {
  EnsurePredefinedClasses();
  auto it = S().classes.find(name);
  return it == S().classes.end() ? nullptr : it->second.get();
}

const Class *FindClass(uint32_t nameOrWc, bool *badPointer) {
  if (badPointer) *badPointer = false;
  // A high word of all ones marks a number instead of a string address: 0xFFFF0003 looks up the
  // class "#3".
  if ((nameOrWc & 0xFFFF0000) == 0xFFFF0000) return ClassByName("#" + std::to_string(nameOrWc & 0xFFFF));
  std::string name;
  if (!GuestString(nameOrWc, name, 255)) {
    if (badPointer) *badPointer = true;
    return nullptr;
  }
  return ClassByName(name);
}

std::string ClassLabel(const Class *c) {
  static const char *const kNames[] = {"",         "WC_FRAME",   "WC_COMBOBOX",  "WC_BUTTON",   "WC_MENU",
                                       "WC_STATIC", "WC_ENTRYFIELD", "WC_LISTBOX", "WC_SCROLLBAR", "WC_TITLEBAR",
                                       "WC_MLE"};
  if (!c) return "-";
  // The low word indexes kNames, so the limit of 10 must follow the table's last entry.
  if (c->wc && (c->wc & 0xFFFF) <= 10) return kNames[c->wc & 0xFFFF];
  return "\"" + c->name + "\"";
}

bool GuestString(uint32_t p, std::string &out, size_t max) {
  out.clear();
  if (!p) return false;
  return guest::ReadString(reinterpret_cast<const char *>(uintptr_t(p)), max, out) == guest::StrResult::Ok;
}

}  // namespace os2::pm
