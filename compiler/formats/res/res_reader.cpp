// Reading the header, the named lists and the numbered part of a resource
// file.
#include "formats/res/res_reader.h"

#include <algorithm>

namespace tv::res {

namespace {

uint16_t Word(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

void ReadNamedList(ByteReader &r, std::vector<NamedResource> &list) {
  uint16_t count = r.U16();
  for (uint16_t i = 0; i < count; ++i) {
    NamedResource node;
    uint32_t size = r.U32();
    node.name = r.PText();
    const uint8_t *p = r.Take(size);
    node.data.assign(p, p + size);
    list.push_back(std::move(node));
  }
}

// A subdirectory header's count of numbered entries; `named` is set when
// it has named ones.
uint16_t IdEntries(const uint8_t *header, bool &named) {
  if (Word(header + 12) != 0) named = true;
  return Word(header + 14);
}

// One entry per counted resource.
void ReadOs2Directory(ByteReader &r, ResourceFileRecord &file) {
  uint32_t n = 0;
  for (uint16_t c : file.counts) n += c;
  if (n > 0xFFFF) throw BytesError("directory");
  file.entryCount = uint16_t(n);
  file.entries.resize(n);
  for (TResDirEntry &e : file.entries) {
    e.type = r.U16();
    e.id = r.U16();
    e.size = r.U32();
    r.U16();
    e.object = 0;
    e.offset = r.U32();
  }
}

// root, one entry per type, then per type its subdirectory, the entries of
// its resources and their 40-byte language and data parts; false when
// any level has named entries.
bool ReadWin32Directory(ByteReader &r, ResourceFileRecord &file) {
  uint64_t start = r.Position();
  bool named = false;
  r.Copy(file.root.data(), 16);
  file.types.resize(IdEntries(file.root.data(), named));
  for (Win32TypeEntry &t : file.types) r.Copy(t.entry.data(), 8);
  for (Win32TypeEntry &t : file.types) {
    r.Copy(t.subdirectory.data(), 16);
    t.resources.resize(IdEntries(t.subdirectory.data(), named));
    for (Win32ResourceLeaf &leaf : t.resources) r.Copy(leaf.entry.data(), 8);
    for (Win32ResourceLeaf &leaf : t.resources) r.Copy(leaf.parts.data(), 40);
  }
  file.hasRoot = true;
  file.dirSize = uint32_t(r.Position() - start);
  return !named;
}

}  // namespace

bool ReadResourceHead(ByteReader &r, NamedLists &lists) {
  if (r.U16() != kMagic) return false;
  r.Seek(r.U32());
  ReadNamedList(r, lists.icons);
  ReadNamedList(r, lists.bitmaps);
  ReadNamedList(r, lists.strings);
  return true;
}

BodyRead ReadResourceBody(ByteReader &r, bool win32, ResourceFileRecord &file) {
  for (uint16_t &c : file.counts) c = r.U16();
  file.totalSize = r.U32();
  if (std::all_of(file.counts.begin(), file.counts.end(), [](uint16_t c) { return c == 0; }))
    return BodyRead::kEmpty;
  if (win32) {
    if (!ReadWin32Directory(r, file)) return BodyRead::kNamedEntries;
  } else {
    ReadOs2Directory(r, file);
  }
  if (file.totalSize == 0) return BodyRead::kNoData;
  const uint8_t *data = r.Take(file.totalSize);
  file.data.assign(data, data + file.totalSize);
  return BodyRead::kRead;
}

}  // namespace tv::res
