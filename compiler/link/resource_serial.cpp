#include "link/resource_serial.h"

namespace tv {

namespace {

// Texts and byte runs carry their length in front (16 or 32 bits): names
// of resource files may be longer than a short string.
void Text(ByteWriter &w, const std::string &s) {
  if (s.size() > 0xFFFF) throw BytesError("link section: text of " + std::to_string(s.size()) + " bytes");
  w.U16(uint16_t(s.size()));
  w.Raw(s.data(), s.size());
}
std::string Text(ByteReader &r) { return r.Text(r.U16()); }

void Bytes(ByteWriter &w, const std::vector<uint8_t> &b) {
  w.U32(uint32_t(b.size()));
  w.Raw(b.data(), b.size());
}
std::vector<uint8_t> Bytes(ByteReader &r) {
  uint32_t n = r.U32();
  const uint8_t *p = r.Take(n);
  return std::vector<uint8_t>(p, p + n);
}

template <size_t N>
void Array(ByteReader &r, std::array<uint8_t, N> &a) {
  r.Copy(a.data(), N);
}

uint16_t Count(size_t n, const char *what) {
  if (n > 0xFFFF) throw BytesError(std::string("link section: too many ") + what);
  return uint16_t(n);
}

void WriteNamed(ByteWriter &w, const std::vector<NamedResource> &list) {
  w.U32(uint32_t(list.size()));
  for (const NamedResource &n : list) {
    Text(w, n.name);
    Bytes(w, n.data);
  }
}
void ReadNamed(ByteReader &r, std::vector<NamedResource> &list) {
  uint32_t n = r.U32();
  for (uint32_t i = 0; i < n; ++i) {
    NamedResource node;
    node.name = Text(r);
    node.data = Bytes(r);
    list.push_back(std::move(node));
  }
}

void WriteTypes(ByteWriter &w, const std::vector<Win32TypeEntry> &types) {
  w.U16(Count(types.size(), "resource types"));
  for (const Win32TypeEntry &t : types) {
    w.Raw(t.entry.data(), 8);
    w.Raw(t.subdirectory.data(), 16);
    w.U16(Count(t.resources.size(), "resources"));
    for (const Win32ResourceLeaf &l : t.resources) {
      w.Raw(l.entry.data(), 8);
      w.Raw(l.parts.data(), 40);
    }
  }
}
void ReadTypes(ByteReader &r, std::vector<Win32TypeEntry> &types) {
  types.resize(r.U16());
  for (Win32TypeEntry &t : types) {
    Array(r, t.entry);
    Array(r, t.subdirectory);
    t.resources.resize(r.U16());
    for (Win32ResourceLeaf &l : t.resources) {
      Array(r, l.entry);
      Array(r, l.parts);
    }
  }
}

void WriteFile(ByteWriter &w, const ResourceFileRecord &f) {
  Text(w, f.name);
  for (uint16_t c : f.counts) w.U16(c);
  w.U32(f.totalSize);
  w.U16(f.entryCount);
  Bytes(w, f.data);
  w.U32(uint32_t(f.entries.size()));
  for (const TResDirEntry &e : f.entries) w.Raw(&e, sizeof e);
  w.U8(f.hasRoot);
  w.Raw(f.root.data(), 16);
  WriteTypes(w, f.types);
  w.U32(f.dirSize);
}
ResourceFileRecord ReadFile(ByteReader &r) {
  ResourceFileRecord f;
  f.name = Text(r);
  for (uint16_t &c : f.counts) c = r.U16();
  f.totalSize = r.U32();
  f.entryCount = r.U16();
  f.data = Bytes(r);
  uint32_t n = r.U32();
  if (n > r.Left() / sizeof(TResDirEntry)) throw BytesError("link section: resource directory count");
  f.entries.resize(n);
  for (TResDirEntry &e : f.entries) r.Copy(&e, sizeof e);
  f.hasRoot = r.U8() != 0;
  Array(r, f.root);
  ReadTypes(r, f.types);
  f.dirSize = r.U32();
  return f;
}

void WriteExports(ByteWriter &w, const ExportList &list) {
  w.U16(Count(list.Entries().size(), "exports"));
  for (const ExportRecord &e : list.Entries()) {
    Text(w, e.name);
    Text(w, e.exportedName);
    w.U16(e.ordinal);
    w.U8(uint8_t(e.object));
  }
}
void ReadExports(ByteReader &r, ExportList &list) {
  uint16_t n = r.U16();
  for (uint16_t i = 0; i < n; ++i) {
    ExportRecord e;
    e.name = Text(r);
    e.exportedName = Text(r);
    e.ordinal = r.U16();
    uint8_t object = r.U8();
    if (object != 1 && object != 2) throw BytesError("link section: export object " + std::to_string(object));
    e.object = ExportObject(object);
    list.Entries().push_back(std::move(e));
  }
}

void WriteComponents(ByteWriter &w, const std::vector<ExportedComponent> &list) {
  w.U16(Count(list.size(), "components"));
  for (const ExportedComponent &c : list)
    for (const std::string *s : {&c.className, &c.paletteText, &c.bitmapFile, &c.bitmapLabel}) Text(w, *s);
}
void ReadComponents(ByteReader &r, std::vector<ExportedComponent> &list) {
  list.resize(r.U16());
  for (ExportedComponent &c : list)
    for (std::string *s : {&c.className, &c.paletteText, &c.bitmapFile, &c.bitmapLabel}) *s = Text(r);
}

}  // namespace

void WriteResourceLinkPart(ByteWriter &w, const ResourceLinkPart &part) {
  const ModuleResources &res = part.resources;
  for (const auto *list : {&res.namedIcons, &res.namedBitmaps, &res.namedStrings}) WriteNamed(w, *list);
  w.U16(Count(res.files.size(), "resource files"));
  for (const ResourceFileRecord &f : res.files) WriteFile(w, f);
  w.U32(res.win32SectionSize);
  w.U8(res.form.loaded);
  w.U8(res.form.dfm);
  Bytes(w, res.form.bytes);
  WriteExports(w, part.exports);
  WriteComponents(w, part.components);
}

ResourceLinkPart ReadResourceLinkPart(ByteReader &r) {
  ResourceLinkPart part;
  ModuleResources &res = part.resources;
  for (auto *list : {&res.namedIcons, &res.namedBitmaps, &res.namedStrings}) ReadNamed(r, *list);
  uint16_t files = r.U16();
  for (uint16_t i = 0; i < files; ++i) res.files.push_back(ReadFile(r));
  res.win32SectionSize = r.U32();
  res.form.loaded = r.U8() != 0;
  res.form.dfm = r.U8() != 0;
  res.form.bytes = Bytes(r);
  ReadExports(r, part.exports);
  ReadComponents(r, part.components);
  return part;
}

}  // namespace tv
