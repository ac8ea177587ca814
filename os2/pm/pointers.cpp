// WinQuerySysPointer, WinLoadPointer, WinCreatePointer,
// WinCreatePointerIndirect, WinDestroyPointer, WinSetPointer,
// WinQueryPointer, WinShowPointer, WinQueryPointerInfo.
//
// A pointer (or icon) keeps its own picture: the system's shapes, the
// images of a pointer or icon resource, or a copy of the bitmaps it was
// made from, so that later drawing into those bitmaps (or deleting them)
// leaves the pointer as it was.  Its own bitmaps, made alongside, are
// what WinQueryPointerInfo reports and go with WinDestroyPointer.
#include "pm/pointers.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "guest/api.h"
#include "pm/gpi_state.h"
#include "pm/pm_state.h"
#include "pm/resources.h"
#include "pm/sysvalues.h"

namespace os2::pm {
namespace {

struct Pointer {
  gpi::PointerImage image;
  POINTERINFO info{};  // hot spot and the pointer's own bitmaps
  uint32_t owner = 0;  // creating thread
};

constexpr uint32_t kSystemBase = 0x70000000;
std::map<uint32_t, Pointer> gPointers;
uint32_t gNext = 0x71000001;
uint32_t gShape = kSystemBase | SPTR_ARROW;
int32_t gLevel = 0;

bool ValidSystemId(uint32_t id) { return (id >= SPTR_ARROW && id <= SPTR_ICONWARNING) || (id >= 18 && id <= 22); }

bool IsSystem(uint32_t h) { return (h & 0xFF000000) == kSystemBase && ValidSystemId(h & 0xFFFF); }

bool IsPointer(uint32_t h) { return IsSystem(h) || gPointers.count(h); }

// A new pointer record with bitmaps of its own for its image.
uint32_t Add(gpi::PointerImage image, bool isPointer) {
  Pointer p;
  p.image = std::move(image);
  p.info.fPointer = isPointer ? 1 : 0;
  p.info.xHotspot = p.image.hotX;
  p.info.yHotspot = p.image.hotY;
  gpi::BitmapsOfPointerImage(p.image, p.info.hbmPointer, p.info.hbmColor);
  p.owner = CurrentTid();
  uint32_t h = gNext++;
  gPointers[h] = std::move(p);
  return h;
}

void DropBitmaps(const POINTERINFO &info) {
  gpi::Lock hold;
  for (uint32_t hbm : {info.hbmPointer, info.hbmColor})
    if (hbm) gpi::DeleteBitmap(hbm);
}

// Pointer files ("PT", "CP", or an array of them) make pointers, icon
// files icons.
bool IsPointerFile(const std::vector<uint8_t> &data) {
  size_t p = data.size() >= 2 && memcmp(data.data(), "BA", 2) == 0 ? 14 : 0;
  return data.size() >= p + 2 && (memcmp(&data[p], "PT", 2) == 0 || memcmp(&data[p], "CP", 2) == 0);
}

}  // namespace

uint32_t SystemPointer(uint32_t id) { return kSystemBase | id; }
void SetPointerShape(uint32_t hptr) { gShape = hptr; }
uint32_t PointerShape() { return gShape; }

bool PointerImageOf(uint32_t hptr, gpi::PointerImage *out) {
  if (IsSystem(hptr)) {
    *out = gpi::SystemPointerImage(hptr & 0xFFFF);
    return true;
  }
  auto it = gPointers.find(hptr);
  if (it == gPointers.end()) return false;
  *out = it->second.image;
  return true;
}

OS2API uint32_t WinQuerySysPointer(uint32_t desktop, int32_t id, uint32_t copy) {
  PmLock lock;
  if (!ValidSystemId(uint32_t(id))) {
    SetError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  if (!copy) return SystemPointer(uint32_t(id));
  return Add(gpi::SystemPointerImage(uint32_t(id)), uint32_t(id) < SPTR_APPICON || uint32_t(id) == SPTR_ILLEGAL);
}

OS2API uint32_t WinLoadPointer(uint32_t desktop, uint32_t hmod, uint32_t id) {
  PmLock lock;
  std::vector<uint8_t> data;
  gpi::PointerImage image;
  std::string why;
  if (!LoadResource(hmod, RT_POINTER, id, &data) || !gpi::PointerImageFromFile(data.data(), data.size(), image, why)) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  return Add(std::move(image), IsPointerFile(data));
}

// hbm is a mask of twice the pointer's height: XOR mask below, AND above.
OS2API uint32_t WinCreatePointer(uint32_t desktop, uint32_t hbm, uint32_t fPointer, int32_t x, int32_t y) {
  PmLock lock;
  gpi::PointerImage image;
  if (!hbm) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (!gpi::PointerImageFromBitmaps(hbm, 0, x, y, image)) return 0;
  return Add(std::move(image), fPointer != 0);
}

OS2API uint32_t WinCreatePointerIndirect(uint32_t desktop, const POINTERINFO *pptri) {
  PmLock lock;
  POINTERINFO info;
  gpi::PointerImage image;
  if (!GuestRead(uint32_t(uintptr_t(pptri)), info) || !info.hbmPointer) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (!gpi::PointerImageFromBitmaps(info.hbmPointer, info.hbmColor, info.xHotspot, info.yHotspot, image)) return 0;
  return Add(std::move(image), info.fPointer != 0);
}

OS2API uint32_t WinDestroyPointer(uint32_t hptr) {
  PmLock lock;
  auto it = gPointers.find(hptr);
  if (it == gPointers.end() || it->second.owner != CurrentTid()) {
    SetError(PMERR_INVALID_HPTR);
    return 0;
  }
  DropBitmaps(it->second.info);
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

// A system pointer reports its hot spot and no bitmaps (it has none a
// program could use).
OS2API uint32_t WinQueryPointerInfo(uint32_t hptr, POINTERINFO *info) {
  PmLock lock;
  POINTERINFO pi{1, 0, 0, 0, 0, 0, 0};
  if (auto it = gPointers.find(hptr); it != gPointers.end()) {
    pi = it->second.info;
  } else if (IsSystem(hptr)) {
    const gpi::PointerImage &img = gpi::SystemPointerImage(hptr & 0xFFFF);
    pi.xHotspot = img.hotX;
    pi.yHotspot = img.hotY;
  } else {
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
