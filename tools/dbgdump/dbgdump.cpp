// dbgdump: prints every subsection of the debug block of an LX or PE file
// (or of a raw NB04/FB09 block) and checks it.
//
//   dbgdump [--check] FILE...
//
// Exit status: 0 when every file's block is well formed, 1 when one is
// malformed (the message names the subsection and field), 2 on bad usage or
// a file that cannot be read, 3 when a file carries no debug block.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "formats/debug/debug_error.h"
#include "formats/debug/debug_locate.h"
#include "formats/debug/debug_reader.h"
#include "support/hostpath.h"

namespace {

constexpr int kExitMalformed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoBlock = 3;

using tv::debug::DebugBlockKind;

int DumpBlock(const std::string &path, const uint8_t *data, size_t size, bool checkOnly) {
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(data, size);
  if (place.kind == DebugBlockKind::None) {
    std::fprintf(stderr, "dbgdump: %s: no debug block\n", path.c_str());
    return kExitNoBlock;
  }
  const uint8_t *block = data + place.offset;
  if (!checkOnly)
    std::cout << path << ": block at " << place.offset << ", " << place.size << " bytes ("
              << place.how << ")\n";
  if (place.kind == DebugBlockKind::Nb04) {
    tv::debug::Nb04Contents c = tv::debug::ReadNb04Block(block, place.size);
    if (!checkOnly) tv::debug::PrintNb04(std::cout, c);
  } else {
    tv::debug::Fb09Contents c = tv::debug::ReadFb09Block(block, place.size);
    if (!checkOnly) tv::debug::PrintFb09(std::cout, c);
  }
  std::cout << path << ": ok" << std::endl;
  return 0;
}

int DumpFile(const std::string &path, bool checkOnly) {
  std::string content;
  std::optional<std::string> found = tv::hostpath::FindFile(path);
  if (!found || !tv::hostpath::ReadFile(*found, content)) {
    std::fprintf(stderr, "dbgdump: %s: cannot read the file\n", path.c_str());
    return kExitUsage;
  }
  try {
    return DumpBlock(path, reinterpret_cast<const uint8_t *>(content.data()), content.size(), checkOnly);
  } catch (const tv::debug::DebugFormatError &e) {
    std::cout.flush();
    std::fprintf(stderr, "dbgdump: %s: malformed: %s\n", path.c_str(), e.what());
    return kExitMalformed;
  }
}

}  // namespace

int main(int argc, char **argv) {
  bool checkOnly = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--check") {
      checkOnly = true;
    } else if (!arg.empty() && arg[0] == '-') {
      files.clear();
      break;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: dbgdump [--check] FILE...\n");
    return kExitUsage;
  }
  int status = 0;
  for (const std::string &f : files) {
    int s = DumpFile(f, checkOnly);
    if (s > status) status = s;
  }
  return status;
}
