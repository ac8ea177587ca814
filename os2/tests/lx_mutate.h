// The mutations of the LX fuzz corpora: the loader and fixup sections of
// a file (everything in front of its pages) get a few random bytes, and
// one file in ten is cut short.  A seed and a count name a corpus, so the
// fuzz run of os2run and the verdict check of the reader see the same files.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lxfuzz {

inline std::vector<uint8_t> ReadAll(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// End of the tables in front of the pages: the data pages offset of the
// LX header, or the whole file when that cannot be read.
inline size_t TablesEnd(const std::vector<uint8_t> &f) {
  if (f.size() < 0x40) return f.size();
  uint32_t lx = 0;  // a file without an MZ stub starts with the LX header
  if (f[0] == 'M' && f[1] == 'Z') memcpy(&lx, f.data() + 0x3C, 4);
  if (lx + 0x84 > f.size()) return f.size();
  uint32_t pages;
  memcpy(&pages, f.data() + lx + 0x80, 4);
  return pages && pages < f.size() ? pages : f.size();
}

inline void Mutate(std::vector<uint8_t> &f, std::mt19937 &rng) {
  size_t limit = TablesEnd(f);
  int count = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < count && limit; ++i) {
    size_t at = rng() % limit;
    switch (rng() % 5) {
      case 0: f[at] = static_cast<uint8_t>(rng()); break;
      case 1: f[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
      case 2: f[at] = (const uint8_t[]){0x00, 0xFF, 0x7F, 0x80, 0x01}[rng() % 5]; break;
      case 3:
        for (size_t k = 0; k < 4 && at + k < f.size(); ++k) f[at + k] = static_cast<uint8_t>(rng());
        break;
      default:
        for (size_t k = 0; k < 4 && at + k < f.size(); ++k) f[at + k] = 0xFF;
        break;
    }
  }
  if (rng() % 10 == 0) f.resize(rng() % (f.size() + 1));
}

}  // namespace lxfuzz
