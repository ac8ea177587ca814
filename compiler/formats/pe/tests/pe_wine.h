// Running test programs under Wine: one prefix in the build directory,
// made by the first test that needs it (the PE writer's and the linker's
// tests share it), and a run that captures standard output.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "pe_test_util.h"

namespace tv::pe::test {

// Shared by every test process: a prefix is over half a gigabyte, so one
// per process (each case runs in a process of its own) fills the disk.
inline std::string SharedWineDir() {
  std::filesystem::create_directories(PE_TEST_WORK);
  return PE_TEST_WORK;
}

inline std::string WinePrefix() { return SharedWineDir() + "/wineprefix"; }

inline std::string WineEnv() {
  return "WINEPREFIX='" + WinePrefix() + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
}

inline bool HaveWine() {
  int status = 0;
  RunCapture("command -v wine", status);
  return status == 0;
}

// Makes the prefix unless it exists and starts a server that outlives each
// program by a few seconds, keeping Wine's services up between the runs.
// Empty when all went well, else what failed.
inline std::string PrepareWinePrefix() {
  std::string failure;
  // (Close-on-exec: a server started under the lock would hold it.)
  int lock = open((SharedWineDir() + "/wineprefix.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  if (access((WinePrefix() + "/system.reg").c_str(), F_OK) != 0) {
    std::string log = SharedWineDir() + "/wineboot.log";
    int status = std::system((WineEnv() + "timeout 180 wineboot -i </dev/null >'" + log + "' 2>&1").c_str());
    if (status != 0) {
      std::ifstream in(log);
      failure = "wineboot failed: " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Its server lingers for a moment; the longer-lived one follows it.
    std::system((WineEnv() + "timeout 30 wineserver -w </dev/null >/dev/null 2>&1").c_str());
  }
  // (Not through a pipe: the server keeps the descriptors it starts with.
  // It fails when a server runs already, which serves as well.)
  if (failure.empty() && std::system((WineEnv() + "wineserver -p10 </dev/null >/dev/null 2>&1").c_str()) < 0)
    failure = "wineserver did not start";
  if (lock >= 0) close(lock);
  return failure;
}

// Runs the program at `path`; its standard output in `out`, the exit
// status back.  The output goes to a file: Wine's services, started by the
// first program, inherit its descriptors and would hold a pipe open.
inline int RunUnderWine(const std::string &path, std::string &out) {
  std::string outPath = path + ".out";
  int rc = std::system((WineEnv() + "timeout 120 wine '" + path + "' </dev/null >'" + outPath + "' 2>/dev/null").c_str());
  std::ifstream in(outPath, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), {});
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace tv::pe::test
