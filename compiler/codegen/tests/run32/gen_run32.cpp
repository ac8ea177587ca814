// Runs generated 32-bit code for the code generator's tests: the code
// image (argv[1]) is mapped where an OS/2 program's code object lies
// (0x10000), then every line "offset a b c" of standard input calls the
// CDECL function at that offset with three LongInt arguments and prints
// its LongInt result.  Built with -m32.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_run32 code-image\n");
    return 2;
  }
  std::FILE *f = std::fopen(argv[1], "rb");
  if (!f) {
    std::perror(argv[1]);
    return 2;
  }
  std::vector<unsigned char> code;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) code.push_back(static_cast<unsigned char>(ch));
  std::fclose(f);
  size_t size = (code.size() + 4095) & ~size_t(4095);
  void *at = mmap(reinterpret_cast<void *>(0x10000), size ? size : 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (at == MAP_FAILED || at != reinterpret_cast<void *>(0x10000)) {
    std::perror("mmap");
    return 2;
  }
  unsigned char *base = static_cast<unsigned char *>(at);
  for (size_t i = 0; i < code.size(); ++i) base[i] = code[i];
  unsigned offset;
  int32_t a, b, c;
  using Fn = int32_t (*)(int32_t, int32_t, int32_t);
  while (std::scanf("%u %d %d %d", &offset, &a, &b, &c) == 4) {
    if (offset >= code.size()) return 3;
    Fn fn = reinterpret_cast<Fn>(base + offset);
    std::printf("%d\n", fn(a, b, c));
    std::fflush(stdout);
  }
  return 0;
}
