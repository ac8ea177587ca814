// WinSetPresParam, WinQueryPresParam, WinRemovePresParam.
#include "pm/presparams.h"

#include <algorithm>
#include <cstring>

#include "guest/api.h"
#include "pm/messages.h"
#include "pm/paint.h"

namespace os2::pm {
namespace {

constexpr uint32_t kMaxValue = 0x10000;

// The pointer leads into the window's own vector, so it holds only until that list grows or
// shrinks. An id occurs once per window, because WinSetPresParam replaces an existing entry.
PresParam *OwnParam(Window *w, uint32_t id) {
  for (PresParam &p : w->presParams)
    if (p.id == id) return &p;
  return nullptr;
}

// The window and the windows below it that take the value from it (they
// have none of their own) hear of the change.
void NotifyChange(uint32_t hwnd, uint32_t id) {
  // All handles are gathered before the first Send: a message handler may change windows or their
  // parameters, which would upset a walk still in progress.
  std::vector<uint32_t> told{hwnd};
  std::vector<uint32_t> stack;
  if (Window *w = Find(hwnd)) stack = w->children;
  while (!stack.empty()) {
    uint32_t h = stack.back();
    stack.pop_back();
    Window *c = Find(h);
    // A window with its own value shields its whole subtree, since its children are never pushed.
    if (!c || OwnParam(c, id)) continue;
    told.push_back(h);
    stack.insert(stack.end(), c->children.begin(), c->children.end());
  }
  for (uint32_t h : told) Send(h, WM_PRESPARAMCHANGED, id, 0);
}

uint32_t ValueAsRgb(const PresParam &p, bool isIndex) {
  uint32_t v = 0;
  // A value shorter than four bytes leaves the rest of v zero, and a longer one counts by its
  // first four. A direct colour then loses its top byte: 0xFF112233 gives 0x112233.
  memcpy(&v, p.value.data(), std::min<size_t>(4, p.value.size()));
  return isIndex ? ResolveColor(nullptr, int32_t(v)) : (v & 0xFFFFFF);
}

}  // namespace

std::vector<PresParam> ReadPresParams(uint32_t block) {
  std::vector<PresParam> out;
  uint32_t cb = 0;
  if (!GuestRead(block, cb) || cb > kMaxValue) return out;
  uint32_t at = block + 4, end = block + 4 + cb;
  // Each entry is an id, a size and that many bytes, without padding. With cb = 12, one entry of
  // size 4 fills the block exactly.
  while (at + 8 <= end) {
    uint32_t id = 0, size = 0;
    // The size is compared with the room left, not added to the address, so a huge size cannot
    // wrap past the test. Entries read before a broken one are still returned.
    if (!GuestRead(at, id) || !GuestRead(at + 4, size) || size > end - at - 8) break;
    PresParam p;
    p.id = id;
    p.value.resize(size);
    if (size && !guest::Read(p.value.data(), reinterpret_cast<const void *>(uintptr_t(at + 8)), size)) break;
    out.push_back(std::move(p));
    at += 8 + size;
  }
  return out;
}

const PresParam *FindPresParam(uint32_t hwnd, uint32_t id, bool inherit) {
  int guard = 0;
  // The guard ends the walk after 256 windows, even if the owners form a loop.
  for (Window *w = Find(hwnd); w && guard < 256; w = inherit && w->owner ? Find(w->owner) : nullptr, ++guard)
    if (PresParam *p = OwnParam(w, id)) return p;
  return nullptr;
}

bool FindPresParamColor(uint32_t hwnd, uint32_t ppRgb, uint32_t ppIndex, uint32_t *rgb) {
  int guard = 0;
  for (Window *w = Find(hwnd); w && guard < 256; w = w->owner ? Find(w->owner) : nullptr, ++guard) {
    // The nearest window decides before the kind of value does: an index set here beats an RGB
    // value set on the owner.
    if (PresParam *p = OwnParam(w, ppRgb)) {
      *rgb = ValueAsRgb(*p, false);
      return true;
    }
    if (PresParam *p = ppIndex ? OwnParam(w, ppIndex) : nullptr) {
      *rgb = ValueAsRgb(*p, true);
      return true;
    }
  }
  return false;
}

OS2API uint32_t WinSetPresParam(uint32_t hwnd, uint32_t id, uint32_t cb, const void *value) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  if (cb > kMaxValue) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  PresParam p;
  p.id = id;
  p.value.resize(cb);
  // The bytes are read before the window is touched, so a failed read keeps the old value.
  if (cb && !guest::Read(p.value.data(), value, cb)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (PresParam *have = OwnParam(w, id))
    *have = std::move(p);
  else
    w->presParams.push_back(std::move(p));
  NotifyChange(w->hwnd, id);
  return 1;
}

// QPF_NOINHERIT 1, QPF_ID1COLORINDEX 2, QPF_ID2COLORINDEX 4.
OS2API uint32_t WinQueryPresParam(uint32_t hwnd, uint32_t id1, uint32_t id2, uint32_t *idFound, uint32_t cb,
                                  void *buffer, uint32_t fl) {
  PmLock lock;
  if (!FindOrFail(hwnd)) return 0;
  int guard = 0;
  for (Window *w = Find(hwnd); w && guard < 256; w = (fl & 1) || !w->owner ? nullptr : Find(w->owner), ++guard) {
    // Both ids are tried on one window before its owner, so an own id2 wins over an inherited id1.
    for (uint32_t id : {id1, id2}) {
      if (!id) continue;
      PresParam *p = OwnParam(w, id);
      if (!p) continue;
      // Converting a copy leaves the stored index unchanged.
      std::vector<uint8_t> value = p->value;
      bool isIndex = (id == id1 && (fl & 2)) || (id == id2 && (fl & 4));
      if (isIndex) {
        uint32_t rgb = ValueAsRgb(*p, true);
        value.assign(reinterpret_cast<uint8_t *>(&rgb), reinterpret_cast<uint8_t *>(&rgb) + 4);
      }
      uint32_t n = std::min<uint32_t>(cb, uint32_t(value.size()));
      if (n && !guest::Write(buffer, value.data(), n)) return 0;
      if (idFound && !GuestWrite(uint32_t(uintptr_t(idFound)), id)) return 0;
      return n;
    }
  }
  return 0;
}

OS2API uint32_t WinRemovePresParam(uint32_t hwnd, uint32_t id) {
  PmLock lock;
  Window *w = FindOrFail(hwnd);
  if (!w) return 0;
  auto &v = w->presParams;
  auto it = std::find_if(v.begin(), v.end(), [id](const PresParam &p) { return p.id == id; });
  if (it == v.end()) return 0;
  v.erase(it);
  // The entry is already gone here, so a handler that queries the id finds the inherited value, if
  // there is one.
  NotifyChange(w->hwnd, id);
  return 1;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(938, WinSetPresParam),
    OS2_ENTRY(939, WinQueryPresParam),
    OS2_ENTRY(940, WinRemovePresParam),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
