// How the window system sits in the os2run process: a thread that ends
// loses its queue and windows; the records of the harness are written at
// the end; the program counts as idle only while its threads without a
// queue sleep; when the input has run out while the program still waits,
// the process ends with exit code 248.
#include <cstdio>
#include <cstring>
#include <string>

#include "guest/process.h"
#include "pm/clock.h"
#include "pm/harness.h"
#include "pm/live.h"
#include "pm/messages.h"
#include "pm/pm_state.h"
#include "pm/trace.h"

namespace os2::pm {
namespace {

void ThreadEnded(uint32_t tid) {
  PmLock lock;
  DropThreadQueue(tid);
}

void ProcessEnds() {
  PmLock lock;
  TakeExitPicture();
  WriteTreeDump("exit");
  CloseTrace();
  CloseLiveDisplay();
}

// The Linux state of a host thread: 'R' running, 'S' or 'D' waiting.
char HostThreadState(int32_t hostTid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/self/task/%d/stat", hostTid);
  FILE *f = fopen(path, "r");
  if (!f) return 'X';
  char buf[512];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  const char *close = strrchr(buf, ')');
  return close && close[1] == ' ' ? close[2] : 'X';
}

// Every thread of the program that has no message queue (and is not this
// one) waits in the kernel: none of them can still post a message.
bool OtherThreadsBlocked() {
  uint32_t me = CurrentThreadId();
  std::lock_guard<std::mutex> lock(ProcessLock());
  for (const ThreadRecord &t : Tables().threads) {
    if (t.state != kThreadRunning || t.tid == me || QueueOfThread(t.tid)) continue;
    char st = HostThreadState(t.hostTid);
    if (st == 'R') return false;
  }
  return true;
}

[[noreturn]] void EndWaiting(const std::string &why) {
  fprintf(stderr, "os2run: %s\n", why.c_str());
  EndProcess(kExitWaitsForInput);
}

struct Install {
  Install() {
    AddThreadExitHook(&ThreadEnded);
    AddProcessExitHook(&ProcessEnds);
    SetOtherThreadsProbe(&OtherThreadsBlocked);
    SetEndHandler(&EndWaiting);
  }
} kInstall;

}  // namespace
}  // namespace os2::pm
