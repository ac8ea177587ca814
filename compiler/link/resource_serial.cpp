/*
 * Converts bound resource files to and from the byte runs kept in a unit's link section. Writer
 * and reader go through the fields in the same order, so a change to one needs the same change in
 * the other. The file name is not part of a run.
 */
#include "link/resource_serial.h"

namespace tv {

void WriteStoredResourceFile(ByteWriter &w, const ResourceFileRecord &f, bool win32) {
  for (uint16_t c : f.counts) w.U16(c);
  w.U32(uint32_t(f.data.size()));
  w.U16(f.entryCount);
  if (win32) {
    w.Raw(f.root.data(), 16);
    w.U32(uint32_t(f.types.size()));
    // Root entries of all types come first, then the types one by one, each with all its 8-byte
    // entries ahead of its 40-byte parts.
    for (const Win32TypeEntry &t : f.types) w.Raw(t.entry.data(), 8);
    for (const Win32TypeEntry &t : f.types) {
      w.Raw(t.subdirectory.data(), 16);
      for (const Win32ResourceLeaf &l : t.resources) w.Raw(l.entry.data(), 8);
      for (const Win32ResourceLeaf &l : t.resources) w.Raw(l.parts.data(), 40);
    }
  } else {
    for (const TResDirEntry &e : f.entries) w.Raw(&e, sizeof e);
  }
  w.Raw(f.data.data(), f.data.size());
}

ResourceFileRecord ReadStoredResourceFile(ByteReader &r, bool win32) {
  ResourceFileRecord f;
  for (uint16_t &c : f.counts) c = r.U16();
  f.totalSize = r.U32();
  f.entryCount = r.U16();
  if (win32) {
    r.Copy(f.root.data(), 16);
    uint32_t types = r.U32();
    // Each type needs at least 8 + 16 = 24 bytes, so 10 types need 240 bytes left in the run.
    // Checking before the resize keeps a damaged count from causing a huge allocation.
    if (types > 0xFFFF || types * 24ull > r.Left()) throw BytesError(r.What() + ": resource type count");
    f.hasRoot = types != 0;
    f.types.resize(types);
    for (Win32TypeEntry &t : f.types) r.Copy(t.entry.data(), 8);
    for (Win32TypeEntry &t : f.types) {
      r.Copy(t.subdirectory.data(), 16);
      // The last word of the subdirectory is its count of id entries, which the layout pass keeps
      // equal to the number of resources.
      t.resources.resize(uint16_t(t.subdirectory[14] | t.subdirectory[15] << 8));
      for (Win32ResourceLeaf &l : t.resources) r.Copy(l.entry.data(), 8);
      for (Win32ResourceLeaf &l : t.resources) r.Copy(l.parts.data(), 40);
    }
    // The directory size is not stored but computed from the types just read.
    f.dirSize = f.hasRoot ? Win32DirectorySize(f) : 0;
  } else {
    if (f.entryCount * 14ull > r.Left()) throw BytesError(r.What() + ": resource directory count");
    f.entries.resize(f.entryCount);
    for (TResDirEntry &e : f.entries) r.Copy(&e, sizeof e);
  }
  const uint8_t *data = r.Take(f.totalSize);
  f.data.assign(data, data + f.totalSize);
  return f;
}

std::vector<std::vector<uint8_t>> StoredResourceFiles(const ModuleResources &res, bool win32) {
  std::vector<std::vector<uint8_t>> out;
  for (const ResourceFileRecord &f : res.files) {
    ByteWriter w(out.emplace_back());
    WriteStoredResourceFile(w, f, win32);
  }
  return out;
}

}  // namespace tv
