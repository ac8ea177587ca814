// Guest threads: creation (running or suspended), the end of a thread,
// waiting, killing, suspending and resuming, sleeping and priorities.
#include "kernel/threads.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/debug_events.h"
#include "guest/guestmem.h"
#include "guest/host_gate.h"
#include "guest/ldt.h"
#include "guest/process.h"
#include "guest/process_info.h"

namespace os2 {
namespace {

constexpr uint32_t CREATE_SUSPENDED = 1;
constexpr uint32_t kHostStackReserve = 64 * 1024;  // room for services below the guest's own stack
constexpr size_t kAltStackSize = 64 * 1024;
// The overflow reserve takes one allocation granule: a page kept
// inaccessible below it and two above it (the rest of the granule).
constexpr uint32_t kReserveClaim = 60 * 1024, kReserveSize = 52 * 1024;
constexpr size_t kHostThreadStack = 256 * 1024;
constexpr int kKillSignal = SIGUSR1;
constexpr int kSuspendSignal = SIGUSR2;
constexpr int kAnswerKilled = 1, kAnswerBusy = 2;

GuestThread *g_threads[kMaxThreads];
std::condition_variable g_threadEnded;
std::mutex g_controlLock;  // one kill or suspend request at a time

uint32_t Addr(const void *p) { return ArenaAddressOf(p); }

// A TIB page at the start of a 64 KB tile of its own, whose tile selector
// becomes the thread's FS.
bool CreateTib(GuestThread *t, uint32_t stackBase, uint32_t stackTop) {
  uint32_t range = AllocateArenaRange(kPageSize, false);
  if (!range || !CommitPages(range, kPageSize, kProtRead | kProtWrite) ||
      !TileSelector(range, false, &t->selector)) {
    if (range) FreeArenaRange(range);
    return false;
  }
  t->tibRange = range;
  t->tib = static_cast<ThreadInfoBlock *>(ArenaPointer(range));
  t->tib2 = reinterpret_cast<ThreadInfoBlock2 *>(static_cast<char *>(ArenaPointer(range)) + 64);
  t->tib->exceptionChain = kChainEnd;
  t->tib->stack = stackBase;
  t->tib->stackLimit = stackTop;
  t->tib->tib2 = Addr(t->tib2);
  t->tib->version = 20;
  t->tib->ordinal = t->tid;
  t->tib2->tid = t->tid;
  t->tib2->priority = 0x0200;  // regular class, level 0
  t->tib2->version = 20;
  return true;
}

bool CreateStackReserve(GuestThread *t) {
  uint32_t range = AllocateArenaRange(kReserveClaim, false);
  if (!range) return false;
  if (!CommitPages(range + kPageSize, kReserveSize, kProtRead | kProtWrite)) {
    FreeArenaRange(range);
    return false;
  }
  t->reserveBase = range + kPageSize;
  t->reserveTop = t->reserveBase + kReserveSize;
  return true;
}

// The thread information block and the overflow reserve.
bool CreateThreadBlocks(GuestThread *t, uint32_t stackBase, uint32_t stackTop) {
  if (!CreateTib(t, stackBase, stackTop)) return false;
  if (CreateStackReserve(t)) return true;
  FreeArenaRange(t->tibRange);
  t->tibRange = 0;
  t->tib = nullptr;
  t->tib2 = nullptr;
  return false;
}

void InitRecord(GuestThread *t, uint32_t tid, uint32_t stackBase, uint32_t stackTop) {
  ThreadRecord *r = &Tables().threads[tid - 1];
  *r = ThreadRecord{};
  r->tid = tid;
  r->tib = Addr(t->tib);
  r->selector = t->selector;
  r->stackBase = stackBase;
  r->stackLimit = stackTop;
  t->record = r;
}

// Frees the slot of a finished thread; ProcessLock held.
void Reap(uint32_t tid) {
  GuestThread *t = g_threads[tid - 1];
  Tables().threads[tid - 1] = ThreadRecord{};
  g_threads[tid - 1] = nullptr;
  if (t) {
    sem_destroy(&t->startGate);
    sem_destroy(&t->suspendGate);
    sem_destroy(&t->answer);
    sem_destroy(&t->suspendAnswer);
    delete t;
  }
}

// Lowest free thread id (reaping the lowest finished thread when every slot
// is taken); 0 when all are running.  ProcessLock held.
uint32_t FreeThreadId() {
  for (uint32_t i = 0; i < kMaxThreads; ++i)
    if (Tables().threads[i].state == kThreadFree) return i + 1;
  for (uint32_t i = 0; i < kMaxThreads; ++i)
    if (Tables().threads[i].state == kThreadFinished) {
      Reap(i + 1);
      return i + 1;
    }
  return 0;
}

void ReleaseThreadMemory(GuestThread *t) {
  if (t->altStack) {
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    free(t->altStack);
    t->altStack = nullptr;
  }
  if (t->stackRange) FreeArenaRange(t->stackRange);
  if (t->tibRange) FreeArenaRange(t->tibRange);
  if (t->reserveBase) FreeArenaRange(t->reserveBase - kPageSize);
  t->stackRange = t->tibRange = 0;
  t->reserveBase = t->reserveTop = 0;
  t->tib = nullptr;
  t->tib2 = nullptr;
}

void FinishThread(GuestThread *t, uint32_t code) {
  if (DebuggerAttached()) RaiseDebugEvent(kEventThreadEnd, t->tid, 0, code);
  RunThreadExitHooks(t->tid);
  ReleaseThreadMemory(t);
  std::lock_guard<std::mutex> guard(ProcessLock());
  t->record->exitCode = code;
  t->record->tib = 0;
  t->record->state = kThreadFinished;
  g_threadEnded.notify_all();
}

void *HostThreadMain(void *arg) {
  GuestThread *t = static_cast<GuestThread *>(arg);
  SetCurrentThread(t);
  t->record->hostTid = static_cast<int32_t>(syscall(SYS_gettid));
  InstallAltStack(t);
  while (sem_wait(&t->startGate) != 0 && errno == EINTR) {
  }
  uint32_t code = 0;
  if (!t->killRequested) {
    {
      std::lock_guard<std::mutex> guard(ProcessLock());
      t->record->state = kThreadRunning;
      t->started = true;
    }
    LoadFs(t->selector);
    if (DebuggerAttached()) RaiseDebugEvent(kEventThreadStart, t->tid, 0);
    code = CallGuest(t->entry, t->stackTop, &t->argument, 1);
  }
  FinishThread(t, code);
  return nullptr;
}

// Points an interrupted guest thread at LeaveGuest(0), on its own stack top.
void RedirectToExit(GuestThread *t, ucontext_t *uc) {
  uint32_t sp = (t->stackTop - 16) & ~15u;
  uint32_t *frame = static_cast<uint32_t *>(ArenaPointer(sp));
  frame[0] = 0;
  frame[1] = 0;
  uc->uc_mcontext.gregs[REG_ESP] = sp;
  uc->uc_mcontext.gregs[REG_EIP] = Addr(reinterpret_cast<void *>(&os2_leave_guest_entry));
  uc->uc_mcontext.gregs[REG_CS] = FlatCodeSelector();
  uc->uc_mcontext.gregs[REG_SS] = uc->uc_mcontext.gregs[REG_DS] = uc->uc_mcontext.gregs[REG_ES] = FlatDataSelector();
  uc->uc_mcontext.gregs[REG_GS] = HostGs();
  uc->uc_mcontext.gregs[REG_EFL] &= ~0x40400;  // DF and AC: host code runs there
}

bool InGuestCode(ucontext_t *uc) {
  return IsGuestAddress(static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_EIP])) && os2_host_esp != 0;
}

void Answer(GuestThread *t, int code) {
  t->answerCode = code;
  sem_post(&t->answer);
}

void OnKillSignal(int, siginfo_t *, void *context) {
  GuestThread *t = CurrentThread();
  if (!t) return;
  ucontext_t *uc = static_cast<ucontext_t *>(context);
  if (InGuestCode(uc) && t->stackRange) {
    RedirectToExit(t, uc);
    Answer(t, kAnswerKilled);
  } else {
    Answer(t, kAnswerBusy);  // the request stays pending for the service it is in
  }
}

// Answers every suspension request made so far (async-signal-safe).
void AnswerSuspensions(GuestThread *t) {
  uint32_t made = t->suspendRequests.load();
  if (t->suspendAnswered.load() == made) return;
  t->suspendAnswered.store(made);
  sem_post(&t->suspendAnswer);
}

// Stays stopped while the suspension count is above 0, answering the
// requests that come meanwhile (DosResumeThread posts suspendGate as the
// count reaches 0; posts nobody waited for are taken on the way).
void StaySuspended(GuestThread *t) {
  AnswerSuspensions(t);
  while (!t->killRequested && __atomic_load_n(&t->record->suspendCount, __ATOMIC_SEQ_CST) > 0) {
    while (sem_wait(&t->suspendGate) != 0 && errno == EINTR) {
    }
    AnswerSuspensions(t);
  }
}

// A suspension that found the thread inside a service: it stops now, as
// the service returns to the guest, with further suspension signals held
// back meanwhile (they would take the posts this wait needs).
void RunDeferredSuspension() {
  GuestThread *t = CurrentThread();
  if (!t) return;
  sigset_t hold, before;
  sigemptyset(&hold);
  sigaddset(&hold, kSuspendSignal);
  pthread_sigmask(SIG_BLOCK, &hold, &before);
  StaySuspended(t);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void OnSuspendSignal(int, siginfo_t *, void *context) {
  GuestThread *t = CurrentThread();
  if (!t) return;
  // Inside a service the thread may hold host locks that the suspending
  // thread needs next (its DosResumeThread among them): it stops when the
  // service returns, as an OS/2 thread stops on its way back from the
  // kernel.
  if (!InGuestCode(static_cast<ucontext_t *>(context)) && InService()) {
    DeferUntilServiceReturns();
    AnswerSuspensions(t);
    return;
  }
  StaySuspended(t);
  if (t->killRequested) OnKillSignal(kKillSignal, nullptr, context);
}

GuestThread *NewGuestThread(uint32_t tid) {
  GuestThread *t = new GuestThread;
  t->tid = tid;
  sem_init(&t->startGate, 0, 0);
  sem_init(&t->suspendGate, 0, 0);
  sem_init(&t->answer, 0, 0);
  sem_init(&t->suspendAnswer, 0, 0);
  return t;
}

// Sends a kill request and waits for the thread's answer.
int Request(GuestThread *t, int signal) {
  while (sem_trywait(&t->answer) == 0) {
  }  // answers nobody waited for
  if (syscall(SYS_tgkill, getpid(), t->record->hostTid, signal) != 0) return kAnswerBusy;
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += 2;
  while (sem_timedwait(&t->answer, &deadline) != 0)
    if (errno != EINTR) return kAnswerBusy;
  return t->answerCode;
}

// Sends a suspension request and waits until the thread has answered it
// (or two seconds have passed).
void RequestSuspension(GuestThread *t) {
  uint32_t mine = t->suspendRequests.fetch_add(1) + 1;
  if (syscall(SYS_tgkill, getpid(), t->record->hostTid, kSuspendSignal) != 0) return;
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += 2;
  while (static_cast<int32_t>(t->suspendAnswered.load() - mine) < 0)
    if (sem_timedwait(&t->suspendAnswer, &deadline) != 0 && errno != EINTR) return;
}

}  // namespace

void InstallAltStack(GuestThread *thread) {
  thread->altStack = malloc(kAltStackSize);
  stack_t ss{};
  ss.ss_sp = thread->altStack;
  ss.ss_size = kAltStackSize;
  sigaltstack(&ss, nullptr);
}

void InstallThreadSignals() {
  InstallGatedHandler(kKillSignal, OnKillSignal, SA_ONSTACK | SA_RESTART);
  SetDeferredWork(RunDeferredSuspension);
  InstallGatedHandler(kSuspendSignal, OnSuspendSignal, SA_ONSTACK | SA_RESTART);
}

bool StartMainThread(uint32_t stackBase, uint32_t stackTop, std::string *error) {
  GuestThread *t = NewGuestThread(1);
  if (!CreateThreadBlocks(t, stackBase, stackTop)) {
    *error = "cannot create the thread information block of thread 1";
    return false;
  }
  t->stackTop = stackTop;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    g_threads[0] = t;
    InitRecord(t, 1, stackBase, stackTop);
    t->record->hostTid = static_cast<int32_t>(syscall(SYS_gettid));
    t->record->state = kThreadRunning;
    t->started = true;
  }
  SetCurrentThread(t);
  InstallAltStack(t);
  LoadFs(t->selector);
  return true;
}

void ExitGuestThread(uint32_t code) {
  if (os2_host_esp == 0) EndProcess(code);
  LeaveGuest(code);
}

namespace {

OS2API uint32_t DosCreateThread(uint32_t *ptid, uint32_t entry, uint32_t argument, uint32_t flags,
                                uint32_t stackSize) {
  if (!ptid || !entry || stackSize == 0 || (flags & ~3u)) return ERROR_INVALID_PARAMETER;
  if (!guest::Store(ptid, uint32_t(0))) return ERROR_INVALID_ADDRESS;
  uint32_t size = (stackSize + kPageSize - 1) / kPageSize * kPageSize + kHostStackReserve;
  uint32_t stack = AllocateArenaRange(size, true);
  if (!stack) return ERROR_NOT_ENOUGH_MEMORY;
  if (!CommitPages(stack, size, kProtRead | kProtWrite)) {
    FreeArenaRange(stack);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  std::unique_lock<std::mutex> lock(ProcessLock());
  uint32_t tid = FreeThreadId();
  if (!tid) {
    FreeArenaRange(stack);
    return ERROR_MAX_THRDS_REACHED;
  }
  GuestThread *t = NewGuestThread(tid);
  t->stackRange = stack;
  t->stackTop = stack + size;
  t->entry = entry;
  t->argument = argument;
  if (!CreateThreadBlocks(t, stack, stack + size)) {
    FreeArenaRange(stack);
    delete t;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  g_threads[tid - 1] = t;
  InitRecord(t, tid, stack, stack + size);
  bool suspended = flags & CREATE_SUSPENDED;
  t->record->state = suspended ? kThreadSuspended : kThreadCreated;
  t->record->suspendCount = suspended ? 1 : 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kHostThreadStack);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t host;
  int rc = pthread_create(&host, &attr, HostThreadMain, t);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    ReleaseThreadMemory(t);
    Reap(tid);
    return ERROR_MAX_THRDS_REACHED;
  }
  t->hostThread = host;
  guest::Store(ptid, tid);
  if (!suspended) sem_post(&t->startGate);
  return NO_ERROR;
}

constexpr uint32_t DCWW_WAIT = 0;
constexpr uint32_t DCWW_NOWAIT = 1;

// A finished thread other than self, for a wait on any thread; 0 when none.
uint32_t FinishedThread(uint32_t self, bool *othersExist) {
  *othersExist = false;
  for (uint32_t i = 0; i < kMaxThreads; ++i) {
    ThreadRecord &r = Tables().threads[i];
    if (r.state == kThreadFree || r.tid == self) continue;
    *othersExist = true;
    if (r.state == kThreadFinished) return r.tid;
  }
  return 0;
}

OS2API uint32_t DosWaitThread(uint32_t *ptid, uint32_t option) {
  if (!ptid || option > DCWW_NOWAIT) return ERROR_INVALID_PARAMETER;
  uint32_t self = CurrentThreadId();
  std::unique_lock<std::mutex> lock(ProcessLock());
  while (true) {
    uint32_t tid;
    if (!guest::Load(ptid, tid)) return ERROR_INVALID_ADDRESS;
    if (tid == 0) {
      bool others;
      uint32_t done = FinishedThread(self, &others);
      if (done) {
        if (!guest::Store(ptid, done)) return ERROR_INVALID_ADDRESS;
        Reap(done);
        return NO_ERROR;
      }
      if (!others) return ERROR_INVALID_THREADID;
    } else {
      ThreadRecord *r = FindThread(tid);
      if (!r || tid == self) return ERROR_INVALID_THREADID;
      if (r->state == kThreadFinished) {
        Reap(tid);
        return NO_ERROR;
      }
    }
    if (option == DCWW_NOWAIT) return ERROR_THREAD_NOT_TERMINATED;
    g_threadEnded.wait(lock);
  }
}

GuestThread *LiveThread(uint32_t tid) {
  ThreadRecord *r = FindThread(tid);
  if (!r || r->state == kThreadFinished) return nullptr;
  return g_threads[tid - 1];
}

// A finished thread that a kill request ended (or that ended while one was
// pending).  ProcessLock held.
bool KilledAlready(uint32_t tid) {
  ThreadRecord *r = FindThread(tid);
  GuestThread *t = r && r->state == kThreadFinished ? g_threads[tid - 1] : nullptr;
  return t && t->killRequested;
}

OS2API uint32_t DosKillThread(uint32_t tid) {
  std::lock_guard<std::mutex> control(g_controlLock);
  GuestThread *t;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    if (tid == 1 || tid == CurrentThreadId()) return ERROR_INVALID_THREADID;
    t = LiveThread(tid);
    // A kill answered ERROR_BUSY stays pending and may end the thread before
    // the caller tries again: that try has succeeded.
    if (!t) return KilledAlready(tid) ? NO_ERROR : ERROR_INVALID_THREADID;
    t->killRequested = true;
    if (!t->started) {
      sem_post(&t->startGate);
      return NO_ERROR;
    }
    if (t->record->suspendCount) {
      sem_post(&t->suspendGate);  // the suspended thread answers when it wakes
      return ERROR_BUSY;
    }
  }
  return Request(t, kKillSignal) == kAnswerKilled ? NO_ERROR : ERROR_BUSY;
}

OS2API uint32_t DosSuspendThread(uint32_t tid) {
  std::lock_guard<std::mutex> control(g_controlLock);
  GuestThread *t;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    t = LiveThread(tid);
    if (!t || tid == CurrentThreadId()) return ERROR_INVALID_THREADID;
    if (__atomic_fetch_add(&t->record->suspendCount, 1, __ATOMIC_SEQ_CST) > 0 || !t->started) return NO_ERROR;
    t->record->state = kThreadSuspended;
  }
  RequestSuspension(t);
  return NO_ERROR;
}

OS2API uint32_t DosResumeThread(uint32_t tid) {
  std::lock_guard<std::mutex> guard(ProcessLock());
  GuestThread *t = LiveThread(tid);
  if (!t) return ERROR_INVALID_THREADID;
  if (t->record->suspendCount == 0) return ERROR_NOT_FROZEN;
  if (__atomic_sub_fetch(&t->record->suspendCount, 1, __ATOMIC_SEQ_CST) > 0) return NO_ERROR;
  if (!t->started) {
    t->record->state = kThreadCreated;
    sem_post(&t->startGate);
  } else {
    t->record->state = kThreadRunning;
    sem_post(&t->suspendGate);
  }
  return NO_ERROR;
}

OS2API uint32_t DosSleep(uint32_t milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return NO_ERROR;
  }
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return NO_ERROR;
}

constexpr uint32_t PRTYS_PROCESS = 0, PRTYS_PROCESSTREE = 1, PRTYS_THREAD = 2;

void ApplyPriority(GuestThread *t, uint32_t priorityClass, int32_t delta) {
  if (!t || !t->tib2) return;
  uint32_t old = t->tib2->priority;
  uint32_t cls = priorityClass ? priorityClass : (old >> 8) & 0xFF;
  int32_t level = priorityClass && priorityClass != ((old >> 8) & 0xFF) ? 0 : static_cast<int32_t>(old & 0xFF);
  level += delta;
  level = level < 0 ? 0 : level > 31 ? 31 : level;
  t->tib2->priority = cls << 8 | static_cast<uint32_t>(level);
}

OS2API uint32_t DosSetPriority(uint32_t scope, uint32_t priorityClass, int32_t delta, uint32_t id) {
  if (scope > PRTYS_THREAD) return ERROR_INVALID_SCOPE;
  if (priorityClass > 4) return ERROR_INVALID_PCLASS;
  if (delta < -31 || delta > 31) return ERROR_INVALID_PDELTA;
  std::lock_guard<std::mutex> guard(ProcessLock());
  if (scope == PRTYS_THREAD) {
    GuestThread *t = id == 0 ? CurrentThread() : LiveThread(id);
    if (!t) return ERROR_INVALID_THREADID;
    ApplyPriority(t, priorityClass, delta);
    return NO_ERROR;
  }
  if (id != 0 && id != static_cast<uint32_t>(getpid())) return ERROR_INVALID_PROCID;
  for (uint32_t i = 0; i < kMaxThreads; ++i)
    if (g_threads[i] && Tables().threads[i].state != kThreadFinished) ApplyPriority(g_threads[i], priorityClass, delta);
  return NO_ERROR;
}

// Critical sections only count: the stand-in does not stop other threads.
std::atomic<int> g_critSecDepth{0};

OS2API uint32_t DosEnterCritSec() {
  ++g_critSecDepth;
  return NO_ERROR;
}

OS2API uint32_t DosExitCritSec() {
  if (g_critSecDepth.load() == 0) return ERROR_INVALID_PARAMETER;
  --g_critSecDepth;
  return NO_ERROR;
}

const ApiEntry kEntries[] = {
    OS2_ENTRY(111, DosKillThread),
    OS2_ENTRY(229, DosSleep),
    OS2_ENTRY(232, DosEnterCritSec),
    OS2_ENTRY(233, DosExitCritSec),
    OS2_ENTRY(236, DosSetPriority),
    OS2_ENTRY(237, DosResumeThread),
    OS2_ENTRY(238, DosSuspendThread),
    OS2_ENTRY(311, DosCreateThread),
    OS2_ENTRY(349, DosWaitThread),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
