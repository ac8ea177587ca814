// The process tables and the end of the process.
#include "guest/process.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "guest/debug_events.h"
#include "guest/guest_thread.h"
#include "guest/process_info.h"

extern "C" {
// Holds the process-wide tables a debugger reads, looks records up in them, and takes the process
// down in a fixed order. EndProcess claims g_ending, runs the library termination, then the exit
// hooks newest first, flushes stdio, raises the exit event and leaves through _exit. AbortProcess
// sets the same flag but goes straight to the hooks. Hook lists grow under ProcessLock() and are
// copied before they run, so that a hook may take this lock itself.
__attribute__((used, visibility("default"))) os2::ProcessTables os2run_process_tables = {
    .version = os2::kProcessTablesVersion,
    .size = sizeof(os2::ProcessTables),
    .magic = {'O', 'S', '2', 'R', 'U', 'N', 'P', 'T'},
    .processId = 0,
    .programModule = 0,
    .exitCode = 0,
    .eventHook = 0,
    .event = {},
    .maxModules = os2::kMaxModules,
    .maxObjects = os2::kMaxObjects,
    .maxThreads = os2::kMaxThreads,
    .objectCount = 0,
    .modules = {},
    .objects = {},
    .threads = {},
};
}

namespace os2 {
namespace {

std::vector<void (*)()> &ExitHooks() {
  static std::vector<void (*)()> *hooks = new std::vector<void (*)()>;
  return *hooks;
}

std::atomic<bool> g_ending{false};
ProcessInfoBlock *g_pib = nullptr;
void (*g_terminateLibraries)() = nullptr;

}  // namespace

// Allocated once and not destroyed, so the mutex stays usable while static objects are torn down.
std::mutex &ProcessLock() {
  static std::mutex *lock = new std::mutex;
  return *lock;
}

ProcessTables &Tables() { return os2run_process_tables; }

uint32_t CurrentThreadId() {
  GuestThread *t = CurrentThread();
  return t ? t->tid : 0;
}

ThreadRecord *FindThread(uint32_t tid) {
  // Ids are 1-based: 1024 maps to threads[1023], while 0 and 1025 are refused before they can
  // index outside the array.
  if (tid == 0 || tid > kMaxThreads) return nullptr;
  ThreadRecord *r = &Tables().threads[tid - 1];
  return r->state == kThreadFree ? nullptr : r;
}

void AddProcessExitHook(void (*hook)()) {
  std::lock_guard<std::mutex> guard(ProcessLock());
  ExitHooks().push_back(hook);
}

std::vector<void (*)(uint32_t)> &ThreadExitHooks() {
  static std::vector<void (*)(uint32_t)> *hooks = new std::vector<void (*)(uint32_t)>;
  return *hooks;
}

void AddThreadExitHook(void (*hook)(uint32_t tid)) {
  std::lock_guard<std::mutex> guard(ProcessLock());
  ThreadExitHooks().push_back(hook);
}

void RunThreadExitHooks(uint32_t tid) {
  std::vector<void (*)(uint32_t)> hooks;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    hooks = ThreadExitHooks();
  }
  for (auto hook : hooks) hook(tid);
}

bool DescribeAddress(uint32_t address, std::string *text) {
  // Reports may come from a signal handler: never wait for the lock there.
  std::unique_lock<std::mutex> guard(ProcessLock(), std::try_to_lock);
  if (!guard.owns_lock()) return false;
  const ProcessTables &t = Tables();
  for (uint32_t i = 0; i < t.objectCount; ++i) {
    const ObjectRecord &o = t.objects[i];
    // Subtracting avoids a wrap: base 0xFFFF0000 with size 0x10000 would make base + size equal 0.
    if (address >= o.base && address - o.base < o.size) {
      char buffer[200];
      snprintf(buffer, sizeof buffer, "(%s object %u + %08X)", t.modules[o.module - 1].name, o.number,
               address - o.base);
      *text = buffer;
      return true;
    }
  }
  return false;
}

void SetProcessInfoBlock(ProcessInfoBlock *pib) { g_pib = pib; }
ProcessInfoBlock *GetProcessInfoBlock() { return g_pib; }

void SetLibraryTermination(void (*terminate)()) { g_terminateLibraries = terminate; }

void EndProcess(uint32_t exitCode) {
  // The first caller runs the termination; a DLL termination routine or an
  // exit hook that ends the process again exits at once.
  if (g_ending.exchange(true)) {
    fflush(nullptr);
    _exit(static_cast<int>(exitCode & 0xFF));
  }
  // The tables keep all 32 bits; _exit below gets the low eight, so 0x1FF ends the host process
  // with 255.
  Tables().exitCode = exitCode;
  if (g_pib) g_pib->status |= 1;  // in exit list processing
  // Termination runs guest code, so a thread without a GuestThread skips it; the hooks below still
  // run.
  if (CurrentThread() && g_terminateLibraries) g_terminateLibraries();
  std::vector<void (*)()> hooks;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    hooks = ExitHooks();
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  fflush(nullptr);
  if (DebuggerAttached()) RaiseDebugEvent(kEventProcessExit, CurrentThreadId(), 0, exitCode);
  // _exit runs no atexit handlers and flushes no stdio, hence the explicit fflush.
  _exit(static_cast<int>(exitCode & 0xFF));
}

void AbortProcess(uint32_t exitCode) {
  g_ending = true;
  std::vector<void (*)()> hooks;
  // If another thread holds the lock, the list stays empty and the process ends without its hooks
  // instead of waiting.
  if (ProcessLock().try_lock()) {
    hooks = ExitHooks();
    ProcessLock().unlock();
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  fflush(nullptr);
  if (DebuggerAttached()) RaiseDebugEvent(kEventProcessExit, CurrentThreadId(), 0, exitCode);
  _exit(static_cast<int>(exitCode & 0xFF));
}

}  // namespace os2
