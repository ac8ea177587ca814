// The DosDebug stand-in: one tracer thread owns the traced os2run process
// and serves every DosDebug command of the engine.  All-stop: whenever a
// command returns, every thread of the debuggee is stopped.
//
// os2run reports what only it knows (module loads, thread starts and
// ends, exceptions with their records, its exit) through the event hook of
// its process tables (os2/guest/process_tables.h), which the tracer sets
// before os2run runs; breakpoints, single steps and watchpoints come from
// the processor.  Both become DosDebug notifications:
//
// | notification       | from                         | fields                              |
// |--------------------|------------------------------|-------------------------------------|
// | ModuleLoad / Free  | hook                         | Value module handle                 |
// | ThreadCreate/Term  | hook                         | Tid, Value exit code (Term)         |
// | Exception chance 0 | INT 3 of the program, a step | Addr, Buffer the exception number   |
// | Exception chance 1 | hook, before the handlers    | Addr, Buffer report, Len context    |
// | Exception chance 2 | hook, nothing took it        | as chance 1                         |
// | Watchpoint         | debug register               | Index, Addr inside the instruction  |
// | ProcTerm           | hook (or the exit status)    | Value exit code                     |
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "debuggee_tables.h"
#include "tvdbg20.h"

struct user_regs_struct;

namespace tvdbg {

// OS/2 return codes the layer gives.
constexpr uint32_t kRcInvalidParameter = 87;
constexpr uint32_t kRcInterrupt = 95;
constexpr uint32_t kRcInvalidProcId = 303;
constexpr uint32_t kRcFileNotFound = 2;
constexpr uint32_t kRcBadExecutable = 193;  // os2run without the tables a debugger reads
// A command of this layer beyond DosDebug's: DosQueryModuleName of module
// Value into Buffer (Len bytes).
constexpr int32_t kCmdModuleName = 0x7001;
// And the name of the system entry (an os2run service) at Addr, as
// "MODULE.Name", into Buffer (Len bytes).
constexpr int32_t kCmdServiceName = 0x7002;

// A guest (OS/2) address: os2run places everything the program sees in
// its arena, 0x10000 up to 512 MB; anything else is os2run's own code.
inline bool IsGuestAddress(uint32_t a) { return a >= 0x10000 && a < 0x20000000; }

class Tracer {
 public:
  struct Options {
    bool memoryFile = true;  // false: memory only through PTRACE_PEEKDATA and POKEDATA
  };
  Tracer();
  explicit Tracer(Options options);
  ~Tracer();
  Tracer(const Tracer &) = delete;
  Tracer &operator=(const Tracer &) = delete;

  // Starts `os2run --debug program args...` under ptrace, stopped before
  // os2run runs.  0 or an OS/2-style return code.
  uint32_t Start(const std::string &os2run, const std::string &program, const std::vector<std::string> &args);
  pid_t Pid() const { return pid_; }
  // Issues one command; Go and SStep wait for the next notification.
  // When *cancel becomes true (see Interrupt) a waiting command stops the
  // debuggee and returns kRcInterrupt.
  uint32_t Command(TvDbgBuffer &b, const std::atomic<bool> *cancel);
  // Wakes waiting commands so that they look at their cancel flags.
  void Interrupt();
  // Kills the debuggee (if any) and ends the tracer thread.
  void Shutdown();

 private:
  struct Request;
  struct Thread;
  struct Event;
  enum class Mode { Stopped, Running, Stepping, Stopping };

  void Serve();
  void AwaitStep();
  void WaitLoop();
  void RunOnTracer(Request &r);
  // What became of a stop: an event was recorded, the thread goes on as
  // the mode says, or it was resumed already.
  enum class TrapResult { Event, Resume, Done };
  void HandleWait(pid_t tid, int status);
  TrapResult HandleTrap(Thread &t);
  TrapResult HandleInt3(Thread &t, struct user_regs_struct &r);
  TrapResult HandleDebugRegisters(Thread &t, struct user_regs_struct &r);
  TrapResult HandleStepTrap(Thread &t, uint32_t eip);
  TrapResult HandleHook(Thread &t);
  bool Attach(const std::string &os2run);
  void RecordEvent(Thread &t, const Event &e);
  void ThreadGone(pid_t tid, int status);
  void StopAll();
  void CheckStopped();
  void ForgetRegisters();
  void Complete(Request *r, uint32_t rc);
  void CompleteRun(const Event &e);
  bool TakeQueuedEvent(Event *e);
  void ResumeAll();
  void Resume(Thread &t, bool step);
  void PrepareResume(Thread &t);
  Thread *ThreadFor(uint32_t os2Tid);
  Thread *Current();

  // The commands.
  uint32_t DoGo(Request &r);
  uint32_t DoStep(Request &r);
  uint32_t DoStop(Request &r);
  uint32_t DoTerm(Request &r);
  uint32_t DoContinue(TvDbgBuffer &b);
  uint32_t DoRegisters(TvDbgBuffer &b, bool write);
  uint32_t DoCoRegisters(TvDbgBuffer &b, bool write);
  uint32_t DoMemory(TvDbgBuffer &b);
  uint32_t DoNumToAddr(TvDbgBuffer &b);
  uint32_t DoAddrToObject(TvDbgBuffer &b);
  uint32_t DoSetWatch(TvDbgBuffer &b);
  uint32_t DoClearWatch(TvDbgBuffer &b);
  uint32_t DoModuleName(TvDbgBuffer &b);
  uint32_t DoServiceName(TvDbgBuffer &b);
  DebuggeeTables Tables();
  bool SetDebugRegisters(Thread &t);

  // Debuggee memory (through /proc/PID/mem, which also writes code).
  bool Read(uint32_t address, void *out, uint32_t size);
  bool Write(uint32_t address, const void *data, uint32_t size);
  bool PeekPoke(uint32_t address, void *out, const void *data, uint32_t size);
  template <typename T>
  bool ReadValue(uint32_t address, T *out) { return Read(address, out, sizeof(T)); }

  Options options_;
  pid_t pid_ = 0;
  int memFd_ = -1;
  std::shared_mutex memLock_;  // memFd_ against its closing
  std::thread tracer_, waiter_;

  // Shared with the requesting threads and the waiter.
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Request *> requests_;
  std::deque<std::pair<pid_t, int>> waits_;
  bool quit_ = false;
  bool waiterDone_ = false;
  // The current thread's registers as last read, while nothing has run.
  TvDbgBuffer registers_{};
  bool registersCached_ = false;
  bool stepReported_ = false;  // the last run ended in a single step of thread stepTid_
  uint32_t stepTid_ = 0;

  // Tracer thread only.
  std::map<pid_t, Thread> threads_;
  std::map<uint32_t, pid_t> os2Threads_;  // OS/2 thread id -> Linux thread id
  std::deque<pid_t> queue_;               // threads with an event not yet reported
  Mode mode_ = Mode::Stopped;
  Request *run_ = nullptr;                // the Go, SStep or Stop that waits
  Request *stop_ = nullptr;               // a Stop that waits for the all-stop
  pid_t current_ = 0;                     // thread of the last notification
  pid_t stepper_ = 0;
  uint32_t hookAddress_ = 0;              // the INT 3 of os2run's event hook
  uint32_t tables_ = 0;                   // os2run's process tables
  uint32_t services_ = 0;                 // os2run's table of its services' entries
  bool gone_ = false;                     // the process has ended
  bool exitReported_ = false;
  int exitCode_ = 0;
  struct Watch {
    bool used = false;
    uint32_t address = 0, length = 0, kind = 0;
  } watches_[3];
};

}  // namespace tvdbg
