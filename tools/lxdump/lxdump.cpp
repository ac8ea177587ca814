// lxdump: prints every table of an LX executable or DLL and checks it.
//
//   lxdump [--strict] [--check] [--no-fixups] FILE...
//
// Exit status: 0 when every file is a well-formed LX module, 1 when one is
// malformed (the message names the table and field), 2 on bad usage or a
// file that cannot be read.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/hostpath.h"
#include "lxdump_print.h"
#include "formats/lx/lx_reader.h"

namespace {

constexpr int kExitMalformed = 1;
constexpr int kExitUsage = 2;

struct Options {
  tv::lx::LxReadOptions read;
  lxdump::PrintOptions print;
  bool checkOnly = false;
  std::vector<std::string> files;
};

void Usage() {
  std::fprintf(stderr,
               "usage: lxdump [--strict] [--check] [--no-fixups] FILE...\n"
               "  --strict     also require the conventions of this toolchain's writer\n"
               "               (MZ counts of the whole file, LX header at 0xA0, pages at\n"
               "               512-byte boundaries, no fixup field at page offset 4090 or more)\n"
               "  --check      print nothing but the verdict\n"
               "  --no-fixups  leave the fixup records out of the dump\n");
}

bool ParseArguments(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--strict")
      options.read.strict = true;
    else if (arg == "--check")
      options.checkOnly = true;
    else if (arg == "--no-fixups")
      options.print.fixups = false;
    else if (arg == "--help" || arg == "-h")
      return false;
    else if (arg.size() > 1 && arg[0] == '-')
      return false;
    else
      options.files.push_back(arg);
  }
  return !options.files.empty();
}

int DumpFile(const std::string &path, const Options &options) {
  std::string content;
  if (!tv::hostpath::ReadFile(path, content)) {
    std::fprintf(stderr, "lxdump: %s: cannot read the file\n", path.c_str());
    return kExitUsage;
  }
  const uint8_t *data = reinterpret_cast<const uint8_t *>(content.data());
  tv::lx::LxFileView view;
  std::string error;
  if (!tv::lx::ReadLxFile(data, content.size(), options.read, view, error)) {
    std::fflush(stdout);
    std::fprintf(stderr, "lxdump: %s: malformed: %s\n", path.c_str(), error.c_str());
    return kExitMalformed;
  }
  if (!options.checkOnly) {
    std::printf("%s: %zu bytes\n", path.c_str(), content.size());
    lxdump::PrintLxFile(view, data, options.print, stdout);
  }
  std::printf("%s: ok%s\n", path.c_str(), options.read.strict ? " (strict)" : "");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    Usage();
    return kExitUsage;
  }
  int status = 0;
  for (const std::string &path : options.files) {
    int result = DumpFile(path, options);
    if (result > status) status = result;
  }
  return status;
}
