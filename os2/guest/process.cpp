// The process tables, the end of the process, DosExit and DosGetInfoBlocks.
#include "guest/process.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "guest/process_info.h"
#include "kernel/threads.h"
#include "loader/loader.h"

extern "C" {
__attribute__((used, visibility("default"))) os2::ProcessTables os2run_process_tables = {
    {'O', 'S', '2', 'R', 'U', 'N', 'P', 'T'}, 1, 0, 0, 0, {}, {}, 0, {}};
}

namespace os2 {
namespace {

std::vector<void (*)()> &ExitHooks() {
  static std::vector<void (*)()> *hooks = new std::vector<void (*)()>;
  return *hooks;
}

std::atomic<bool> g_ending{false};
ProcessInfoBlock *g_pib = nullptr;

}  // namespace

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

void SetProcessInfoBlock(ProcessInfoBlock *pib) { g_pib = pib; }
ProcessInfoBlock *GetProcessInfoBlock() { return g_pib; }

void EndProcess(uint32_t exitCode) {
  // The first caller runs the termination; a DLL termination routine or an
  // exit hook that ends the process again exits at once.
  if (g_ending.exchange(true)) {
    fflush(nullptr);
    _exit(static_cast<int>(exitCode & 0xFF));
  }
  Tables().exitCode = exitCode;
  if (g_pib) g_pib->status |= 1;  // in exit list processing
  if (CurrentThread()) TerminateLibraries();
  std::vector<void (*)()> hooks;
  {
    std::lock_guard<std::mutex> guard(ProcessLock());
    hooks = ExitHooks();
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  fflush(nullptr);
  _exit(static_cast<int>(exitCode & 0xFF));
}

void AbortProcess(uint32_t exitCode) {
  g_ending = true;
  std::vector<void (*)()> hooks;
  if (ProcessLock().try_lock()) {
    hooks = ExitHooks();
    ProcessLock().unlock();
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  fflush(nullptr);
  _exit(static_cast<int>(exitCode & 0xFF));
}

namespace {

constexpr uint32_t EXIT_THREAD = 0;
constexpr uint32_t EXIT_PROCESS = 1;

OS2API uint32_t DosExit(uint32_t action, uint32_t result) {
  GuestThread *t = CurrentThread();
  if (action == EXIT_THREAD && t && t->tid != 1) ExitGuestThread(result);
  EndProcess(result);
}

OS2API uint32_t DosGetInfoBlocks(uint32_t *tib, uint32_t *pib) {
  GuestThread *t = CurrentThread();
  if (tib && !guest::Store(tib, t ? ArenaAddressOf(t->tib) : 0)) return ERROR_INVALID_ADDRESS;
  if (pib && !guest::Store(pib, ArenaAddressOf(g_pib))) return ERROR_INVALID_ADDRESS;
  return NO_ERROR;
}

const ApiExport kExports[] = {
    {"DOSCALLS", 234, "DosExit", reinterpret_cast<void *>(&DosExit)},
    {"DOSCALLS", 312, "DosGetInfoBlocks", reinterpret_cast<void *>(&DosGetInfoBlocks)},
};
ApiRegistrar g_registrar(kExports, sizeof kExports / sizeof kExports[0]);

}  // namespace
}  // namespace os2
