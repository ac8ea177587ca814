// Resource services: DosGetResource, DosFreeResource and
// DosQueryResourceSize over the resource tables of the loaded LX modules.
// The loader placed each resource object in the arena, so a resource is
// given to the program where it lies (read-only, as OS/2 maps it) and
// freeing it only checks that it is one.
#include <cstring>
#include <mutex>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "guest/os2_types.h"
#include "guest/process.h"
#include "loader/loaded_module.h"

namespace os2 {
namespace {

// A module without the resource asked for: a bad type or name.
constexpr uint32_t ERROR_CANT_FIND_RESOURCE = ERROR_INVALID_PARAMETER;

struct Located {
  uint32_t address = 0;
  uint32_t size = 0;
};

// Resource (type, id) of module hmod (0: the program): its arena address and
// size; 0 when the module has no such resource, or a handle error.
uint32_t Locate(uint32_t hmod, uint32_t type, uint32_t id, Located *out) {
  if (!hmod) {
    std::lock_guard<std::mutex> lock(ProcessLock());
    hmod = Tables().programModule;
  }
  LoadedModule *m = LoadedModuleByHandle(hmod);
  if (!m) return ERROR_INVALID_HANDLE;
  if (m->builtin) return ERROR_CANT_FIND_RESOURCE;
  const LxModule &lx = m->lx;
  uint64_t table = uint64_t(lx.lxOffset) + lx.header.resourceTable;
  for (uint32_t i = 0; lx.header.resourceTable && i < lx.header.resourceCount; ++i) {
    uint64_t at = table + uint64_t(i) * 14;
    if (at + 14 > lx.file.size()) break;
    uint16_t rtype, rid, object;
    uint32_t size, offset;
    memcpy(&rtype, &lx.file[at], 2);
    memcpy(&rid, &lx.file[at + 2], 2);
    memcpy(&size, &lx.file[at + 4], 4);
    memcpy(&object, &lx.file[at + 8], 2);
    memcpy(&offset, &lx.file[at + 10], 4);
    if (rtype != type || rid != id) continue;
    if (object == 0 || object > m->bases.size() || object > lx.objects.size()) break;
    if (uint64_t(offset) + size > lx.objects[object - 1].virtualSize) break;
    out->address = m->bases[object - 1] + offset;
    out->size = size;
    return NO_ERROR;
  }
  return ERROR_CANT_FIND_RESOURCE;
}

OS2API uint32_t DosGetResource(uint32_t hmod, uint32_t type, uint32_t id, uint32_t *ppb) {
  if (!ppb) return ERROR_INVALID_PARAMETER;
  Located r;
  uint32_t rc = Locate(hmod, type, id, &r);
  if (rc != NO_ERROR) return rc;
  return guest::Store(ppb, r.address) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t DosQueryResourceSize(uint32_t hmod, uint32_t type, uint32_t id, uint32_t *size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  Located r;
  uint32_t rc = Locate(hmod, type, id, &r);
  if (rc != NO_ERROR) return rc;
  return guest::Store(size, r.size) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// Resources stay where the loader put them until their module goes.
OS2API uint32_t DosFreeResource(void *pb) { return pb ? NO_ERROR : ERROR_INVALID_PARAMETER; }

const ApiEntry kEntries[] = {
    OS2_ENTRY(352, DosGetResource),
    OS2_ENTRY(353, DosFreeResource),
    OS2_ENTRY(572, DosQueryResourceSize),
};
const ApiRegistrar kRegistrar("DOSCALLS", kEntries);

}  // namespace
}  // namespace os2
