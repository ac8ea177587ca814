// tvudump: shows what a unit file (.TVU / .TVW) holds: the header fields,
// the used-unit list with the header checksums it was compiled against,
// the names of the name pool, and the type and declaration pools as
// offset-annotated bytes.  The file is checked as the compiler checks it;
// a damaged file is reported with the reason and exit code 1.
//
//   tvudump [-x] FILE...      -x: also dump the pools in hex
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "units/unit_file.h"

using namespace tv::unit;

namespace {

void Hex(const char *title, const std::vector<uint8_t> &pool) {
  std::printf("%s (%zu bytes):\n", title, pool.size());
  for (size_t at = 0; at < pool.size(); at += 16) {
    std::printf("  %06zx ", at);
    for (size_t i = at; i < at + 16 && i < pool.size(); ++i) std::printf(" %02x", pool[i]);
    std::printf("\n");
  }
}

void Names(const std::vector<uint8_t> &pool) {
  std::printf("names:\n");
  for (size_t at = 1; at < pool.size();) {
    size_t n = strnlen(reinterpret_cast<const char *>(pool.data() + at), pool.size() - at);
    std::printf("  %6zu  %.*s\n", at, int(n), reinterpret_cast<const char *>(pool.data() + at));
    at += n + 1;
  }
}

void Header(const UnitHeaderRecord &h) {
  std::printf("magic      %.5s\nunit       %s (%s)\n", h.Magic, h.Name, h.MixedName);
  std::printf("used units %u   linked units %u\n", h.UsedCount, h.LinkedCount);
  std::printf("checksum   %08x\n", h.Checksum);
  std::printf("pools      names %u  types %u  declarations %u\n", h.NamePoolSize, h.TypePoolSize, h.DeclPoolSize);
  std::printf("link       at %u, %u bytes (link pool %u, labels %u, fixups %u, code image at %u)\n", h.LinkPos,
              h.LinkLength, h.LinkPoolLength, h.LabelCount, h.FixupCount, h.CodeImagePos);
  std::printf("data       initialised %u at %u, uninitialised %u, thread-local %u\n", h.InitDataSize,
              h.InitDataOffset, h.UninitDataSize, h.ThreadVarSize);
  std::printf("symbols    at %u\n", h.SymbolInfoPos);
}

int Dump(const std::string &path, bool hex) {
  std::vector<uint8_t> image;
  if (!ReadFilePrefix(path, size_t(1) << 31, image)) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return 1;
  }
  tv::Target target = image.size() >= 4 && image[2] == 'W' ? tv::Target::Win32 : tv::Target::OS2;
  try {
    ParsedUnitFile f = ParseUnitFile(image, target);
    std::printf("%s\n", path.c_str());
    Header(f.header);
    for (const UsedUnitEntry &u : f.used)
      std::printf("uses       %s (checksum %08x)\n", u.name.c_str(), HeaderFromBytes(u.header.data()).Checksum);
    Names(f.pools.names);
    if (hex) {
      Hex("type pool", f.pools.types);
      Hex("declaration pool", f.pools.decls);
    }
  } catch (const UnitFormatError &e) {
    std::fprintf(stderr, "%s: %s%s (%s)\n", path.c_str(), kIllegalUnitFile, path.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  bool hex = false;
  int status = 0, files = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-x") == 0) {
      hex = true;
      continue;
    }
    status |= Dump(argv[i], hex);
    ++files;
  }
  if (files == 0) {
    std::fprintf(stderr, "usage: tvudump [-x] FILE...\n");
    return 2;
  }
  return status;
}
