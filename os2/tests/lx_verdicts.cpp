// The verdicts on the LX fuzz corpora agree: every mutated file that
// lxdump accepts (without --strict) os2run's loader accepts, and the other
// way round, apart from the well-formed files the loader cannot run: a
// device driver, a module without objects or with more than 255,
// compressed pages, and a fixup field that starts on the page before its
// object's first page (lxdump notes that as a breach of our writer's
// conventions; the loader would patch bytes outside the object).
//
// Each file is read with the reader's dump profile and through os2run's
// adapter (the loader profile); given OS2RUN, os2run --load-only runs on
// it as well, where a missing DLL or import (exit 242) says nothing about
// the file's form and a loader-only refusal must be exit 241.
//
//   lx_verdicts [--os2run OS2RUN] SEED COUNT FILE.EXE [FILE.DLL ...]
// draws the same files as `lx_fuzz OS2RUN SEED COUNT FILE...`.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "formats/lx/lx_reader.h"
#include "loader/lx_reader.h"
#include "lx_mutate.h"

namespace {

constexpr int kBadFormat = 241, kMissingImport = 242;

bool IsDocumentedException(const std::string &loaderError) {
  for (const char *limit : {"is a device driver", "objectCount (0x44)", "compressed pages are not supported"})
    if (loaderError.find(limit) != std::string::npos) return true;
  return loaderError.find("field source offset: -") != std::string::npos &&
         loaderError.find("a field outside object") != std::string::npos;
}

struct Verdicts {
  bool dump = false, loader = false;
  std::string dumpError, loaderError;
  int os2run = 0;  // exit code of os2run --load-only; 0 when not run
};

// Empty when the verdicts agree; else what disagrees.
std::string Disagreement(const Verdicts &v, bool ranOs2run) {
  bool excepted = v.dump && !v.loader && IsDocumentedException(v.loaderError);
  if (v.dump != v.loader && !excepted)
    return std::string("lxdump ") + (v.dump ? "accepts" : "refuses: " + v.dumpError) + ", the loader " +
           (v.loader ? "accepts" : "refuses: " + v.loaderError);
  if (!ranOs2run || v.os2run == kMissingImport) return "";
  bool wanted = v.loader ? v.os2run == 0 : v.os2run == kBadFormat;
  if (!wanted) return "the loader " + std::string(v.loader ? "accepts" : "refuses") + ", os2run exits " + std::to_string(v.os2run);
  return "";
}

}  // namespace

int main(int argc, char **argv) {
  std::string os2run;
  if (argc > 2 && std::string(argv[1]) == "--os2run") {
    os2run = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: lx_verdicts [--os2run OS2RUN] SEED COUNT FILE.EXE [FILE.DLL ...]\n");
    return 2;
  }
  std::mt19937 rng(static_cast<uint32_t>(strtoul(argv[1], nullptr, 0)));
  int count = atoi(argv[2]);
  std::vector<std::string> files(argv + 3, argv + argc);
  char dirTemplate[] = "/tmp/lx_verdicts_XXXXXX";
  std::string dir = os2run.empty() ? "" : (mkdtemp(dirTemplate) ? dirTemplate : "");
  if (!os2run.empty() && dir.empty()) return 2;
  int accepted = 0, excepted = 0, disagreements = 0;
  for (int i = 0; i < count; ++i) {
    size_t pick = rng() % files.size();
    std::vector<uint8_t> bytes = lxfuzz::ReadAll(files[pick]);
    lxfuzz::Mutate(bytes, rng);
    Verdicts v;
    tv::lx::LxFileView view;
    v.dump = tv::lx::ReadLxFile(bytes.data(), bytes.size(), tv::lx::LxReadOptions{}, view, v.dumpError);
    os2::LxModule module;
    v.loader = os2::ReadLxModule(bytes, &module, &v.loaderError);
    if (!os2run.empty()) {
      for (const std::string &f : files) lxfuzz::WriteAll(dir + "/" + lxfuzz::BaseName(f), lxfuzz::ReadAll(f));
      lxfuzz::WriteAll(dir + "/" + lxfuzz::BaseName(files[pick]), bytes);
      v.os2run = lxfuzz::Run(os2run, dir + "/" + lxfuzz::BaseName(files[0]), true);
    }
    accepted += v.dump && v.loader;
    std::string problem = Disagreement(v, !os2run.empty());
    if (!problem.empty()) {
      ++disagreements;
      fprintf(stderr, "file %d (a mutated %s): %s\n", i, files[pick].c_str(), problem.c_str());
    } else if (v.dump != v.loader) {
      printf("file %d: the loader cannot run it: %s\n", i, v.loaderError.c_str());
      ++excepted;
    }
  }
  if (!dir.empty()) {
    for (const std::string &f : files) unlink((dir + "/" + lxfuzz::BaseName(f)).c_str());
    rmdir(dir.c_str());
  }
  printf("%d files: %d accepted by both, %d documented exceptions, %d disagreements\n", count, accepted, excepted,
         disagreements);
  return disagreements ? 1 : 0;
}
