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
using lxfuzz::BaseName;
using lxfuzz::Run;

constexpr int kInternalError = 244;
constexpr int kHostFaultAfterGuest = 247;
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
