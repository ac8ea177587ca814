/*
 * Copies the bound resource records into the structures of the LX and PE writers. Both conversions
 * keep the order of files and entries and copy the data, so the module's records stay unchanged.
 */
#include "link/resource_adapters.h"

namespace tv {

std::vector<lx::LxResourceFile> ToLxResourceFiles(const ModuleResources &res) {
  std::vector<lx::LxResourceFile> out;
  for (const ResourceFileRecord &f : res.files) {
    lx::LxResourceFile &lx = out.emplace_back();
    lx.data = f.data;
    for (const TResDirEntry &e : f.entries) lx.entries.push_back({e.type, e.id, e.size, e.object, e.offset});
  }
  return out;
}

// Expects the Win32 directory to be laid out already, since root, entries and subdirectories are
// copied with the link offsets they hold.
std::vector<pe::PeResourceFile> ToPeResourceFiles(const ModuleResources &res) {
  std::vector<pe::PeResourceFile> out;
  for (const ResourceFileRecord &f : res.files) {
    pe::PeResourceFile &file = out.emplace_back();
    file.hasRoot = f.hasRoot;
    file.root = f.root;
    for (const Win32TypeEntry &t : f.types) {
      pe::PeResourceType &type = file.types.emplace_back();
      type.entry = t.entry;
      type.subdirectory = t.subdirectory;
      for (const Win32ResourceLeaf &l : t.resources) type.resources.push_back({l.entry, l.parts});
    }
    file.data = f.data;
  }
  return out;
}

}  // namespace tv
