// The mutations of the LX fuzz corpora: the loader and fixup sections of
// a file (everything in front of its pages) get a few random bytes, and
// one file in ten is cut short.  A seed and a count name a corpus, so the
// fuzz run of os2run and the verdict check of the reader see the same files;
// Run starts os2run on one of them.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lxfuzz {

inline std::vector<uint8_t> ReadAll(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// End of the tables in front of the pages: the data pages offset of the
// LX header, or the whole file when that cannot be read.
inline size_t TablesEnd(const std::vector<uint8_t> &f) {
  if (f.size() < 0x40) return f.size();
  uint32_t lx = 0;  // a file without an MZ stub starts with the LX header
  if (f[0] == 'M' && f[1] == 'Z') memcpy(&lx, f.data() + 0x3C, 4);
  if (lx + 0x84 > f.size()) return f.size();
  uint32_t pages;
  memcpy(&pages, f.data() + lx + 0x80, 4);
  return pages && pages < f.size() ? pages : f.size();
}

inline void Mutate(std::vector<uint8_t> &f, std::mt19937 &rng) {
  size_t limit = TablesEnd(f);
  int count = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < count && limit; ++i) {
    size_t at = rng() % limit;
    switch (rng() % 5) {
      case 0: f[at] = static_cast<uint8_t>(rng()); break;
      case 1: f[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
      case 2: f[at] = (const uint8_t[]){0x00, 0xFF, 0x7F, 0x80, 0x01}[rng() % 5]; break;
      case 3:
        for (size_t k = 0; k < 4 && at + k < f.size(); ++k) f[at + k] = static_cast<uint8_t>(rng());
        break;
      default:
        for (size_t k = 0; k < 4 && at + k < f.size(); ++k) f[at + k] = 0xFF;
        break;
    }
  }
  if (rng() % 10 == 0) f.resize(rng() % (f.size() + 1));
}

constexpr int kTimeoutMs = 3000;

inline std::string BaseName(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs os2run on the program; returns the exit code, -signal, or 1000 for
// a timeout.
inline int Run(const std::string &os2run, const std::string &program, bool loadOnly) {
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

}  // namespace lxfuzz
