// krw2res: writes the numbered resources of a .KRW file as a .res file
// (the 32-byte-header format that Win32 resource tools read).
//   krw2res input.KRW output.res
// The reader checks every offset of the tree and names the bad field.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/res/res_reader.h"
#include "support/bytes.h"
#include "support/hostpath.h"

namespace {

struct Resource {
  uint32_t type, id;
  std::vector<uint8_t> data;
};

uint32_t Subdirectory(uint32_t entry, const char *what) {
  if (!(entry & tv::res::kWin32SubdirBit)) throw tv::BytesError(std::string(what) + ": offset without subdirectory bit");
  return entry & 0x7FFFFFFFu;
}

// The tree starts at `root`; every offset in it counts from there.  The
// data area behind it holds exactly `total` bytes.
std::vector<Resource> ReadTree(const std::vector<uint8_t> &file, uint32_t root, uint32_t total) {
  std::vector<Resource> out;
  uint64_t dirSize = 16;
  tv::ByteReader r(file.data(), file.size(), root, file.size(), "root directory");
  r.Skip(12);
  uint16_t named = r.U16(), types = r.U16();
  if (named) throw tv::BytesError("root directory: named entries");
  for (uint16_t t = 0; t < types; ++t) {
    uint32_t type = r.U32();
    tv::ByteReader td(file.data(), file.size(), root + Subdirectory(r.U32(), "root entry"), file.size(),
                      "type directory " + std::to_string(type));
    td.Skip(14);
    uint16_t ids = td.U16();
    dirSize += 8 + 16 + 48 * uint64_t(ids);
    for (uint16_t i = 0; i < ids; ++i) {
      uint32_t id = td.U32();
      tv::ByteReader ld(file.data(), file.size(), root + Subdirectory(td.U32(), "id entry") + 20,
                        file.size(), "language entry");
      tv::ByteReader de(file.data(), file.size(), root + ld.U32(), file.size(), "data entry");
      uint32_t offset = de.U32(), size = de.U32();
      tv::ByteReader data(file.data(), file.size(), root + offset, file.size(), "resource data");
      const uint8_t *p = data.Take(size);
      out.push_back({type, id, std::vector<uint8_t>(p, p + size)});
    }
  }
  if (file.size() - root != dirSize + total) throw tv::BytesError("data area: size differs from the total");
  return out;
}

std::vector<Resource> ReadKrw(const std::vector<uint8_t> &file) {
  tv::ByteReader r(file, "resource file header");
  tv::res::NamedLists named;
  if (!tv::res::ReadResourceHead(r, named)) throw tv::BytesError("resource file header: magic");
  r.Skip(2 * tv::res::kTypeCount);  // counts
  uint32_t total = r.U32();
  return ReadTree(file, uint32_t(r.Position()), total);
}

void ResEntry(tv::ByteWriter &w, uint32_t type, uint32_t id, const std::vector<uint8_t> &data) {
  w.U32(uint32_t(data.size()));
  w.U32(32);
  w.U16(0xFFFF);
  w.U16(uint16_t(type));
  w.U16(0xFFFF);
  w.U16(uint16_t(id));
  w.U32(0);       // data version
  w.U16(0x1030);  // moveable, pure, discardable
  w.U16(0);       // language
  w.U32(0);       // version
  w.U32(0);       // characteristics
  w.Raw(data.data(), data.size());
  w.PadTo(4);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: krw2res input.KRW output.res\n");
    return 2;
  }
  std::string text;
  if (!tv::hostpath::ReadFile(argv[1], text)) {
    std::fprintf(stderr, "krw2res: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> file(text.begin(), text.end());
  try {
    tv::ByteWriter w;
    ResEntry(w, 0, 0, {});
    for (const Resource &res : ReadKrw(file)) ResEntry(w, res.type, res.id, res.data);
    if (!tv::hostpath::WriteFileAtomic(argv[2], w.Bytes().data(), w.Bytes().size())) {
      std::fprintf(stderr, "krw2res: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const tv::BytesError &e) {
    std::fprintf(stderr, "krw2res: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
