// pedump: prints every header and table of a 32-bit PE executable or DLL
// and checks it.
//
//   pedump [--check] FILE...
//
// Exit status: 0 when every file is well-formed, 1 when one is malformed
// (the message names the table and field), 2 on bad usage or a file that
// cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/pe/pe_reader.h"
#include "support/hostpath.h"
#include "pedump_print.h"

namespace {

constexpr int kExitMalformed = 1;
constexpr int kExitUsage = 2;

void Usage() {
  std::fprintf(stderr,
               "usage: pedump [--check] FILE...\n"
               "  --check  print nothing but the verdict\n");
}

int DumpFile(const std::string &path, bool checkOnly) {
  std::string content;
  if (!tv::hostpath::ReadFile(path, content)) {
    std::fprintf(stderr, "pedump: %s: cannot read the file\n", path.c_str());
    return kExitUsage;
  }
  std::vector<uint8_t> bytes(content.begin(), content.end());
  tv::pe::PeFile file;
  try {
    file = tv::pe::ReadPeFile(bytes);
  } catch (const tv::pe::PeReadError &e) {
    std::fflush(stdout);
    std::fprintf(stderr, "pedump: %s: malformed: %s\n", path.c_str(), e.what());
    return kExitMalformed;
  }
  if (!checkOnly) {
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    pedump::PrintPeFile(file, stdout);
  }
  std::printf("%s: ok\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  bool checkOnly = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check") {
      checkOnly = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      Usage();
      return kExitUsage;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    Usage();
    return kExitUsage;
  }
  int status = 0;
  for (const std::string &path : files) {
    int result = DumpFile(path, checkOnly);
    if (result > status) status = result;
  }
  return status;
}
