// WinQuerySysPointer, WinLoadPointer, WinCreatePointer,
// WinCreatePointerIndirect, WinDestroyPointer, WinSetPointer,
// WinQueryPointer, WinShowPointer, WinQueryPointerInfo.
//
// A pointer is a record of where its picture comes from (a system pointer,
// resource bytes, bitmap handles); drawing it is the surface's business.
#include "pm/pointers.h"

#include <map>
#include <vector>

#include "guest/api.h"
#include "pm/pm_state.h"
#include "pm/resources.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

struct Pointer {
  uint32_t system = 0;              // SPTR_ id of a system pointer or its copy
  std::vector<uint8_t> resource;    // RT_POINTER bytes
  POINTERINFO info{};
  uint32_t owner = 0;               // creating thread
};

constexpr uint32_t kSystemBase = 0x70000000;
std::map<uint32_t, Pointer> gPointers;
uint32_t gNext = 0x71000001;
uint32_t gShape = kSystemBase | SPTR_ARROW;
int32_t gLevel = 0;

bool ValidSystemId(uint32_t id) { return (id >= SPTR_ARROW && id <= SPTR_ICONWARNING) || (id >= 18 && id <= 22); }

bool IsPointer(uint32_t h) {
  return ((h & 0xFF000000) == kSystemBase && ValidSystemId(h & 0xFFFF)) || gPointers.count(h);
}

uint32_t Add(Pointer p) {
  uint32_t h = gNext++;
  gPointers[h] = std::move(p);
  return h;
}

}  // namespace

uint32_t SystemPointer(uint32_t id) { return kSystemBase | id; }
void SetPointerShape(uint32_t hptr) { gShape = hptr; }
uint32_t PointerShape() { return gShape; }

OS2API uint32_t WinQuerySysPointer(uint32_t desktop, int32_t id, uint32_t copy) {
  PmLock lock;
  if (!ValidSystemId(uint32_t(id))) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  if (!copy) return SystemPointer(uint32_t(id));
  Pointer p;
  p.system = uint32_t(id);
  p.owner = CurrentTid();
  return Add(p);
}

OS2API uint32_t WinLoadPointer(uint32_t desktop, uint32_t hmod, uint32_t id) {
  PmLock lock;
  Pointer p;
  if (!LoadResource(hmod, RT_POINTER, id, &p.resource)) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  p.owner = CurrentTid();
  return Add(p);
}

OS2API uint32_t WinCreatePointer(uint32_t desktop, uint32_t hbm, uint32_t fPointer, int32_t x, int32_t y) {
  PmLock lock;
  if (!hbm) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  Pointer p;
  p.info = POINTERINFO{fPointer, x, y, hbm, 0, 0, 0};
  p.owner = CurrentTid();
  return Add(p);
}

OS2API uint32_t WinCreatePointerIndirect(uint32_t desktop, const POINTERINFO *info) {
  PmLock lock;
  Pointer p;
  if (!GuestRead(uint32_t(uintptr_t(info)), p.info) || !p.info.hbmPointer) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  p.owner = CurrentTid();
  return Add(p);
}

OS2API uint32_t WinDestroyPointer(uint32_t hptr) {
  PmLock lock;
  auto it = gPointers.find(hptr);
  if (it == gPointers.end() || it->second.owner != CurrentTid()) {
    SetError(PMERR_INVALID_HPTR);
    return 0;
  }
  gPointers.erase(it);
  if (gShape == hptr) gShape = SystemPointer(SPTR_ARROW);
  return 1;
}

OS2API uint32_t WinSetPointer(uint32_t desktop, uint32_t hptr) {
  PmLock lock;
  if (hptr && !IsPointer(hptr)) {
    SetError(PMERR_INVALID_HPTR);
    return 0;
  }
  gShape = hptr;
  return 1;
}

OS2API uint32_t WinQueryPointer(uint32_t desktop) {
  PmLock lock;
  return gShape;
}

OS2API uint32_t WinShowPointer(uint32_t desktop, uint32_t show) {
  PmLock lock;
  if (show)
    gLevel = gLevel > 0 ? gLevel - 1 : 0;
  else
    ++gLevel;
  SetDynamicSysValue(SV_POINTERLEVEL, gLevel);
  return 1;
}

OS2API uint32_t WinQueryPointerInfo(uint32_t hptr, POINTERINFO *info) {
  PmLock lock;
  auto it = gPointers.find(hptr);
  POINTERINFO pi{1, 0, 0, 0, 0, 0, 0};
  if (it != gPointers.end())
    pi = it->second.info;
  else if (!IsPointer(hptr)) {
    SetError(PMERR_INVALID_HPTR);
    return 0;
  }
  return GuestWrite(uint32_t(uintptr_t(info)), pi) ? 1 : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(828, WinQuerySysPointer), OS2_ENTRY(780, WinLoadPointer),      OS2_ENTRY(717, WinCreatePointer),
    OS2_ENTRY(942, WinCreatePointerIndirect), OS2_ENTRY(727, WinDestroyPointer), OS2_ENTRY(866, WinSetPointer),
    OS2_ENTRY(821, WinQueryPointer),    OS2_ENTRY(881, WinShowPointer),      OS2_ENTRY(822, WinQueryPointerInfo),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
