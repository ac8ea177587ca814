// os2run: loads an OS/2 LX program with the DLLs it needs and runs it.
//
//   os2run [-L dirs | --libpath=dirs] [--load-only] [--boot-drive=L:dir] [--user-profile=file]
//          [--pm-script=FILE] [--pm-trace=FILE] [--pm-tree=FILE] [--pm-picture=FILE]
//          [--pm-picture-window=PATH] [--display] [--] PROGRAM.EXE [arguments...]
//
// --load-only loads the program and its DLLs with all fixups and stops
// before any of their code runs (to check files).  --boot-drive makes
// drive L the boot drive (which DosQuerySysInfo names) and maps it to the
// host directory dir.
// DLLs are searched in the program's directory, then in the directories
// of -L/--libpath and of the environment variable OS2RUN_LIBPATH
// (separated by ';' or ':').
// --user-profile (or the environment variable OS2RUN_USER_PROFILE) names
// the host file that the user profile is read from (os2/README.md).
// --pm-script feeds a Presentation Manager program the input of a script,
// --pm-trace writes every message its windows receive, --pm-tree the
// dumps of its window tree, --pm-picture a PNG of the desktop (or of the
// window --pm-picture-window names) as the program leaves it
// (pm/harness.h).  --display shows the desktop in an X window whose mouse
// and keyboard the program gets (pm/live.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "guest/exit_codes.h"
#include "kernel/os2path.h"
#include "kernel/startup.h"
#include "pm/harness.h"
#include "pm/profiles.h"

namespace {

void SplitPath(const char *text, std::vector<std::string> *out) {
  std::string item;
  for (const char *p = text;; ++p) {
    if (*p == ';' || *p == ':' || *p == 0) {
      if (!item.empty()) out->push_back(item);
      item.clear();
      if (*p == 0) break;
    } else {
      item.push_back(*p);
    }
  }
}

int Usage() {
  fprintf(stderr,
          "usage: os2run [-L dirs | --libpath=dirs] [--load-only] [--boot-drive=L:dir] [--user-profile=file]\n"
          "              [--pm-script=FILE] [--pm-trace=FILE] [--pm-tree=FILE] [--pm-picture=FILE]\n"
          "              [--pm-picture-window=PATH] [--display] [--] PROGRAM.EXE [arguments...]\n");
  return os2::kExitUsage;
}

}  // namespace

int main(int argc, char **argv) {
  os2::StartRequest request;
  const char *userProfile = getenv("OS2RUN_USER_PROFILE");
  os2::pm::HarnessOptions harness;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (strcmp(argv[i], "--load-only") == 0)
      request.loadOnly = true;
    else if (strcmp(argv[i], "-L") == 0 && i + 1 < argc)
      SplitPath(argv[++i], &request.libraryPath);
    else if (strncmp(argv[i], "--libpath=", 10) == 0)
      SplitPath(argv[i] + 10, &request.libraryPath);
    else if (strncmp(argv[i], "--boot-drive=", 13) == 0) {
      const char *spec = argv[i] + 13;
      if (!spec[0] || spec[1] != ':' || !spec[2] || !os2::path::SetBootDrive(spec[0], spec + 2)) return Usage();
    } else if (strncmp(argv[i], "--user-profile=", 15) == 0)
      userProfile = argv[i] + 15;
    else if (strncmp(argv[i], "--pm-script=", 12) == 0)
      harness.script = argv[i] + 12;
    else if (strncmp(argv[i], "--pm-trace=", 11) == 0)
      harness.trace = argv[i] + 11;
    else if (strncmp(argv[i], "--pm-tree=", 10) == 0)
      harness.tree = argv[i] + 10;
    else if (strncmp(argv[i], "--pm-picture=", 13) == 0)
      harness.picture = argv[i] + 13;
    else if (strncmp(argv[i], "--pm-picture-window=", 20) == 0)
      harness.pictureWindow = argv[i] + 20;
    else if (strcmp(argv[i], "--display") == 0)
      harness.display = true;
    else
      return Usage();
  }
  if (i >= argc) return Usage();
  const char *base = strrchr(argv[i], '/');
  harness.title = std::string("os2run ") + (base ? base + 1 : argv[i]);
  std::string reason;
  if (userProfile && *userProfile && !os2::LoadUserProfile(userProfile, &reason)) {
    fprintf(stderr, "os2run: %s\n", reason.c_str());
    return os2::kExitUsage;
  }
  if (!os2::pm::ConfigureHarness(harness, &reason)) {
    fprintf(stderr, "os2run: %s\n", reason.c_str());
    return os2::kExitUsage;
  }
  if (const char *env = getenv("OS2RUN_LIBPATH")) SplitPath(env, &request.libraryPath);
  request.programPath = argv[i];
  for (++i; i < argc; ++i) request.arguments.push_back(argv[i]);
  return os2::RunProgram(request);
}
