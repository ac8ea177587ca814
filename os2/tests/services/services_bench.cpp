// Cost of the most frequent service calls: writes to standard output
// (redirected to the null device), opening and closing a file, looking up a
// name without regard to case, and a mutex request and release.
//
//   os2_services_bench      (figures on standard error)
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "guest/guestmem.h"
#include "kernel/os2path.h"
#include "services_test.h"

namespace os2 {
uint32_t CurrentThreadId() { return 1; }
}  // namespace os2

namespace {

template <class F>
void Measure(const char *what, int rounds, F body) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) body();
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
  fprintf(stderr, "%-40s %10.0f ns\n", what, ns);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/os2benchXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  os2::path::SetDriveRoot('D', tmpl);
  DosSetDefaultDisk(4);
  std::ofstream(std::string(tmpl) + "/Mixed.Case.Name") << "x";
  int null = open("/dev/null", O_WRONLY);
  int saved = dup(1);
  dup2(null, 1);
  uint32_t n, hf, action, mutex;
  char copy[16];
  Measure("guest memory read, 16 bytes", 200000, [&] { os2::guest::Read(copy, "0123456789abcdef", 16); });
  uint32_t nul;
  DosOpen("NUL", &nul, &action, 0, 0, 1, 0x41, nullptr);
  Measure("DosWrite 16 bytes to NUL (no screen)", 200000, [&] { DosWrite(nul, "0123456789abcdef", 16, &n); });
  Measure("DosWrite 16 bytes to handle 1", 200000, [&] { DosWrite(1, "0123456789abcdef", 16, &n); });
  static char big[32768];
  Measure("DosWrite 32 KB to handle 1", 20000, [&] { DosWrite(1, big, sizeof big, &n); });
  Measure("DosOpen + DosClose, exact name", 50000, [&] {
    DosOpen("Mixed.Case.Name", &hf, &action, 0, 0, 1, 0x40, nullptr);
    DosClose(hf);
  });
  Measure("DosOpen + DosClose, other case", 50000, [&] {
    DosOpen("MIXED.CASE.NAME", &hf, &action, 0, 0, 1, 0x40, nullptr);
    DosClose(hf);
  });
  DosCreateMutexSem(nullptr, &mutex, 0, 0);
  Measure("DosRequestMutexSem + DosReleaseMutexSem", 500000, [&] {
    DosRequestMutexSem(mutex, 0xFFFFFFFF);
    DosReleaseMutexSem(mutex);
  });
  dup2(saved, 1);
  std::string cmd = std::string("rm -rf '") + tmpl + "'";
  return system(cmd.c_str()) == 0 ? 0 : 1;
}
