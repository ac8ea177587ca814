// How the window system sits in the os2run process: a thread that ends
// loses its queue and windows; the records of the harness are written at
// the end; the program counts as idle only while its threads without a
// queue sleep; when the input has run out while the program still waits,
// the process ends with exit code 248.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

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

// How often a host thread has been switched out (it changes whenever the
// thread has woken and run).
unsigned long long HostThreadSwitches(int32_t hostTid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/self/task/%d/status", hostTid);
  FILE *f = fopen(path, "r");
  if (!f) return 0;
  unsigned long long total = 0, n = 0;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    if (sscanf(line, "voluntary_ctxt_switches: %llu", &n) == 1 || sscanf(line, "nonvoluntary_ctxt_switches: %llu", &n) == 1)
      total += n;
  }
  fclose(f);
  return total;
}

struct HostSample {
  int32_t hostTid;
  unsigned long long ran;
};

// Every thread of the program that has no message queue (and is not this
// one) waits in the kernel: none of them can still post a message.  A
// thread that was created and not yet entered its code is about to run.
// A thread seen waiting is looked at again a moment later: one that only
// waited for a lock of the run-time or of os2run for a moment has run
// since, and one that waits for the window system's lock is on its way.
bool OtherThreadsBlocked() {
  uint32_t me = CurrentThreadId();
  std::vector<HostSample> waiting;
  {
    std::lock_guard<std::mutex> lock(ProcessLock());
    for (const ThreadRecord &t : Tables().threads) {
      if (t.state == kThreadCreated && t.tid != me) return false;
      if (t.state != kThreadRunning || t.tid == me || QueueOfThread(t.tid)) continue;
      if (HostThreadState(t.hostTid) == 'R') return false;
      waiting.push_back({t.hostTid, HostThreadSwitches(t.hostTid)});
    }
  }
  if (waiting.empty()) return true;
  usleep(2000);
  for (const HostSample &s : waiting) {
    char st = HostThreadState(s.hostTid);
    if (st == 'X') continue;  // it has ended
    if (st == 'R' || HostThreadSwitches(s.hostTid) != s.ran) return false;
  }
  // One may have come to wait for the window system's lock meanwhile.
  return LockWaiters() == 0;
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
