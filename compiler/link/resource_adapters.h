// The bound resource files as the executable writers take them.
#pragma once

#include <vector>

#include "formats/lx/lx_image.h"
#include "link/resources.h"

namespace tv {

// One LX resource object per file, its directory entries as read (the
// writer numbers the objects).
std::vector<lx::LxResourceFile> ToLxResourceFiles(const ModuleResources &res);

// The PE writer's records have the fields of ResourceFileRecord's Win32
// part under the same names (hasRoot, root, types with entry, subdirectory
// and resources of entry and parts, data); the template fills any such
// record type, so this folder need not depend on the PE writer.
template <class PeFile>
std::vector<PeFile> ToPeResourceFiles(const ModuleResources &res) {
  std::vector<PeFile> out;
  for (const ResourceFileRecord &f : res.files) {
    PeFile &pe = out.emplace_back();
    pe.hasRoot = f.hasRoot;
    pe.root = f.root;
    for (const Win32TypeEntry &t : f.types) {
      auto &type = pe.types.emplace_back();
      type.entry = t.entry;
      type.subdirectory = t.subdirectory;
      for (const Win32ResourceLeaf &l : t.resources) {
        auto &leaf = type.resources.emplace_back();
        leaf.entry = l.entry;
        leaf.parts = l.parts;
      }
    }
    pe.data = f.data;
  }
  return out;
}

}  // namespace tv
