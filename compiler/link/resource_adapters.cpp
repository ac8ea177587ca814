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

namespace {

template <class Export>
std::vector<Export> ToExports(const ExportList &list, const ExportPlacer &place) {
  std::vector<Export> out;
  for (const ExportRecord &e : list.Entries()) {
    ExportPlace at = place(e);
    Export &x = out.emplace_back();
    x.name = e.exportedName;
    x.ordinal = e.ordinal;
    x.object = uint8_t(e.object);
    x.offset = at.offset;
    x.uninitialised = at.uninitialised;
  }
  return out;
}

}  // namespace

std::vector<lx::LxExport> ToLxExports(const ExportList &list, const ExportPlacer &place) {
  return ToExports<lx::LxExport>(list, place);
}

std::vector<pe::PeExport> ToPeExports(const ExportList &list, const ExportPlacer &place) {
  return ToExports<pe::PeExport>(list, place);
}

}  // namespace tv
