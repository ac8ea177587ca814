// DOSCALLS 32-bit semaphores: event semaphores and recursive mutex
// semaphores, unnamed or named "\SEM32\...", with time-outs.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "guest/process.h"

namespace os2 {
namespace {

constexpr uint32_t DC_SEM_SHARED = 0x0001, DCE_POSTONE = 0x0800, DCE_AUTORESET = 0x1000;
constexpr uint32_t SEM_INDEFINITE_WAIT = 0xFFFFFFFF, SEM_IMMEDIATE_RETURN = 0;
// Ceiling for the open count, the nested mutex requests and the event posts. Each is tested before
// its counter is raised.
constexpr uint32_t kMaxCount = 0xFFFF;
// A handle is this base plus the slot index: slot 2 has handle 0x10002, and the last possible
// slot, 65535, has 0x1FFFF.
constexpr uint32_t kHandleBase = 0x00010000;
constexpr uint32_t kMaxSemaphores = 65536;
// A waiter for a mutex looks this often whether the owner is still alive.
constexpr auto kOwnerCheck = std::chrono::milliseconds(200);

enum class Kind { Event, Mutex };

// One record serves both kinds. Once it is in a slot, the table lock guards its fields and is also
// the lock that cv waits with. Until Create puts it there only its maker can see it, so the create
// calls fill it without locking.
struct Semaphore {
  Kind kind;
  std::string name;  // upper case; empty for an unnamed semaphore
  // Creation counts as the first open. Open adds one, Close takes one away, and at 0 the slot is
  // emptied.
  uint32_t opens = 1;
  // Threads now inside a wait call. While it is not 0, Close refuses, and a post uses it to tell
  // whether there is anyone to release.
  uint32_t waiters = 0;
  std::condition_variable cv;
  // mutex
  pid_t ownerHost = 0;  // host thread id of the owner, 0 = not owned
  uint32_t ownerTid = 0;
  // Depth of nested requests by the owner; the mutex is free again only after as many releases.
  uint32_t requests = 0;
  // event
  uint32_t attr = 0;
  bool posted = false;
  uint32_t postCount = 0;
  uint64_t generation = 0;  // advanced by a post that releases the waiters at once
  uint32_t tokens = 0;      // posts of a post-one semaphore waiting for a waiter
};

// A null slot is free for reuse. The vector never shrinks, since a handle encodes its slot index.
struct SemTable {
  std::mutex lock;
  std::vector<std::shared_ptr<Semaphore>> slots;
};

// The table is never deleted, so threads still running during static destruction can go on using
// it.
SemTable &Table() {
  static SemTable *t = new SemTable;
  return *t;
}

// The calling host thread's id, asked of the kernel once per thread.
pid_t HostTid() {
  thread_local pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
  return tid;
}

// Signal 0 delivers nothing and only tests that the thread exists. Any failure other than ESRCH
// still counts as alive.
bool HostThreadAlive(pid_t tid) {
  static const pid_t pid = getpid();
  return syscall(SYS_tgkill, pid, tid, 0) == 0 || errno != ESRCH;
}

// The semaphore of the given kind behind a handle.  Caller holds the lock.
Semaphore *Find(SemTable &t, uint32_t handle, Kind kind) {
  // For a handle below the base this subtraction wraps around, so the next line also compares the
  // handle itself.
  uint32_t i = handle - kHandleBase;
  if (handle < kHandleBase || i >= t.slots.size() || !t.slots[i] || t.slots[i]->kind != kind) return nullptr;
  return t.slots[i].get();
}

uint32_t SemName(const char *p, std::string &name) { return guest::ReadObjectName(p, "\\SEM32\\", name); }

uint32_t Create(Kind kind, const char *pszName, uint32_t *ph, std::shared_ptr<Semaphore> sem) {
  // Clears the caller's handle first: a bad pointer fails before a slot is used, and later errors
  // leave 0 behind.
  if (!guest::Store(ph, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  if (pszName)
    if (uint32_t rc = SemName(pszName, sem->name)) return rc;
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  size_t free = t.slots.size();
  // The scan goes on after the first free slot is found, because a semaphore of the same name may
  // sit further along. Names clash only within one kind, so an event and a mutex may share one.
  for (size_t i = 0; i < t.slots.size(); ++i) {
    if (!t.slots[i]) {
      if (free == t.slots.size()) free = i;
    } else if (!sem->name.empty() && t.slots[i]->kind == kind && t.slots[i]->name == sem->name) {
      return ERROR_DUPLICATE_NAME;
    }
  }
  // With no hole, free equals the slot count, so this limits the growth of the table as well.
  if (free >= kMaxSemaphores) return ERROR_TOO_MANY_HANDLES;
  if (free == t.slots.size()) t.slots.emplace_back();
  t.slots[free] = std::move(sem);
  guest::Store(ph, static_cast<uint32_t>(kHandleBase + free));
  return NO_ERROR;
}

// Opens by name, or (name nil) by the handle *ph already holds.
uint32_t Open(Kind kind, const char *pszName, uint32_t *ph) {
  uint32_t handle;
  if (!guest::Load(ph, handle)) return ERROR_INVALID_ADDRESS;
  std::string name;
  if (pszName)
    if (uint32_t rc = SemName(pszName, name)) return rc;
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = nullptr;
  if (pszName) {
    // The opener gets the same handle value as the creator, not one of its own; only the open
    // count tells them apart.
    for (size_t i = 0; i < t.slots.size() && !s; ++i)
      if (t.slots[i] && t.slots[i]->kind == kind && t.slots[i]->name == name)
        s = t.slots[i].get(), handle = static_cast<uint32_t>(kHandleBase + i);
    if (!s) return ERROR_SEM_NOT_FOUND;
  } else if (!(s = Find(t, handle, kind))) {
    return ERROR_INVALID_HANDLE;
  }
  if (s->opens >= kMaxCount) return ERROR_TOO_MANY_OPENS;
  // The handle is stored before the count goes up, so a failed store does not leave an open that
  // nobody will close.
  if (!guest::Store(ph, handle)) return ERROR_INVALID_ADDRESS;
  ++s->opens;
  return NO_ERROR;
}

uint32_t Close(Kind kind, uint32_t handle) {
  SemTable &t = Table();
  // Declared before the guard and so destroyed after it: the semaphore is freed once the table
  // lock has been released.
  std::shared_ptr<Semaphore> gone;
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, handle, kind);
  if (!s) return ERROR_INVALID_HANDLE;
  // A mutex whose owner thread has died can still be closed; one with a live owner cannot, even by
  // that owner.
  if (s->waiters || (kind == Kind::Mutex && s->ownerHost && HostThreadAlive(s->ownerHost)))
    return ERROR_SEM_BUSY;
  if (--s->opens == 0) gone = std::move(t.slots[handle - kHandleBase]);
  return NO_ERROR;
}

using Clock = std::chrono::steady_clock;

// An indefinite wait becomes the largest time point, which WaitSlice never passes on to the
// condition variable because it cuts each wait to a slice.
Clock::time_point DeadlineOf(uint32_t timeout) {
  return timeout == SEM_INDEFINITE_WAIT ? Clock::time_point::max()
                                        : Clock::now() + std::chrono::milliseconds(timeout);
}

// Waits for the condition variable until the deadline, in slices of at most
// `slice`; false when the deadline has passed.
bool WaitSlice(std::unique_lock<std::mutex> &g, Semaphore &s, Clock::time_point deadline,
               Clock::duration slice) {
  // The return value says only that some waiting was done, not that anything was signalled, so
  // callers must test their condition again. With 500 ms and slices of 200, the waits last about
  // 200, 200 and 100 ms, and the next call returns false.
  auto now = Clock::now();
  if (now >= deadline) return false;
  auto until = deadline - now > slice ? now + slice : deadline;
  s.cv.wait_until(g, until);
  return true;
}

// Overwrites all the owner fields, so it also serves to take over from a dead owner. On a
// published semaphore the caller must hold the table lock.
void TakeMutex(Semaphore &s, pid_t self) {
  s.ownerHost = self;
  s.ownerTid = CurrentThreadId();
  s.requests = 1;
}

}  // namespace

// --- Mutex semaphores -------------------------------------------------------

OS2API uint32_t DosCreateMutexSem(const char *pszName, uint32_t *phmtx, uint32_t flAttr, uint32_t fState) {
  if (flAttr & ~DC_SEM_SHARED) return ERROR_INVALID_PARAMETER;
  if (fState > 1) return ERROR_INVALID_PARAMETER;
  auto sem = std::make_shared<Semaphore>();
  sem->kind = Kind::Mutex;
  sem->attr = flAttr;
  // A mutex created as owned belongs to the calling thread, with one request to release.
  if (fState) TakeMutex(*sem, HostTid());
  return Create(Kind::Mutex, pszName, phmtx, std::move(sem));
}

OS2API uint32_t DosOpenMutexSem(const char *pszName, uint32_t *phmtx) { return Open(Kind::Mutex, pszName, phmtx); }

OS2API uint32_t DosCloseMutexSem(uint32_t hmtx) { return Close(Kind::Mutex, hmtx); }

OS2API uint32_t DosRequestMutexSem(uint32_t hmtx, uint32_t ulTimeout) {
  SemTable &t = Table();
  std::unique_lock<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hmtx, Kind::Mutex);
  if (!s) return ERROR_INVALID_HANDLE;
  pid_t self = HostTid();
  // The owner asking again never waits; it only goes one level deeper.
  if (s->ownerHost == self) {
    if (s->requests >= kMaxCount) return ERROR_TOO_MANY_SEM_REQUESTS;
    ++s->requests;
    return NO_ERROR;
  }
  auto deadline = DeadlineOf(ulTimeout);
  // The wait releases the table lock, and meanwhile the slot vector may grow and move. s points at
  // the semaphore itself, not at its slot, and this reference keeps it alive.
  std::shared_ptr<Semaphore> keep = t.slots[hmtx - kHandleBase];
  ++s->waiters;
  uint32_t rc = NO_ERROR;
  for (;;) {
    if (s->ownerHost == 0) {
      TakeMutex(*s, self);
      break;
    }
    // A dead owner sends no notification, so this test depends on the wait waking every
    // kOwnerCheck. The caller does own the mutex in spite of the error code, with the request
    // count started again at 1.
    if (!HostThreadAlive(s->ownerHost)) {
      TakeMutex(*s, self);
      rc = ERROR_SEM_OWNER_DIED;
      break;
    }
    // Reached only when the mutex is held by another live thread. A zero time-out gives up at
    // once, without releasing the lock.
    if (ulTimeout == SEM_IMMEDIATE_RETURN || !WaitSlice(g, *s, deadline, kOwnerCheck)) {
      rc = ERROR_TIMEOUT;
      break;
    }
  }
  --s->waiters;
  return rc;
}

OS2API uint32_t DosReleaseMutexSem(uint32_t hmtx) {
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hmtx, Kind::Mutex);
  if (!s) return ERROR_INVALID_HANDLE;
  // Also rejects a release of a mutex nobody owns, since its ownerHost of 0 is no thread's id.
  if (s->ownerHost != HostTid()) return ERROR_NOT_OWNER;
  if (--s->requests == 0) {
    s->ownerHost = 0;
    s->ownerTid = 0;
    // Every waiter on this mutex wakes, the first to get the table lock takes it, and the others
    // find it owned and wait again.
    s->cv.notify_all();
  }
  return NO_ERROR;
}

OS2API uint32_t DosQueryMutexSem(uint32_t hmtx, uint32_t *ppid, uint32_t *ptid, uint32_t *pulCount) {
  // Zeroes the three results before the lookup, which also tests the pointers. An unowned mutex
  // then returns these zeros.
  if (!guest::Store(ppid, uint32_t(0)) || !guest::Store(ptid, uint32_t(0)) || !guest::Store(pulCount, uint32_t(0)))
    return ERROR_INVALID_ADDRESS;
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hmtx, Kind::Mutex);
  if (!s) return ERROR_INVALID_HANDLE;
  if (!s->ownerHost) return NO_ERROR;
  guest::Store(ppid, static_cast<uint32_t>(getpid()));
  guest::Store(ptid, s->ownerTid);
  guest::Store(pulCount, s->requests);
  // The dead owner's ids and count are still reported along with the error.
  return HostThreadAlive(s->ownerHost) ? NO_ERROR : ERROR_SEM_OWNER_DIED;
}

// --- Event semaphores -------------------------------------------------------

OS2API uint32_t DosCreateEventSem(const char *pszName, uint32_t *phev, uint32_t flAttr, uint32_t fState) {
  if (flAttr & ~(DC_SEM_SHARED | DCE_POSTONE | DCE_AUTORESET)) return ERROR_INVALID_PARAMETER;
  if (fState > 1) return ERROR_INVALID_PARAMETER;
  auto sem = std::make_shared<Semaphore>();
  sem->kind = Kind::Event;
  sem->attr = flAttr;
  sem->posted = fState != 0;
  return Create(Kind::Event, pszName, phev, std::move(sem));
}

OS2API uint32_t DosOpenEventSem(const char *pszName, uint32_t *phev) { return Open(Kind::Event, pszName, phev); }

OS2API uint32_t DosCloseEventSem(uint32_t hev) { return Close(Kind::Event, hev); }

// The post has three outcomes: it releases one waiter, releases all present waiters, or leaves the
// semaphore posted for waiters to come. The first two clear the post count, as the event does not
// stay posted.
OS2API uint32_t DosPostEventSem(uint32_t hev) {
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hev, Kind::Event);
  if (!s) return ERROR_INVALID_HANDLE;
  if (s->postCount >= kMaxCount) return ERROR_TOO_MANY_POSTS;
  bool was = s->posted;
  ++s->postCount;
  // tokens counts releases already granted but not yet picked up. With two waiters, two quick
  // posts raise it to 2; a third finds 2 > 2 false and leaves the event posted. This test comes
  // first, so post-one wins when both attributes are set.
  if ((s->attr & DCE_POSTONE) && s->waiters > s->tokens) {
    ++s->tokens;  // one waiter goes; the semaphore stays reset
    s->postCount = 0;
    s->cv.notify_all();
  } else if ((s->attr & DCE_AUTORESET) && s->waiters) {
    ++s->generation;  // every waiter goes; the semaphore stays reset
    s->postCount = 0;
    s->cv.notify_all();
  } else {
    s->posted = true;
    s->cv.notify_all();
  }
  // The error is only a notice: the post has been counted.
  return was ? ERROR_ALREADY_POSTED : NO_ERROR;
}

OS2API uint32_t DosResetEventSem(uint32_t hev, uint32_t *pulPostCt) {
  if (!guest::Store(pulPostCt, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hev, Kind::Event);
  if (!s) return ERROR_INVALID_HANDLE;
  // The count is handed out before it is cleared, and also when the event turns out to be reset
  // already.
  guest::Store(pulPostCt, s->postCount);
  if (!s->posted) return ERROR_ALREADY_RESET;
  s->posted = false;
  s->postCount = 0;
  return NO_ERROR;
}

OS2API uint32_t DosWaitEventSem(uint32_t hev, uint32_t ulTimeout) {
  SemTable &t = Table();
  std::unique_lock<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hev, Kind::Event);
  if (!s) return ERROR_INVALID_HANDLE;
  bool autoReset = (s->attr & (DCE_POSTONE | DCE_AUTORESET)) != 0;
  std::shared_ptr<Semaphore> keep = t.slots[hev - kHandleBase];
  auto deadline = DeadlineOf(ulTimeout);
  // Remembered on entry, so that a later change shows that a post released everyone who was
  // waiting at that time. A thread arriving after that post sees the new number and waits.
  uint64_t generation = s->generation;
  ++s->waiters;
  uint32_t rc = NO_ERROR;
  for (;;) {
    if (s->posted) {
      // The first waiter to see the posted state uses it up, so others find the event reset.
      // Without either attribute it stays posted until DosResetEventSem.
      if (autoReset) s->posted = false, s->postCount = 0;
      break;
    }
    if (s->generation != generation) break;
    if (s->tokens) {
      --s->tokens;
      break;
    }
    // The release tests above run again after every wake-up, so a post that arrives by the end of
    // the last slice still beats the time-out. The one-hour slice merely bounds a single wait.
    if (ulTimeout == SEM_IMMEDIATE_RETURN || !WaitSlice(g, *s, deadline, std::chrono::hours(1))) {
      rc = ERROR_TIMEOUT;
      break;
    }
  }
  --s->waiters;
  return rc;
}

OS2API uint32_t DosQueryEventSem(uint32_t hev, uint32_t *pulPostCt) {
  if (!guest::Store(pulPostCt, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  SemTable &t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  Semaphore *s = Find(t, hev, Kind::Event);
  if (!s) return ERROR_INVALID_HANDLE;
  guest::Store(pulPostCt, s->postCount);
  return NO_ERROR;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(324, DosCreateEventSem),
    OS2_ENTRY(325, DosOpenEventSem),
    OS2_ENTRY(326, DosCloseEventSem),
    OS2_ENTRY(327, DosResetEventSem),
    OS2_ENTRY(328, DosPostEventSem),
    OS2_ENTRY(329, DosWaitEventSem),
    OS2_ENTRY(330, DosQueryEventSem),
    OS2_ENTRY(331, DosCreateMutexSem),
    OS2_ENTRY(332, DosOpenMutexSem),
    OS2_ENTRY(333, DosCloseMutexSem),
    OS2_ENTRY(334, DosRequestMutexSem),
    OS2_ENTRY(335, DosReleaseMutexSem),
    OS2_ENTRY(336, DosQueryMutexSem),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
