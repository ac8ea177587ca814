// Bounded, seeded fuzz run of os2run's loader: mutates the loader and
// fixup sections of LX files (and sometimes truncates them) and runs
// os2run on each result twice: with --load-only, where os2run must never
// die of a signal or report a fault of its own, and in full, where only
// faults before any guest code ran count (exit code 244).  A mutated
// program that faults, hangs (ended after a timeout) or overwrites
// os2run's memory (exit code 247) is the program's doing.
//
//   lx_fuzz OS2RUN SEED COUNT FILE.EXE [FILE.DLL ...]
// The DLLs are copied next to every mutated program; one of them may be
// the mutated file instead.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lx_mutate.h"

namespace {

using lxfuzz::Mutate;
using lxfuzz::ReadAll;
using lxfuzz::WriteAll;

constexpr int kInternalError = 244;
constexpr int kHostFaultAfterGuest = 247;
constexpr int kTimeoutMs = 3000;

std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs os2run on the program; returns the exit code, -signal, or 1000 for
// a timeout.
int Run(const std::string &os2run, const std::string &program, bool loadOnly) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    FILE *null = fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    dup2(fileno(null), 2);
    if (loadOnly)
      execl(os2run.c_str(), os2run.c_str(), "--load-only", program.c_str(), static_cast<char *>(nullptr));
    else
      execl(os2run.c_str(), os2run.c_str(), program.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kTimeoutMs)) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return 1000;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: lx_fuzz OS2RUN SEED COUNT FILE.EXE [FILE.DLL ...]\n");
    return 2;
  }
  std::string os2run = argv[1];
  std::mt19937 rng(static_cast<uint32_t>(strtoul(argv[2], nullptr, 0)));
  int count = atoi(argv[3]);
  std::vector<std::string> files(argv + 4, argv + argc);
  char dirTemplate[] = "/tmp/lx_fuzz_XXXXXX";
  if (!mkdtemp(dirTemplate)) return 2;
  std::string dir = dirTemplate;
  std::map<int, int> outcomes;
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    size_t pick = rng() % files.size();
    for (size_t k = 0; k < files.size(); ++k) WriteAll(dir + "/" + BaseName(files[k]), ReadAll(files[k]));
    std::vector<uint8_t> bytes = ReadAll(files[pick]);
    Mutate(bytes, rng);
    WriteAll(dir + "/" + BaseName(files[pick]), bytes);
    std::string program = dir + "/" + BaseName(files[0]);
    int checked = Run(os2run, program, true);
    int result = Run(os2run, program, false);
    ++outcomes[result];
    bool loaderFault = checked < 0 || checked == kInternalError || checked == kHostFaultAfterGuest;
    if (loaderFault || result < 0 || result == kInternalError) {
      if (loaderFault) result = checked;
      std::string kept = dir + "/failure" + std::to_string(i) + "_" + BaseName(files[pick]);
      WriteAll(kept, bytes);
      fprintf(stderr, "iteration %d: os2run %s on a mutated %s (kept as %s)\n", i,
              result < 0 ? ("died of signal " + std::to_string(-result)).c_str() : "reported an internal fault",
              BaseName(files[pick]).c_str(), kept.c_str());
      ++failures;
    }
  }
  printf("%d runs:", count);
  for (auto &[code, n] : outcomes) printf(" %s%d x%d", code == 1000 ? "timeout" : "exit ", code == 1000 ? 0 : code, n);
  printf("\n");
  if (!failures) {
    for (const std::string &f : files) unlink((dir + "/" + BaseName(f)).c_str());
    rmdir(dir.c_str());
  }
  return failures ? 1 : 0;
}
