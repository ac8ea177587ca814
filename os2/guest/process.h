// The process tables of os2run: loaded modules, their objects and the
// threads of the OS/2 program.  They live in one structure with a fixed
// layout (os2run_process_tables, exported under that name) so that a
// debugger can find and read them in a traced os2run process.  Updates
// take ProcessLock(); readers inside os2run take it as well.
#pragma once

#include <cstdint>
#include <mutex>

namespace os2 {

constexpr uint32_t kMaxModules = 64;
constexpr uint32_t kMaxObjects = 512;
constexpr uint32_t kMaxThreads = 1024;
constexpr uint32_t kModuleNameSize = 128;
constexpr uint32_t kModulePathSize = 260;

enum ModuleState : uint32_t { kModuleFree = 0, kModuleLoading, kModuleLoaded, kModuleBuiltin };
enum ModuleFlags : uint32_t { kModuleIsLibrary = 1, kModuleInitDone = 2, kModuleTermWanted = 4 };

struct ModuleRecord {
  uint32_t state;          // ModuleState
  uint32_t handle;         // OS/2 module handle (0 = unused slot)
  uint32_t flags;          // ModuleFlags
  uint32_t useCount;       // DosLoadModule references (+1 for static imports)
  uint32_t firstObject;    // index into objects[]
  uint32_t objectCount;
  uint32_t entryAddress;   // program entry or library init/term routine, 0 = none
  uint32_t stackAddress;   // initial ESP of a program
  char name[kModuleNameSize];   // module name from the resident name table, upper case
  char path[kModulePathSize];   // host path of the file
};

struct ObjectRecord {
  uint32_t module;         // handle of the owning module
  uint32_t number;         // 1-based object number in the module
  uint32_t base;           // load address
  uint32_t size;           // virtual size
  uint32_t flags;          // LX object flags
};

enum ThreadState : uint32_t { kThreadFree = 0, kThreadCreated, kThreadSuspended, kThreadRunning, kThreadFinished };

struct ThreadRecord {
  uint32_t state;          // ThreadState
  uint32_t tid;            // OS/2 thread id (1 = the program's first thread)
  int32_t hostTid;         // Linux thread id
  uint32_t tib;            // address of the thread information block
  uint32_t selector;       // FS selector of the TIB
  uint32_t stackBase;      // lowest address of the guest stack
  uint32_t stackLimit;     // one past its highest address
  uint32_t exitCode;
  uint32_t suspendCount;
};

struct ProcessTables {
  char magic[8];           // "OS2RUNPT"
  uint32_t version;        // 1
  uint32_t processId;
  uint32_t programModule;  // handle of the program's module
  uint32_t exitCode;
  ModuleRecord modules[kMaxModules];
  ObjectRecord objects[kMaxObjects];
  uint32_t objectCount;
  ThreadRecord threads[kMaxThreads];   // slot tid - 1
};

std::mutex &ProcessLock();
ProcessTables &Tables();

// OS/2 id of the calling thread; 0 for a host thread that runs no guest code.
uint32_t CurrentThreadId();
// True when DosKillThread is trying to end the calling thread while it runs
// a service: a service that waits long should return ERROR_INTERRUPT, so
// that the retried kill finds the thread back in its own code.
bool CurrentThreadKillPending();
// Record of a thread by id (nullptr when there is none); take ProcessLock.
ThreadRecord *FindThread(uint32_t tid);

// Functions the process runs at its end (DosExit of the process, the last
// thread ending, or an unhandled exception), newest first, before the host
// process exits: service files flush and close what they hold here.
void AddProcessExitHook(void (*hook)());
// Functions called on a guest thread's end (its own return, DosExit of the
// thread or DosKillThread) with the thread's id, on that thread before its
// record is marked finished: service files release what the thread owned
// (a mutex it held has lost its owner).
void AddThreadExitHook(void (*hook)(uint32_t tid));
void RunThreadExitHooks(uint32_t tid);
// Ends the whole process with the given exit code: runs DLL termination,
// the exit hooks and exits.  Does not return.
[[noreturn]] void EndProcess(uint32_t exitCode);
// Ends the process without running guest code again (no DLL termination):
// runs the exit hooks and exits.
[[noreturn]] void AbortProcess(uint32_t exitCode);

}  // namespace os2

extern "C" os2::ProcessTables os2run_process_tables;
