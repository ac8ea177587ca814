// Start of an OS/2 program: the process information block with the
// command-line and environment blocks, thread 1, the DLL initialisation and
// the call of the program's entry.
#pragma once

#include <string>
#include <vector>

namespace os2 {

struct StartRequest {
  std::string programPath;             // host path
  std::vector<std::string> arguments;  // behind the program name
  std::vector<std::string> libraryPath;
  bool loadOnly = false;  // load and check everything, run no guest code
};

// Loads and runs the program; returns only when it cannot be started,
// with the exit code for that.
int RunProgram(const StartRequest &request);

}  // namespace os2
