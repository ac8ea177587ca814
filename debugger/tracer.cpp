// The tracer thread (see tracer.h).  Requests arrive from any thread; the
// waiter thread collects the stops of the debuggee (waitpid from another
// thread of the tracer's process is allowed) and hands them over, so the
// tracer thread alone issues ptrace requests and keeps the thread states.
#include "tracer.h"

#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "debuggee_tables.h"
#include "elf_symbols.h"
#include "guest/process_tables.h"

namespace tvdbg {

namespace {

constexpr uint32_t kXcptBreakpoint = 0xC000009F;
constexpr uint32_t kXcptSingleStep = 0xC00000A0;
constexpr int kTrapTrace = 2, kTrapHardware = 4, kTrapBreak = 1;
constexpr uint32_t kDr7StepCatch = 3;  // DR3 ends a step that entered os2run's own code
constexpr uint32_t kFlagResume = 0x10000;

long Ptrace(int request, pid_t tid, uintptr_t addr = 0, uintptr_t data = 0) {
  return ptrace(static_cast<__ptrace_request>(request), tid, reinterpret_cast<void *>(addr),
                reinterpret_cast<void *>(data));
}

uintptr_t DebugRegOffset(int n) { return offsetof(struct user, u_debugreg) + n * sizeof(long); }

bool IsMemoryCommand(int32_t cmd) {
  return cmd == DBG_C_ReadMem || cmd == DBG_C_WriteMem || cmd == DBG_C_ReadMemBuf || cmd == DBG_C_WriteMemBuf;
}

// Commands after which the current thread's registers are what they were.
bool KeepsRegisters(int32_t cmd) {
  return IsMemoryCommand(cmd) || cmd == DBG_C_ReadReg || cmd == DBG_C_ReadCoRegs || cmd == DBG_C_NumToAddr ||
         cmd == DBG_C_AddrToObject || cmd == DBG_C_SetWatch || cmd == DBG_C_ClearWatch || cmd == kCmdModuleName ||
         cmd == kCmdServiceName;
}

}  // namespace

// What a stopped thread has to report.
struct Tracer::Event {
  enum Kind { None, Hook, Breakpoint, Step, Watch, Gone } kind = None;
  os2::DebugEvent hook{};    // Hook: what os2run reported
  uint32_t address = 0;      // Breakpoint: the INT 3; Step: EIP; Watch: inside the instruction
  uint32_t index = 0;        // Watch: the slot + 1
};

struct Tracer::Thread {
  pid_t tid = 0;
  uint32_t os2Tid = 0;
  bool stopped = false;
  bool sigstopPending = false;  // we sent SIGSTOP and have not seen it yet
  bool fresh = true;            // its first (attach) SIGSTOP is still to come
  int deliver = 0;              // signal handed on at the next resume
  Event event;                  // reported or queued, until the thread goes on
  bool queued = false;
  // An exception os2run reports: what to write into its `decision`.
  bool decide = false;
  uint32_t decision = os2::kDebugContinueSearch;
  // Stopped at a breakpoint: EIP points at the INT 3's address.
  bool passBreakpoint = false;
  // A step that went into os2run's own code ends when DR3 (its return
  // address) is hit with this ESP.
  bool catchArmed = false;
  uint32_t catchEsp = 0;
};

struct Tracer::Request {
  TvDbgBuffer *buf;
  const std::atomic<bool> *cancel;
  bool done = false;
  bool abandoned = false;
  uint32_t rc = 0;
};

Tracer::Tracer() = default;
Tracer::Tracer(Options options) : options_(options) {}

Tracer::~Tracer() { Shutdown(); }

uint32_t Tracer::Start(const std::string &os2run, const std::string &program, const std::vector<std::string> &args) {
  std::vector<std::string> words = {os2run, "--", program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  uint32_t rc = 0;
  bool started = false;
  std::mutex startMu;
  std::condition_variable startCv;
  // The tracer is the thread that forks: ptrace ties a tracee to it.
  tracer_ = std::thread([&] {
    int pipeFds[2];
    uint32_t result = 0;
    pid_t child = -1;
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
      result = kRcInvalidParameter;
    } else {
      child = fork();
      if (child == 0) {
        setpgid(0, 0);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        int e = errno;
        if (write(pipeFds[1], &e, sizeof e) < 0) {
        }
        _exit(127);
      }
      close(pipeFds[1]);
      int childErrno = 0;
      if (child < 0) {
        result = kRcInvalidParameter;
      } else if (read(pipeFds[0], &childErrno, sizeof childErrno) == sizeof childErrno) {
        waitpid(child, nullptr, __WALL);
        result = childErrno == ENOENT ? kRcFileNotFound : kRcInvalidParameter;
      } else {
        setpgid(child, child);
        int status = 0;
        if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) {
          result = kRcInvalidProcId;
        } else {
          Ptrace(PTRACE_SETOPTIONS, child, 0, PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
          if (options_.memoryFile)
            memFd_ = open(("/proc/" + std::to_string(child) + "/mem").c_str(), O_RDWR | O_CLOEXEC);
          pid_ = child;
          Thread &first = threads_[child];
          first.tid = child;
          first.stopped = true;
          first.fresh = false;
          if (!Attach(os2run)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, __WALL);
            result = kRcBadExecutable;
          }
        }
      }
      close(pipeFds[0]);
    }
    if (result != 0) {
      pid_ = 0;
      threads_.clear();
    }
    current_ = child;
    {
      // Notified under the lock: Start's locals live until it has woken.
      std::lock_guard<std::mutex> g(startMu);
      rc = result;
      started = true;
      startCv.notify_all();
    }
    if (result == 0) Serve();
  });
  std::unique_lock<std::mutex> lk(startMu);
  startCv.wait(lk, [&] { return started; });
  lk.unlock();
  if (rc != 0) {
    tracer_.join();
    return rc;
  }
  waiter_ = std::thread([this] { WaitLoop(); });
  return 0;
}

namespace {

// The load address of a position-independent image: where the kernel put
// its entry point (the auxiliary vector of a 32-bit process holds 32-bit
// pairs), less the entry the file names.
bool EntryPoint(pid_t pid, uint32_t *entry) {
  FILE *f = fopen(("/proc/" + std::to_string(pid) + "/auxv").c_str(), "rb");
  if (!f) return false;
  uint32_t pair[2];
  bool found = false;
  while (!found && fread(pair, sizeof pair, 1, f) == 1 && pair[0] != AT_NULL)
    if (pair[0] == AT_ENTRY) *entry = pair[1], found = true;
  fclose(f);
  return found;
}

}  // namespace

// Finds os2run's tables and event hook, and asks for its events: the hook
// goes into the tables and a breakpoint over its first byte (a NOP, behind
// which the thread goes on).
bool Tracer::Attach(const std::string &os2run) {
  ElfSymbols symbols;
  uint32_t entry = 0;
  if (!ReadElfSymbols(os2run, {os2::kProcessTablesSymbol, os2::kDebugEventSymbol, os2::kDebugServicesSymbol},
                      &symbols) ||
      !EntryPoint(pid_, &entry) || !symbols.values.count(os2::kProcessTablesSymbol) ||
      !symbols.values.count(os2::kDebugEventSymbol))
    return false;
  uint32_t bias = entry - symbols.entry;
  tables_ = bias + symbols.values[os2::kProcessTablesSymbol];
  hookAddress_ = bias + symbols.values[os2::kDebugEventSymbol];
  if (symbols.values.count(os2::kDebugServicesSymbol)) services_ = bias + symbols.values[os2::kDebugServicesSymbol];
  uint32_t version = 0;
  uint8_t breakpoint = 0xCC;
  return ReadValue(tables_, &version) && version == os2::kProcessTablesVersion &&
         Write(tables_ + offsetof(os2::ProcessTables, eventHook), &hookAddress_, 4) &&
         Write(hookAddress_, &breakpoint, 1);
}

void Tracer::WaitLoop() {
  for (;;) {
    int status = 0;
    pid_t tid = waitpid(-pid_, &status, __WALL);
    if (tid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    std::lock_guard<std::mutex> g(mu_);
    waits_.emplace_back(tid, status);
    cv_.notify_all();
  }
  std::lock_guard<std::mutex> g(mu_);
  waiterDone_ = true;
  cv_.notify_all();
}

void Tracer::Serve() {
  for (;;) {
    std::deque<std::pair<pid_t, int>> waits;
    std::deque<Request *> requests;
    {
      std::unique_lock<std::mutex> lk(mu_);
      // A waiting run that its caller abandoned needs the debuggee stopped.
      cv_.wait(lk, [&] {
        return quit_ || !waits_.empty() || !requests_.empty() ||
               (run_ && run_->abandoned && mode_ == Mode::Running);
      });
      if (quit_ && requests_.empty() && waits_.empty()) return;
      waits.swap(waits_);
      requests.swap(requests_);
    }
    for (auto &[tid, status] : waits) HandleWait(tid, status);
    for (Request *r : requests) RunOnTracer(*r);
    AwaitStep();
    if (run_ && !run_->done) {
      bool abandoned;
      {
        std::lock_guard<std::mutex> g(mu_);
        abandoned = run_->abandoned;
      }
      if (abandoned && mode_ == Mode::Running) StopAll();
      if (abandoned && mode_ == Mode::Stopped) Complete(run_, kRcInterrupt);
    }
  }
}

// A single step ends within microseconds: the tracer takes its stop
// itself for a moment (without blocking, as the waiter may take it
// first), which spares the hand-over through the waiter.
void Tracer::AwaitStep() {
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  while (mode_ == Mode::Stepping && stepper_ && std::chrono::steady_clock::now() < until) {
    int status = 0;
    pid_t tid = waitpid(stepper_, &status, WNOHANG | __WALL);
    if (tid == stepper_) {
      HandleWait(tid, status);
      return;
    }
    std::lock_guard<std::mutex> g(mu_);
    if (!waits_.empty() || !requests_.empty()) return;
  }
}

uint32_t Tracer::Command(TvDbgBuffer &b, const std::atomic<bool> *cancel) {
  if (!pid_) return kRcInvalidProcId;
  // Memory through /proc/PID/mem needs no ptrace request: it is read and
  // written on the calling thread, sparing the hand-over.
  if (IsMemoryCommand(b.Cmd)) {
    std::shared_lock<std::shared_mutex> g(memLock_);
    if (memFd_ >= 0) return DoMemory(b);
  }
  Request r{&b, cancel};
  std::unique_lock<std::mutex> lk(mu_);
  if (quit_) return kRcInvalidProcId;
  // Continuing after a single step has nothing to decide.
  if (b.Cmd == DBG_C_Continue && stepReported_ && (b.Tid == 0 || b.Tid == stepTid_)) {
    b.Cmd = DBG_N_Success;
    return 0;
  }
  // The current thread's registers, read again while nothing ran since.
  if (b.Cmd == DBG_C_ReadReg && b.Tid == 0 && registersCached_) {
    memcpy(&b.EAX, &registers_.EAX, sizeof b - offsetof(TvDbgBuffer, EAX));
    b.Tid = registers_.Tid;
    b.Cmd = DBG_N_Success;
    return 0;
  }
  requests_.push_back(&r);
  cv_.notify_all();
  for (;;) {
    cv_.wait(lk, [&] { return r.done || (cancel && *cancel && !r.abandoned); });
    if (r.done) return r.rc;
    r.abandoned = true;  // the tracer stops the debuggee and completes the request
    cv_.notify_all();
  }
}

void Tracer::Interrupt() {
  std::lock_guard<std::mutex> g(mu_);
  cv_.notify_all();
}

void Tracer::Complete(Request *r, uint32_t rc) {
  if (r == run_) {
    run_ = nullptr;
    stepper_ = 0;
  }
  if (r == stop_) stop_ = nullptr;
  std::lock_guard<std::mutex> g(mu_);
  r->rc = rc;
  r->done = true;
  cv_.notify_all();
}

void Tracer::Shutdown() {
  if (pid_ && tracer_.joinable()) {
    TvDbgBuffer b{};
    b.Cmd = DBG_C_Term;
    Command(b, nullptr);
  }
  {
    std::lock_guard<std::mutex> g(mu_);
    quit_ = true;
    cv_.notify_all();
  }
  if (tracer_.joinable()) tracer_.join();
  if (waiter_.joinable()) waiter_.join();
  std::unique_lock<std::shared_mutex> g(memLock_);
  if (memFd_ >= 0) close(memFd_);
  memFd_ = -1;
  pid_ = 0;
}

// ---- commands ----

void Tracer::RunOnTracer(Request &r) {
  TvDbgBuffer &b = *r.buf;
  uint32_t rc;
  if (!KeepsRegisters(b.Cmd)) ForgetRegisters();
  if (gone_ && b.Cmd != DBG_C_Term) {
    Complete(&r, kRcInvalidProcId);
    return;
  }
  switch (b.Cmd) {
    case DBG_C_Go:
      if ((rc = DoGo(r)) != 0) Complete(&r, rc);
      return;
    case DBG_C_SStep:
      if ((rc = DoStep(r)) != 0) Complete(&r, rc);
      return;
    case DBG_C_Stop:
      if ((rc = DoStop(r)) != 0) Complete(&r, rc);
      return;
    case DBG_C_Term:
      if ((rc = DoTerm(r)) != 0) Complete(&r, rc);
      return;
    case DBG_C_Connect: b.Cmd = DBG_N_Success; rc = 0; break;
    case DBG_C_Continue: rc = DoContinue(b); break;
    case DBG_C_ReadReg:
      rc = DoRegisters(b, false);
      if (rc == 0 && b.Tid == (Current() ? Current()->os2Tid : 0)) {
        std::lock_guard<std::mutex> g(mu_);
        registers_ = b;
        registersCached_ = true;
      }
      break;
    case DBG_C_WriteReg: rc = DoRegisters(b, true); break;
    case DBG_C_ReadCoRegs: rc = DoCoRegisters(b, false); break;
    case DBG_C_WriteCoRegs: rc = DoCoRegisters(b, true); break;
    case DBG_C_ReadMem:
    case DBG_C_WriteMem:
    case DBG_C_ReadMemBuf:
    case DBG_C_WriteMemBuf: rc = DoMemory(b); break;
    case DBG_C_NumToAddr: rc = DoNumToAddr(b); break;
    case DBG_C_AddrToObject: rc = DoAddrToObject(b); break;
    case DBG_C_SetWatch: rc = DoSetWatch(b); break;
    case DBG_C_ClearWatch: rc = DoClearWatch(b); break;
    case kCmdModuleName: rc = DoModuleName(b); break;
    case kCmdServiceName: rc = DoServiceName(b); break;
    default: rc = kRcInvalidParameter;
  }
  Complete(&r, rc);
}

Tracer::Thread *Tracer::Current() {
  auto it = threads_.find(current_);
  if (it != threads_.end()) return &it->second;
  return threads_.empty() ? nullptr : &threads_.begin()->second;
}

Tracer::Thread *Tracer::ThreadFor(uint32_t os2Tid) {
  if (os2Tid == 0) return Current();
  auto it = os2Threads_.find(os2Tid);
  if (it == os2Threads_.end()) return nullptr;
  auto t = threads_.find(it->second);
  return t == threads_.end() ? nullptr : &t->second;
}

uint32_t Tracer::DoGo(Request &r) {
  if (run_ || mode_ != Mode::Stopped) return kRcInvalidParameter;
  run_ = &r;
  Event e;
  if (TakeQueuedEvent(&e)) {
    CompleteRun(e);
    return 0;
  }
  ResumeAll();
  return 0;
}

uint32_t Tracer::DoStep(Request &r) {
  if (run_ || mode_ != Mode::Stopped) return kRcInvalidParameter;
  Thread *t = ThreadFor(r.buf->Tid);
  if (!t) return kRcInvalidParameter;
  run_ = &r;
  struct user_regs_struct regs;
  bool guest = Ptrace(PTRACE_GETREGS, t->tid, 0, reinterpret_cast<uintptr_t>(&regs)) == 0 &&
               IsGuestAddress(static_cast<uint32_t>(regs.eip)) && t->event.kind != Event::Hook;
  if (!guest) {
    // A thread in os2run's own code (at its start, in the hook) has no
    // instruction of the program to step: let everything run instead.
    ResumeAll();
    return 0;
  }
  t->catchArmed = false;
  stepper_ = t->tid;
  mode_ = Mode::Stepping;
  PrepareResume(*t);
  Resume(*t, true);
  return 0;
}

uint32_t Tracer::DoStop(Request &r) {
  r.buf->Cmd = DBG_N_Success;
  if (mode_ == Mode::Stopped) {
    Complete(&r, 0);
    return 0;
  }
  stop_ = &r;
  if (mode_ != Mode::Stopping) StopAll();
  return 0;
}

uint32_t Tracer::DoTerm(Request &r) {
  if (!gone_) {
    kill(pid_, SIGKILL);
    // Wait for the last thread to be reaped, serving nothing else.
    for (;;) {
      std::deque<std::pair<pid_t, int>> waits;
      {
        std::unique_lock<std::mutex> lk(mu_);
        cv_.wait(lk, [&] { return !waits_.empty() || waiterDone_; });
        waits.swap(waits_);
        if (waits.empty() && waiterDone_) break;
      }
      for (auto &[tid, status] : waits) HandleWait(tid, status);
      if (gone_ && threads_.empty()) break;
    }
  }
  gone_ = true;
  threads_.clear();
  if (run_) Complete(run_, kRcInvalidProcId);
  r.buf->Cmd = DBG_N_Success;
  Complete(&r, 0);
  return 0;
}

uint32_t Tracer::DoContinue(TvDbgBuffer &b) {
  Thread *t = ThreadFor(b.Tid);
  if (!t) return kRcInvalidParameter;
  uint32_t value = static_cast<uint32_t>(b.Value);
  if (t->event.kind == Event::Hook && t->event.hook.kind == os2::kEventException) {
    t->decide = true;
    t->decision = value == XCPT_CONTINUE_EXECUTION ? os2::kDebugContinueExecution : os2::kDebugContinueSearch;
  } else if (t->event.kind == Event::Breakpoint) {
    t->passBreakpoint = value == XCPT_CONTINUE_SEARCH;
  }
  b.Cmd = DBG_N_Success;
  return 0;
}

namespace {

void SegmentOf(TvDbgSegment &s, long selector, uint32_t base, uint32_t limit) {
  s.Sel = static_cast<uint16_t>(selector);
  s.Base = base;
  s.Lim = limit;
  s.Acc = 0;
  s.Atr = 0;
}

}  // namespace

uint32_t Tracer::DoRegisters(TvDbgBuffer &b, bool write) {
  Thread *t = ThreadFor(b.Tid);
  if (!t || !t->stopped) return kRcInvalidParameter;
  struct user_regs_struct r;
  if (Ptrace(PTRACE_GETREGS, t->tid, 0, reinterpret_cast<uintptr_t>(&r)) != 0) return kRcInvalidProcId;
  if (write) {
    r.eax = b.EAX, r.ecx = b.ECX, r.edx = b.EDX, r.ebx = b.EBX, r.esp = b.ESP, r.ebp = b.EBP;
    r.esi = b.ESI, r.edi = b.EDI, r.eflags = b.EFlags, r.eip = b.EIP;
    if (Ptrace(PTRACE_SETREGS, t->tid, 0, reinterpret_cast<uintptr_t>(&r)) != 0) return kRcInvalidParameter;
    b.Cmd = DBG_N_Success;
    return 0;
  }
  b.EAX = r.eax, b.ECX = r.ecx, b.EDX = r.edx, b.EBX = r.ebx, b.ESP = r.esp, b.EBP = r.ebp;
  b.ESI = r.esi, b.EDI = r.edi, b.EFlags = r.eflags, b.EIP = r.eip;
  uint32_t tib = Tables().ThreadBlock(t->os2Tid);
  SegmentOf(b.CS, r.xcs, 0, 0xFFFFFFFF);
  SegmentOf(b.DS, r.xds, 0, 0xFFFFFFFF);
  SegmentOf(b.ES, r.xes, 0, 0xFFFFFFFF);
  SegmentOf(b.FS, r.xfs, tib, tib ? 0xFFFF : 0);
  SegmentOf(b.GS, r.xgs, 0, 0xFFFFFFFF);
  SegmentOf(b.SS, r.xss, 0, 0xFFFFFFFF);
  b.Tid = t->os2Tid;
  b.Cmd = DBG_N_Success;
  return 0;
}

uint32_t Tracer::DoCoRegisters(TvDbgBuffer &b, bool write) {
  Thread *t = ThreadFor(b.Tid);
  if (!t || !t->stopped || !b.Buffer) return kRcInvalidParameter;
  struct user_fpregs_struct fp;
  static_assert(sizeof fp == TVDBG_COPRO_SIZE);
  void *buffer = reinterpret_cast<void *>(static_cast<uintptr_t>(b.Buffer));
  if (write) {
    memcpy(&fp, buffer, sizeof fp);
    if (Ptrace(PTRACE_SETFPREGS, t->tid, 0, reinterpret_cast<uintptr_t>(&fp)) != 0) return kRcInvalidParameter;
  } else {
    if (Ptrace(PTRACE_GETFPREGS, t->tid, 0, reinterpret_cast<uintptr_t>(&fp)) != 0) return kRcInvalidParameter;
    memcpy(buffer, &fp, sizeof fp);
  }
  b.Cmd = DBG_N_Success;
  return 0;
}

uint32_t Tracer::DoMemory(TvDbgBuffer &b) {
  bool ok;
  switch (b.Cmd) {
    case DBG_C_ReadMem: {
      uint16_t word = 0;
      ok = ReadValue(b.Addr, &word);
      if (ok) b.Value = word;
      break;
    }
    case DBG_C_WriteMem: {
      uint16_t word = static_cast<uint16_t>(b.Value);
      ok = Write(b.Addr, &word, 2);
      break;
    }
    case DBG_C_ReadMemBuf:
      ok = Read(b.Addr, reinterpret_cast<void *>(static_cast<uintptr_t>(b.Buffer)), b.Len);
      break;
    default:
      ok = Write(b.Addr, reinterpret_cast<const void *>(static_cast<uintptr_t>(b.Buffer)), b.Len);
  }
  b.Cmd = ok ? DBG_N_Success : DBG_N_Error;
  if (!ok) b.Value = 487;  // ERROR_INVALID_ADDRESS
  return 0;
}

uint32_t Tracer::DoNumToAddr(TvDbgBuffer &b) {
  ObjectInfo o;
  bool ok = Tables().ObjectByNumber(b.MTE, static_cast<uint32_t>(b.Value), &o);
  b.Cmd = ok ? DBG_N_Success : DBG_N_Error;
  if (ok) b.Addr = o.base;
  return 0;
}

uint32_t Tracer::DoAddrToObject(TvDbgBuffer &b) {
  ObjectInfo o;
  bool ok = Tables().ObjectByAddress(b.Addr, &o);
  b.Cmd = ok ? DBG_N_Success : DBG_N_Error;
  if (ok) {
    b.Addr = o.base;
    b.Len = o.size;
    b.MTE = o.module;
    b.Value = static_cast<int32_t>(o.flags | 0x10000000);  // DBG_O_OBJMTE: the object of a module
  }
  return 0;
}

DebuggeeTables Tracer::Tables() {
  return DebuggeeTables([this](uint32_t a, void *out, uint32_t n) { return Read(a, out, n); }, tables_);
}

uint32_t Tracer::DoModuleName(TvDbgBuffer &b) {
  std::string name;
  if (!Tables().ModuleName(static_cast<uint32_t>(b.Value), &name)) return 6;  // ERROR_INVALID_HANDLE
  if (name.size() + 1 > b.Len) return 24;  // ERROR_BAD_LENGTH
  memcpy(reinterpret_cast<void *>(static_cast<uintptr_t>(b.Buffer)), name.c_str(), name.size() + 1);
  b.Cmd = DBG_N_Success;
  return 0;
}

uint32_t Tracer::DoServiceName(TvDbgBuffer &b) {
  os2::DebugServiceTable table{};
  if (!services_ || !ReadValue(services_, &table)) return 6;
  for (uint32_t i = 0; i < table.count; ++i) {
    os2::DebugService s;
    if (!ReadValue(table.entries + i * sizeof s, &s)) break;
    if (s.address != b.Addr) continue;
    s.module[sizeof s.module - 1] = 0;
    s.name[sizeof s.name - 1] = 0;
    std::string text = std::string(s.module) + "." + s.name;
    if (text.size() + 1 > b.Len) return 24;
    memcpy(reinterpret_cast<void *>(static_cast<uintptr_t>(b.Buffer)), text.c_str(), text.size() + 1);
    b.Cmd = DBG_N_Success;
    return 0;
  }
  return 6;
}

// ---- watchpoints: DR0..DR2 on every thread, one-shot like DosDebug's ----

namespace {

uint32_t Dr7Bits(int slot, uint32_t kind, uint32_t length) {
  uint32_t access = (kind & 0x30000) == DBG_W_Execute ? 0 : (kind & 0x30000) == DBG_W_Write ? 1 : 3;
  uint32_t len = length == 1 ? 0 : length == 2 ? 1 : 3;
  return (1u << (slot * 2)) | (access << (16 + slot * 4)) | (len << (18 + slot * 4));
}

}  // namespace

// DR7 from the watch slots and the step catch (DR3: execute, one byte).
bool Tracer::SetDebugRegisters(Thread &t) {
  uint32_t dr7 = 0;
  for (int i = 0; i < 3; ++i) {
    if (!watches_[i].used) continue;
    if (Ptrace(PTRACE_POKEUSER, t.tid, DebugRegOffset(i), watches_[i].address) != 0) return false;
    dr7 |= Dr7Bits(i, watches_[i].kind, watches_[i].length);
  }
  if (t.catchArmed) dr7 |= 1u << (kDr7StepCatch * 2);
  return Ptrace(PTRACE_POKEUSER, t.tid, DebugRegOffset(7), dr7) == 0;
}

uint32_t Tracer::DoSetWatch(TvDbgBuffer &b) {
  uint32_t length = b.Len, kind = static_cast<uint32_t>(b.Value);
  if ((length != 1 && length != 2 && length != 4) || (b.Addr & (length - 1)) != 0) return kRcInvalidParameter;
  for (auto &[tid, t] : threads_)
    if (!t.stopped) return kRcInvalidParameter;
  int slot = 0;
  while (slot < 3 && watches_[slot].used) ++slot;
  if (slot == 3) return 8;  // ERROR_NOT_ENOUGH_MEMORY: no debug register left
  watches_[slot] = {true, b.Addr, length, kind};
  for (auto &[tid, t] : threads_)
    if (!SetDebugRegisters(t)) {
      watches_[slot].used = false;
      return kRcInvalidParameter;
    }
  b.Index = static_cast<uint32_t>(slot + 1);
  b.Cmd = DBG_N_Success;
  return 0;
}

uint32_t Tracer::DoClearWatch(TvDbgBuffer &b) {
  if (b.Index < 1 || b.Index > 3 || !watches_[b.Index - 1].used) return kRcInvalidParameter;
  watches_[b.Index - 1].used = false;
  for (auto &[tid, t] : threads_)
    if (t.stopped) SetDebugRegisters(t);
  b.Cmd = DBG_N_Success;
  return 0;
}

// ---- running and stopping ----

void Tracer::PrepareResume(Thread &t) {
  if (t.event.kind == Event::Hook) {
    if (t.decide && t.event.hook.kind == os2::kEventException)
      Write(tables_ + offsetof(os2::ProcessTables, event) + offsetof(os2::DebugEvent, decision), &t.decision, 4);
  } else if (t.event.kind == Event::Breakpoint) {
    uint32_t at = t.event.address;
    uint8_t byte = 0;
    struct user_regs_struct r;
    if (Ptrace(PTRACE_GETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r)) == 0 && static_cast<uint32_t>(r.eip) == at) {
      if (t.passBreakpoint) {
        r.eip = at + 1;  // os2run reports the INT 3 behind which the thread stands
        t.deliver = SIGTRAP;
      } else if (Read(at, &byte, 1) && byte == 0xCC) {
        r.eip = at + 1;  // an INT 3 of the program itself: go on behind it
      }
      Ptrace(PTRACE_SETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r));
    }
  }
  t.event = Event();
  t.decide = false;
  t.decision = os2::kDebugContinueSearch;
  t.passBreakpoint = false;
}

void Tracer::Resume(Thread &t, bool step) {
  int sig = t.deliver;
  t.deliver = 0;
  if (Ptrace(step ? PTRACE_SINGLESTEP : PTRACE_CONT, t.tid, 0, static_cast<uintptr_t>(sig)) == 0) t.stopped = false;
}

void Tracer::ResumeAll() {
  mode_ = Mode::Running;
  for (auto &[tid, t] : threads_) {
    if (!t.stopped || t.queued) continue;
    PrepareResume(t);
    Resume(t, false);
  }
}

void Tracer::StopAll() {
  mode_ = Mode::Stopping;
  for (auto &[tid, t] : threads_) {
    if (t.stopped || t.sigstopPending || t.fresh) continue;
    if (syscall(SYS_tgkill, pid_, tid, SIGSTOP) == 0) t.sigstopPending = true;
  }
  CheckStopped();
}

void Tracer::CheckStopped() {
  if (mode_ != Mode::Stopping) return;
  for (auto &[tid, t] : threads_)
    if (!t.stopped) return;
  mode_ = Mode::Stopped;
  if (stop_) {
    stop_->buf->Cmd = DBG_N_Success;
    Complete(stop_, 0);
  }
  if (!run_) return;
  bool abandoned;
  {
    std::lock_guard<std::mutex> g(mu_);
    abandoned = run_->abandoned;
  }
  Event e;
  if (abandoned) {
    Complete(run_, kRcInterrupt);
  } else if (TakeQueuedEvent(&e)) {
    CompleteRun(e);
  } else {
    run_->buf->Cmd = DBG_N_AsyncStop;  // a Stop of another thread ended the Go
    Complete(run_, 0);
  }
}

// Takes the first queued event that still holds: a breakpoint whose INT 3
// the engine removed meanwhile is dropped (the thread executes the code
// that lies there now).
bool Tracer::TakeQueuedEvent(Event *e) {
  while (!queue_.empty()) {
    pid_t tid = queue_.front();
    queue_.pop_front();
    auto it = threads_.find(tid);
    if (it == threads_.end()) continue;
    Thread &t = it->second;
    t.queued = false;
    if (t.event.kind == Event::Breakpoint) {
      uint8_t byte = 0;
      if (!Read(t.event.address, &byte, 1) || byte != 0xCC) {
        t.event = Event();
        continue;
      }
    }
    current_ = tid;
    *e = t.event;
    return true;
  }
  if (gone_ && !exitReported_) {
    exitReported_ = true;
    e->kind = Event::Gone;
    return true;
  }
  return false;
}

void Tracer::CompleteRun(const Event &e) {
  TvDbgBuffer &b = *run_->buf;
  Thread *t = Current();
  b.Tid = t ? t->os2Tid : 0;
  switch (e.kind) {
    case Event::Hook: {
      const os2::DebugEvent &h = e.hook;
      b.Tid = h.tid ? h.tid : b.Tid;
      switch (h.kind) {
        case os2::kEventModuleLoad: b.Cmd = DBG_N_ModuleLoad; b.Value = static_cast<int32_t>(h.module); break;
        case os2::kEventModuleUnload: b.Cmd = DBG_N_ModuleFree; b.Value = static_cast<int32_t>(h.module); break;
        case os2::kEventThreadStart: b.Cmd = DBG_N_ThreadCreate; break;
        case os2::kEventThreadEnd: b.Cmd = DBG_N_ThreadTerm; b.Value = static_cast<int32_t>(h.code); break;
        case os2::kEventProcessExit:
          b.Cmd = DBG_N_ProcTerm;
          b.Value = static_cast<int32_t>(h.code);
          exitReported_ = true;
          break;
        default:  // an exception: before the handlers (first chance) or none took it (last)
          b.Cmd = DBG_N_Exception;
          b.Value = h.kind == os2::kEventUnhandled ? 2 : 1;
          b.Addr = h.address;
          b.Buffer = h.report;
          b.Len = h.context;
      }
      break;
    }
    case Event::Breakpoint:
    case Event::Step:
      if (e.kind == Event::Step) {
        // The engine reads the registers next: have them ready.
        TvDbgBuffer regs{};
        bool read = DoRegisters(regs, false) == 0;
        std::lock_guard<std::mutex> g(mu_);
        stepReported_ = true;
        stepTid_ = b.Tid;
        registers_ = regs;
        registersCached_ = read;
      }
      b.Cmd = DBG_N_Exception;
      b.Value = 0;  // pre-first chance
      b.Addr = e.address;
      b.Buffer = e.kind == Event::Breakpoint ? kXcptBreakpoint : kXcptSingleStep;
      break;
    case Event::Watch:
      b.Cmd = DBG_N_Watchpoint;
      b.Index = e.index;
      b.Addr = e.address;
      break;
    default:
      b.Cmd = DBG_N_ProcTerm;
      b.Value = exitCode_;
  }
  Complete(run_, 0);
}

void Tracer::RecordEvent(Thread &t, const Event &e) {
  t.event = e;
  t.queued = true;
  queue_.push_back(t.tid);
  if (mode_ == Mode::Running || mode_ == Mode::Stepping) StopAll();
}

// ---- stops of the debuggee ----

void Tracer::ForgetRegisters() {
  std::lock_guard<std::mutex> g(mu_);
  registersCached_ = false;
  stepReported_ = false;
}

void Tracer::HandleWait(pid_t tid, int status) {
  ForgetRegisters();
  if (WIFEXITED(status) || WIFSIGNALED(status)) return ThreadGone(tid, status);
  if (!WIFSTOPPED(status)) return;
  Thread &t = threads_.try_emplace(tid).first->second;
  t.tid = tid;
  t.stopped = true;
  int sig = WSTOPSIG(status), ptraceEvent = status >> 16;
  TrapResult result = TrapResult::Resume;
  if (ptraceEvent == PTRACE_EVENT_CLONE) {
    unsigned long child = 0;
    Ptrace(PTRACE_GETEVENTMSG, tid, 0, reinterpret_cast<uintptr_t>(&child));
    threads_[static_cast<pid_t>(child)].tid = static_cast<pid_t>(child);
  } else if (ptraceEvent != 0) {
    // no other event is asked for
  } else if (sig == SIGSTOP && (t.sigstopPending || t.fresh)) {
    if (t.fresh) SetDebugRegisters(t);
    t.sigstopPending = false;
    t.fresh = false;
  } else if (sig == SIGTRAP) {
    result = HandleTrap(t);
  } else {
    t.deliver = sig;
    if (mode_ == Mode::Stepping && tid == stepper_) {
      // The stepped instruction faulted: os2run dispatches the exception
      // and its hook ends the step; everything runs meanwhile.
      ResumeAll();
      result = TrapResult::Done;
    }
  }
  if (result == TrapResult::Resume && !t.queued) {
    if (mode_ == Mode::Running) Resume(t, false);
    else if (mode_ == Mode::Stepping && tid == stepper_) Resume(t, true);
  }
  CheckStopped();
}

Tracer::TrapResult Tracer::HandleTrap(Thread &t) {
  siginfo_t info{};
  Ptrace(PTRACE_GETSIGINFO, t.tid, 0, reinterpret_cast<uintptr_t>(&info));
  struct user_regs_struct r;
  if (Ptrace(PTRACE_GETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r)) != 0) return TrapResult::Resume;
  uint32_t eip = static_cast<uint32_t>(r.eip);
  if (info.si_code == SI_KERNEL || info.si_code == kTrapBreak) return HandleInt3(t, r);
  if (info.si_code == kTrapHardware) return HandleDebugRegisters(t, r);
  if (info.si_code == kTrapTrace && t.tid == stepper_ && mode_ == Mode::Stepping) return HandleStepTrap(t, eip);
  t.deliver = SIGTRAP;  // the program's own trap flag
  return TrapResult::Resume;
}

Tracer::TrapResult Tracer::HandleInt3(Thread &t, struct user_regs_struct &r) {
  uint32_t at = static_cast<uint32_t>(r.eip) - 1;
  if (at == hookAddress_) return HandleHook(t);
  if (!IsGuestAddress(at)) {
    t.deliver = SIGTRAP;
    return TrapResult::Resume;
  }
  r.eip = at;  // the live EIP names the breakpoint, as DosDebug's does
  Ptrace(PTRACE_SETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r));
  Event e;
  e.kind = Event::Breakpoint;
  e.address = at;
  RecordEvent(t, e);
  return TrapResult::Event;
}

Tracer::TrapResult Tracer::HandleDebugRegisters(Thread &t, struct user_regs_struct &r) {
  uint32_t eip = static_cast<uint32_t>(r.eip);
  long dr6 = Ptrace(PTRACE_PEEKUSER, t.tid, DebugRegOffset(6));
  Ptrace(PTRACE_POKEUSER, t.tid, DebugRegOffset(6), 0);
  if ((dr6 & (1 << kDr7StepCatch)) && t.catchArmed) {
    if (static_cast<uint32_t>(r.esp) != t.catchEsp) {
      r.eflags |= kFlagResume;  // a nested pass of the return address: go on
      Ptrace(PTRACE_SETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r));
      return TrapResult::Resume;
    }
    t.catchArmed = false;
    SetDebugRegisters(t);
    Event e;
    e.kind = Event::Step;
    e.address = eip;
    RecordEvent(t, e);
    return TrapResult::Event;
  }
  for (int i = 0; i < 3; ++i) {
    if (!(dr6 & (1 << i)) || !watches_[i].used) continue;
    // One-shot like DosDebug's: the engine sets it again.  A data
    // breakpoint traps behind the instruction, whose last byte lies just
    // before EIP.
    watches_[i].used = false;
    for (auto &[tid, other] : threads_)
      if (other.stopped) SetDebugRegisters(other);
    Event e;
    e.kind = Event::Watch;
    e.index = static_cast<uint32_t>(i + 1);
    e.address = eip - 1;
    RecordEvent(t, e);
    return TrapResult::Event;
  }
  if (t.tid == stepper_ && mode_ == Mode::Stepping && (dr6 & 0x4000)) return HandleStepTrap(t, eip);
  return TrapResult::Resume;
}

Tracer::TrapResult Tracer::HandleStepTrap(Thread &t, uint32_t eip) {
  if (IsGuestAddress(eip)) {
    Event e;
    e.kind = Event::Step;
    e.address = eip;
    RecordEvent(t, e);
    return TrapResult::Event;
  }
  // The instruction entered os2run (a service, through its gate): that is
  // one step, ended where the service returns to the program.  Meanwhile
  // all threads run, as a service may wait for another.
  struct user_regs_struct r;
  uint32_t ret = 0;
  if (Ptrace(PTRACE_GETREGS, t.tid, 0, reinterpret_cast<uintptr_t>(&r)) == 0 &&
      ReadValue(static_cast<uint32_t>(r.esp), &ret) && IsGuestAddress(ret)) {
    t.catchArmed = true;
    t.catchEsp = static_cast<uint32_t>(r.esp) + 4;
    Ptrace(PTRACE_POKEUSER, t.tid, DebugRegOffset(kDr7StepCatch), ret);
    SetDebugRegisters(t);
  }
  stepper_ = 0;
  ResumeAll();
  return TrapResult::Done;
}

// An event os2run reports: the thread stands behind the hook's breakpoint.
Tracer::TrapResult Tracer::HandleHook(Thread &t) {
  os2::DebugEvent h;
  if (!ReadValue(tables_ + offsetof(os2::ProcessTables, event), &h)) return TrapResult::Resume;
  if (h.tid) {
    t.os2Tid = h.tid;
    os2Threads_[h.tid] = t.tid;
  }
  if (h.kind == os2::kEventThreadEnd) os2Threads_.erase(h.tid);
  Event e;
  e.kind = Event::Hook;
  e.hook = h;
  RecordEvent(t, e);
  return TrapResult::Event;
}

void Tracer::ThreadGone(pid_t tid, int status) {
  threads_.erase(tid);
  for (auto it = os2Threads_.begin(); it != os2Threads_.end();)
    it = it->second == tid ? os2Threads_.erase(it) : std::next(it);
  if (tid == stepper_) stepper_ = 0;
  if (tid == pid_) {
    gone_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    threads_.clear();
    if (run_ && (mode_ == Mode::Running || mode_ == Mode::Stepping)) {
      mode_ = Mode::Stopped;
      Event e;
      if (!exitReported_ && TakeQueuedEvent(&e)) {
        CompleteRun(e);
      } else {
        Complete(run_, kRcInvalidProcId);
      }
    }
    mode_ = Mode::Stopped;
    if (stop_) Complete(stop_, kRcInvalidProcId);
    return;
  }
  CheckStopped();
}

// ---- memory ----

// Through /proc/PID/mem, which writes read-only code too.  Where that
// file is refused (a Yama ptrace scope that lets a process trace only
// what asked for it), word by word through a stopped thread.
bool Tracer::Read(uint32_t address, void *out, uint32_t size) {
  if (size == 0) return true;
  if (uint64_t(address) + size > 0x100000000ull) return false;
  if (memFd_ >= 0) return pread(memFd_, out, size, static_cast<off_t>(address)) == static_cast<ssize_t>(size);
  return PeekPoke(address, out, nullptr, size);
}

bool Tracer::Write(uint32_t address, const void *data, uint32_t size) {
  if (size == 0) return true;
  if (uint64_t(address) + size > 0x100000000ull) return false;
  if (memFd_ >= 0) return pwrite(memFd_, data, size, static_cast<off_t>(address)) == static_cast<ssize_t>(size);
  return PeekPoke(address, nullptr, data, size);
}

bool Tracer::PeekPoke(uint32_t address, void *out, const void *data, uint32_t size) {
  pid_t tid = 0;
  for (auto &[id, t] : threads_)
    if (t.stopped) tid = id;
  if (!tid) return false;
  for (uint32_t done = 0; done < size;) {
    uint32_t word = (address + done) & ~3u, skip = address + done - word, n = std::min(4 - skip, size - done);
    errno = 0;
    long value = ptrace(PTRACE_PEEKDATA, tid, reinterpret_cast<void *>(static_cast<uintptr_t>(word)), nullptr);
    if (errno != 0) return false;
    if (out) {
      memcpy(static_cast<uint8_t *>(out) + done, reinterpret_cast<uint8_t *>(&value) + skip, n);
    } else {
      memcpy(reinterpret_cast<uint8_t *>(&value) + skip, static_cast<const uint8_t *>(data) + done, n);
      if (ptrace(PTRACE_POKEDATA, tid, reinterpret_cast<void *>(static_cast<uintptr_t>(word)),
                 reinterpret_cast<void *>(value)) != 0)
        return false;
    }
    done += n;
  }
  return true;
}

}  // namespace tvdbg
