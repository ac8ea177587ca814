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

}  // namespace tv
