// os2run's resources: the resource tables of the loaded LX modules, whose
// resource objects the loader placed in the arena.
#include <cstring>

#include "loader/loaded_module.h"
#include "guest/process.h"
#include "pm/resources.h"

namespace os2::pm {
namespace {

bool FromLoadedModule(uint32_t hmod, uint32_t type, uint32_t id, std::vector<uint8_t> *data) {
  // A zero handle stands for the program's own module. The process lock covers just the read of
  // that handle.
  if (!hmod) {
    std::lock_guard<std::mutex> lock(ProcessLock());
    hmod = Tables().programModule;
  }
  LoadedModule *m = LoadedModuleByHandle(hmod);
  if (!m || m->builtin) return false;
  const LxModule &lx = m->lx;
  uint64_t table = uint64_t(lx.lxOffset) + lx.header.resourceTable;
  for (uint32_t i = 0; i < lx.header.resourceCount; ++i) {
    // Entries are packed at 14 bytes: entry 2 starts at table + 28. The fields are copied with
    // memcpy because the wide ones need not be aligned.
    uint64_t at = table + uint64_t(i) * 14;
    if (!lx.header.resourceTable || at + 14 > lx.file.size()) return false;
    uint16_t rtype, rid, object;
    uint32_t size, offset;
    memcpy(&rtype, &lx.file[at], 2);
    memcpy(&rid, &lx.file[at + 2], 2);
    memcpy(&size, &lx.file[at + 4], 4);
    memcpy(&object, &lx.file[at + 8], 2);
    memcpy(&offset, &lx.file[at + 10], 4);
    if (rtype != type || rid != id) continue;
    // Object numbers count from one: object 1 is bases[0] and objects[0], and 0 names none.
    if (object == 0 || object > m->bases.size() || object > lx.objects.size()) return false;
    // The sum is taken in 64 bits, so a large offset plus size cannot wrap past the check.
    if (uint64_t(offset) + size > lx.objects[object - 1].virtualSize) return false;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(uintptr_t(m->bases[object - 1] + offset));
    data->assign(p, p + size);
    return true;
  }
  return false;
}

struct Install {
  Install() { SetResourceProvider(&FromLoadedModule); }
} kInstall;

}  // namespace
}  // namespace os2::pm
