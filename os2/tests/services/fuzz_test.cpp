// Every entry of the service files, called many times with arguments drawn
// from bad pointers, odd numbers and real buffers: none may fault.  Runs in
// a child process, inside a temporary drive, with the standard handles on
// the null device.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "kernel/os2path.h"
#include "services_test.h"

namespace {

using namespace os2;
using Entry = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

uint32_t A(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

struct Pools {
  std::vector<uint32_t> pointers, numbers, strings;
};

Pools MakePools(char *scratch, char *readOnly) {
  static const char *kStrings[] = {"file.x", "DIR", "dir\\sub", "*", "*.*", "", "D:\\", "\\SEM32\\FZ",
                                   "\\SHAREMEM\\FZ", "NUL", "CON", "..\\..", "Q:\\x", "a?b"};
  Pools p;
  p.pointers = {0, 16, 0xFFFFF000, A(scratch), A(scratch + 4096 - 2), A(readOnly), A(scratch + 64)};
  p.numbers = {0, 1, 2, 3, 4, 5, 0x10, 0x12, 0x13, 0x40, 0x42, 0x100, 0x1000, 0x3737, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
  for (const char *s : kStrings) p.strings.push_back(A(s));
  // A long name in a page of its own: services may write through any
  // pointer they get, and this one must not lead into the host's heap.
  auto *page = static_cast<char *>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  memset(page, 'L', 600);
  p.strings.push_back(A(page));
  return p;
}

void Fuzz() {
  char tmpl[] = "/tmp/os2fzXXXXXX";
  if (!mkdtemp(tmpl)) exit(2);
  path::ResetForTests();
  path::SetDriveRoot('C', "");
  path::SetDriveRoot('D', tmpl);
  DosSetDefaultDisk(4);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0), dup2(null, 1), dup2(null, 2);
  auto *scratch = static_cast<char *>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  munmap(scratch + 4096, 4096);  // the page behind the scratch page is unmapped
  auto *readOnly = static_cast<char *>(mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  Pools pools = MakePools(scratch, readOnly);
  // OS2SVC_FUZZ_SEED picks another sequence of calls.
  std::mt19937 rng(getenv("OS2SVC_FUZZ_SEED") ? static_cast<unsigned>(atoi(getenv("OS2SVC_FUZZ_SEED"))) : 12345u);
  // OS2SVC_FUZZ_LOG names a file that records every call before it is made.
  FILE *log = getenv("OS2SVC_FUZZ_LOG") ? fopen(getenv("OS2SVC_FUZZ_LOG"), "w") : nullptr;
  auto pick = [&](const std::vector<uint32_t> &v) { return v[rng() % v.size()]; };
  static const char *kModules[] = {"DOSCALLS", "NLS", "KVTIO32", "PMWIN", "PMSHAPI"};
  for (int round = 0; round < 300; ++round)
    for (const char *module : kModules)
      for (uint16_t ordinal = 0; ordinal < 1000; ++ordinal) {
        const ApiExport *e = FindExport(module, ordinal);
        if (!e) continue;
        uint32_t args[8];
        for (uint32_t &a : args) {
          switch (rng() % 4) {
            case 0: a = pick(pools.pointers); break;
            case 1: a = pick(pools.strings); break;
            case 2: a = pick(pools.numbers); break;
            // Random values stay below 512 MB: a pointer into the host's own
            // heap is writable memory, which no check can tell from guest data.
            default: a = static_cast<uint32_t>(rng()) % 0x20000000; break;
          }
        }
        // Waits get short time-outs: a valid semaphore may really be waited for.
        if (std::string(module) == "DOSCALLS" && (ordinal == 329 || ordinal == 334)) args[1] &= 1;
        // Random bytes in the scratch page, which also serves as a buffer.
        for (int i = 0; i < 64; ++i) scratch[rng() % 4096] = static_cast<char>(rng() % 3 ? 'a' + rng() % 26 : 0);
        memcpy(scratch, "\xff\xff\xff\xff", 4);
        if (log) {
          fprintf(log, "%s %u %08x %08x %08x %08x %08x %08x %08x %08x\n", module, ordinal, args[0], args[1], args[2],
                  args[3], args[4], args[5], args[6], args[7]);
          fflush(log);
        }
        reinterpret_cast<Entry>(e->entry)(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
      }
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  exit(system(cmd.c_str()) == 0 ? 0 : 3);
}

TEST(FuzzDeathTest, NoEntryFaultsOnArbitraryArguments) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Fuzz(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
