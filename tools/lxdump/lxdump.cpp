// lxdump: prints every table of an LX executable or DLL and checks it.
//
//   lxdump [--strict] [--check] [--no-fixups] FILE...
//
// Exit status: 0 when every file is a well-formed LX module, 1 when one is
// malformed (the message names the table and field), 2 on bad usage or a
// file that cannot be read.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// A file mapped for reading: the reader reaches the parts it reads, and
// the pages of a large file are read as they are reached, not all at
// once into memory.
class MappedFile {
 public:
  ~MappedFile() {
    if (data_) munmap(data_, size_);
  }
  // False with the reason when the file cannot be read.  It is opened
  // without waiting (a FIFO would wait for a writer for ever) and must be
  // a regular file.
  bool Open(const std::string &path, std::string &why) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(strerror(errno), why);
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) why = strerror(errno);
    else if (!S_ISREG(st.st_mode)) ok = Fail("not a regular file", why);
    else if (st.st_size > 0) {
      size_ = static_cast<size_t>(st.st_size);
      data_ = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data_ == MAP_FAILED) {
        data_ = nullptr;
        ok = Fail(strerror(errno), why);
      }
    }
    close(fd);
    return ok;
  }
  const uint8_t *data() const { return data_ ? static_cast<const uint8_t *>(data_) : &empty_; }
  size_t size() const { return data_ ? size_ : 0; }

 private:
  static bool Fail(const char *text, std::string &why) {
    why = text;
    return false;
  }
  void *data_ = nullptr;
  size_t size_ = 0;
  uint8_t empty_ = 0;
};

int DumpFile(const std::string &path, const Options &options) {
  MappedFile file;
  std::string why;
  if (!file.Open(path, why)) {
    std::fprintf(stderr, "lxdump: %s: cannot read the file: %s\n", path.c_str(), why.c_str());
    return kExitUsage;
  }
  const uint8_t *data = file.data();
  tv::lx::LxFileView view;
  std::string error;
  if (!tv::lx::ReadLxFile(data, file.size(), options.read, view, error)) {
    std::fflush(stdout);
    std::fprintf(stderr, "lxdump: %s: malformed: %s\n", path.c_str(), error.c_str());
    return kExitMalformed;
  }
  if (!options.checkOnly) {
    std::printf("%s: %zu bytes\n", path.c_str(), file.size());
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
