// The verdicts of the LX reader's profiles agree on the fuzz corpora: every
// mutated file that lxdump accepts (without --strict) os2run's loader
// accepts, and the other way round, apart from the well-formed files the
// loader cannot run: a device driver, a module without objects or with
// more than 255, compressed pages, and a fixup field that starts on the
// page before its object's first page (lxdump notes that as a breach of
// our writer's conventions; the loader would patch bytes outside the
// object).
//
//   lx_verdicts SEED COUNT FILE.EXE [FILE.DLL ...]
// draws the same files as `lx_fuzz OS2RUN SEED COUNT FILE...`.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "formats/lx/lx_reader.h"
#include "lx_mutate.h"
#include "lx_reader.h"

namespace {

bool IsDocumentedException(const std::string &loaderError) {
  for (const char *limit : {"is a device driver", "objectCount (0x44)", "compressed pages are not supported"})
    if (loaderError.find(limit) != std::string::npos) return true;
  return loaderError.find("field source offset: -") != std::string::npos &&
         loaderError.find("a field outside object") != std::string::npos;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: lx_verdicts SEED COUNT FILE.EXE [FILE.DLL ...]\n");
    return 2;
  }
  std::mt19937 rng(static_cast<uint32_t>(strtoul(argv[1], nullptr, 0)));
  int count = atoi(argv[2]);
  std::vector<std::string> files(argv + 3, argv + argc);
  int accepted = 0, excepted = 0, disagreements = 0;
  for (int i = 0; i < count; ++i) {
    size_t pick = rng() % files.size();
    std::vector<uint8_t> bytes = lxfuzz::ReadAll(files[pick]);
    lxfuzz::Mutate(bytes, rng);
    tv::lx::LxFileView view;
    std::string dumpError, loaderError;
    bool dump = tv::lx::ReadLxFile(bytes.data(), bytes.size(), tv::lx::LxReadOptions{}, view, dumpError);
    os2::LxModule module;
    bool loader = os2::ReadLxModule(bytes, &module, &loaderError);
    accepted += loader;
    if (dump == loader) continue;
    if (dump && IsDocumentedException(loaderError)) {
      printf("file %d: the loader cannot run it: %s\n", i, loaderError.c_str());
      ++excepted;
      continue;
    }
    ++disagreements;
    fprintf(stderr, "file %d (a mutated %s): lxdump %s, the loader %s\n", i, files[pick].c_str(),
            dump ? "accepts" : ("refuses: " + dumpError).c_str(), loader ? "accepts" : ("refuses: " + loaderError).c_str());
  }
  printf("%d files: %d accepted by both, %d documented exceptions, %d disagreements\n", count, accepted, excepted,
         disagreements);
  return disagreements ? 1 : 0;
}
