// PMDRAG: string handles and drag information blocks.
//
// String handles are global: the same text added again gives the same
// handle with one more use, DrgDeleteStrHandle takes one use away.  A
// DRAGINFO is shared memory (DosAllocSharedMem, giveable and gettable) of
// the 20-byte header and its 36-byte DRAGITEMs.  All windows of os2run
// belong to one process, so the source's access is the only one: the
// target's DrgAccessDraginfo succeeds, and its DrgFreeDraginfo while the
// drag still runs answers PMERR_SOURCE_SAME_AS_TARGET and keeps the block
// for the source, which frees it after DrgDrag.
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "pm/drag.h"

OS2API uint32_t DosAllocSharedMem(void **, const char *, uint32_t, uint32_t);
OS2API uint32_t DosFreeMem(void *);

namespace os2::drag {
namespace {

// An entry exists only while uses is above 0; DrgDeleteStrHandle removes it with its last use.
struct StringHandle {
  std::string text;
  uint32_t uses = 0;
};

// strings and byText mirror each other, one handle for each text, and must change together under
// lock. Handles start at 1 because 0 in a DRAGITEM field means no string.
struct Tables {
  std::mutex lock;
  std::map<uint32_t, StringHandle> strings;
  std::map<std::string, uint32_t> byText;
  uint32_t nextString = 1;
  std::set<uint32_t> infos;     // guest addresses of the live DRAGINFOs
  std::set<uint32_t> dragging;  // DRAGINFOs of a DrgDrag that runs
};

// Built at the first call, so it is ready even for a caller that runs during static
// initialisation.
Tables &T() {
  static Tables t;
  return t;
}

void (*gSetError)(uint32_t) = nullptr;

// Does nothing until a hook is set. Some callers hold the tables' lock here, and std::mutex is not
// recursive, so the hook must not call back into these functions.
void Fail(uint32_t code) {
  if (gSetError) gSetError(code);
}

// These match the sizes that drag.h asserts for DRAGINFO and DRAGITEM.
constexpr uint32_t kInfoSize = 20, kItemSize = 36;
constexpr uint32_t PMERR_INVALID_PARAMETERS = 0x1208, PMERR_INSUFFICIENT_MEMORY = 0x203E,
                   PMERR_SOURCE_SAME_AS_TARGET = 0x1502, PMERR_ACCESS_DENIED = 0x150D;
// PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE | OBJ_GETTABLE
constexpr uint32_t kSharedFlags = 0x1 | 0x2 | 0x10 | 0x200 | 0x100;

uint32_t Address(const void *p) { return uint32_t(uintptr_t(p)); }

// The header of a live DRAGINFO; false (with the error) for anything else.
bool Header(const void *p, DRAGINFO &out) {
  {
    std::lock_guard<std::mutex> hold(T().lock);
    // The address is checked against the live blocks before any memory is read. A listed block
    // that cannot be read gives the same error.
    if (!T().infos.count(Address(p))) {
      Fail(PMERR_INVALID_PARAMETERS);
      return false;
    }
  }
  if (guest::Load(p, out)) return true;
  Fail(PMERR_INVALID_PARAMETERS);
  return false;
}

// Returns a copy, since the entry may be deleted as soon as the lock is released. An unknown
// handle gives an empty string and sets no error.
std::string StringOf(uint32_t hstr) {
  std::lock_guard<std::mutex> hold(T().lock);
  auto it = T().strings.find(hstr);
  return it == T().strings.end() ? std::string() : it->second.text;
}

// Copies text and a zero into a guest buffer of cb bytes (cut to fit);
// the bytes copied without the zero.
uint32_t CopyOut(const std::string &text, uint32_t cb, char *buffer) {
  if (cb == 0 || !buffer) return 0;
  // The zero needs one byte of the buffer: "abcdef" with cb 4 stores "abc" and the zero and
  // returns 3. cb must not be 0 here, or cb - 1 would wrap around.
  uint32_t n = std::min<uint32_t>(uint32_t(text.size()), cb - 1);
  if (!guest::Write(buffer, text.data(), n) || !guest::Store(buffer + n, char(0))) return 0;
  return n;
}

bool ItemOf(const void *pditem, DRAGITEM &out) {
  if (pditem && guest::Load(pditem, out)) return true;
  Fail(PMERR_INVALID_PARAMETERS);
  return false;
}

std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  // Only spaces are cut, not tabs. Text of nothing but spaces becomes empty.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The first of a comma-separated list of types.
std::string TrueType(const std::string &types) { return Trim(types.substr(0, types.find(','))); }

// "<mech,fmt>" of the first pair: "<m,f>..." or "(m1,m2)x(f1,f2)...".
std::string NativeRmf(const std::string &rmf) {
  std::string s = Trim(rmf);
  if (s.empty()) return {};
  if (s[0] == '<') return s.substr(0, s.find('>') + 1);
  if (s[0] == '(') {
    // For "(A, B)x(C,D)" close is 5 and open2 is 7, so mechs is "A, B" and fmts is "C,D". The
    // first of each makes "<A,C>".
    size_t close = s.find(')'), open2 = s.find('(', close);
    std::string mechs = s.substr(1, close - 1), fmts = s.substr(open2 + 1, s.find(')', open2) - open2 - 1);
    return "<" + Trim(mechs.substr(0, mechs.find(','))) + "," + Trim(fmts.substr(0, fmts.find(','))) + ">";
  }
  return s;
}

}  // namespace

void SetErrorHook(void (*hook)(uint32_t code)) { gSetError = hook; }

// Has to be switched off again when the drag ends: while the address is in the set,
// DrgFreeDraginfo refuses it for the source too.
void SetDragging(const void *pdinfo, bool on) {
  std::lock_guard<std::mutex> hold(T().lock);
  if (on) T().dragging.insert(Address(pdinfo));
  else T().dragging.erase(Address(pdinfo));
}

bool IsDraginfo(const void *pdinfo) {
  std::lock_guard<std::mutex> hold(T().lock);
  return T().infos.count(Address(pdinfo)) > 0;
}

std::string StringName(uint32_t hstr) { return StringOf(hstr); }

}  // namespace os2::drag

namespace os2 {

using namespace drag;

OS2API uint32_t DrgAddStrHandle(const char *psz) {
  std::string text;
  if (!psz || guest::ReadString(psz, 65535, text) != guest::StrResult::Ok) {
    Fail(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  std::lock_guard<std::mutex> hold(T().lock);
  auto found = T().byText.find(text);
  // The counter advances only for a new text. Adding "abc" twice gives the same handle both times,
  // with uses at 2.
  uint32_t h = found != T().byText.end() ? found->second : T().nextString++;
  T().byText[text] = h;
  StringHandle &s = T().strings[h];
  s.text = text;
  s.uses++;
  return h;
}

OS2API uint32_t DrgDeleteStrHandle(uint32_t hstr) {
  std::lock_guard<std::mutex> hold(T().lock);
  auto it = T().strings.find(hstr);
  if (it == T().strings.end()) {
    Fail(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (--it->second.uses == 0) {
    // byText goes first because its key is read from the entry that the next line destroys.
    T().byText.erase(it->second.text);
    T().strings.erase(it);
  }
  return 1;
}

OS2API uint32_t DrgQueryStrName(uint32_t hstr, uint32_t cb, char *buffer) {
  return CopyOut(StringOf(hstr), cb, buffer);
}

OS2API uint32_t DrgQueryStrNameLen(uint32_t hstr) { return uint32_t(StringOf(hstr).size()); }

OS2API void *DrgAllocDraginfo(uint32_t items) {
  // cditem is a 16-bit field, so a larger count could not be stored. At the limit the size is 20 +
  // 36 * 65535 = 2359280 bytes, far from overflowing.
  if (items > 0xFFFF) {
    Fail(PMERR_INVALID_PARAMETERS);
    return nullptr;
  }
  uint32_t size = kInfoSize + kItemSize * items;
  void *p = nullptr;
  if (DosAllocSharedMem(&p, nullptr, size, kSharedFlags) != NO_ERROR) {
    Fail(PMERR_INSUFFICIENT_MEMORY);
    return nullptr;
  }
  // Zeroed items hold no string handles, so DrgDeleteDraginfoStrHandles can run on a block whose
  // items were never filled in.
  std::vector<uint8_t> zero(size, 0);
  guest::Write(p, zero.data(), size);
  DRAGINFO info{size, uint16_t(kItemSize), 0xBFFE /* DO_DEFAULT */, 0, 0, 0, uint16_t(items), 0};
  guest::Store(p, info);
  std::lock_guard<std::mutex> hold(T().lock);
  // Entered only after the header is written, so a block that passes Header already has its
  // counts.
  T().infos.insert(Address(p));
  return p;
}

OS2API uint32_t DrgAccessDraginfo(void *pdinfo) {
  DRAGINFO info;
  if (!Header(pdinfo, info)) {
    // Reported after the error Header has already raised, so the hook sees both, this one last.
    Fail(PMERR_ACCESS_DENIED);
    return 0;
  }
  return 1;
}

OS2API uint32_t DrgFreeDraginfo(void *pdinfo) {
  DRAGINFO info;
  if (!Header(pdinfo, info)) return 0;
  {
    std::lock_guard<std::mutex> hold(T().lock);
    if (T().dragging.count(Address(pdinfo))) {
      Fail(PMERR_SOURCE_SAME_AS_TARGET);
      return 0;
    }
    // Taken off the list before the memory is given back. The other way round, a new DRAGINFO at
    // the same address could be listed and then struck off here.
    T().infos.erase(Address(pdinfo));
  }
  DosFreeMem(pdinfo);
  return 1;
}

OS2API uint32_t DrgQueryDragitemCount(void *pdinfo) {
  DRAGINFO info;
  return Header(pdinfo, info) ? info.cditem : 0;
}

OS2API void *DrgQueryDragitemPtr(void *pdinfo, uint32_t i) {
  DRAGINFO info;
  if (!Header(pdinfo, info)) return nullptr;
  if (i >= info.cditem) {
    Fail(PMERR_INVALID_PARAMETERS);
    return nullptr;
  }
  // Steps by the item size from the block's own header: item 2 lies at 20 + 36 * 2 = 92. The
  // result points into the block itself, so it is good only until the block is freed.
  return static_cast<uint8_t *>(pdinfo) + kInfoSize + info.cbDragitem * i;
}

OS2API uint32_t DrgQueryDragitem(void *pdinfo, uint32_t cb, void *item, uint32_t i) {
  void *p = DrgQueryDragitemPtr(pdinfo, i);
  DRAGITEM d;
  if (!p || !ItemOf(p, d)) return 0;
  // A small cb receives only the start of the item, and a large one never more than 36 bytes.
  return guest::Write(item, &d, std::min<uint32_t>(cb, kItemSize)) ? 1 : 0;
}

OS2API uint32_t DrgSetDragitem(void *pdinfo, const void *item, uint32_t cb, uint32_t i) {
  void *p = DrgQueryDragitemPtr(pdinfo, i);
  DRAGITEM d;
  // Unlike the query, this takes only a whole item. When p is null DrgQueryDragitemPtr has already
  // reported the error, so it is not raised again.
  if (!p || cb < kItemSize || !ItemOf(item, d)) {
    if (p) Fail(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return guest::Store(p, d) ? 1 : 0;
}

OS2API uint32_t DrgDeleteDraginfoStrHandles(void *pdinfo) {
  DRAGINFO info;
  if (!Header(pdinfo, info)) return 0;
  // A set, so a handle that stands in several fields or items loses one use, not one for each
  // place. All items are read before the first deletion, so an unreadable item leaves every handle
  // as it was.
  std::set<uint32_t> handles;
  for (uint32_t i = 0; i < info.cditem; ++i) {
    DRAGITEM d;
    if (!ItemOf(static_cast<uint8_t *>(pdinfo) + kInfoSize + info.cbDragitem * i, d)) return 0;
    for (uint32_t h : {d.hstrType, d.hstrRMF, d.hstrContainerName, d.hstrSourceName, d.hstrTargetName})
      if (h) handles.insert(h);
  }
  // DrgDeleteStrHandle takes the lock itself, so it must not be held here.
  for (uint32_t h : handles) DrgDeleteStrHandle(h);
  return 1;
}

OS2API uint32_t DrgVerifyTrueType(const void *pditem, const char *pszType) {
  DRAGITEM d;
  std::string wanted;
  if (!ItemOf(pditem, d) || !pszType || guest::ReadString(pszType, 65535, wanted) != guest::StrResult::Ok) return 0;
  // Only the first type of the item counts, while the wanted list is searched whole. An item of
  // "Text,Data" matches "Data, Text" but not "Data". Case matters.
  std::string type = TrueType(StringOf(d.hstrType));
  size_t start = 0;
  while (start <= wanted.size()) {
    size_t comma = wanted.find(',', start);
    if (Trim(wanted.substr(start, comma - start)) == type) return 1;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return 0;
}

OS2API uint32_t DrgQueryTrueType(const void *pditem, uint32_t cb, char *buffer) {
  DRAGITEM d;
  if (!ItemOf(pditem, d) || !d.hstrType) return 0;
  std::string type = TrueType(StringOf(d.hstrType));
  // A type that does not fit is refused, not cut: "Text" needs cb of at least 5 for its zero.
  return cb > type.size() && CopyOut(type, cb, buffer) == type.size() ? 1 : 0;
}

// The length leaves out the zero, so a buffer for DrgQueryTrueType needs one byte more.
OS2API uint32_t DrgQueryTrueTypeLen(const void *pditem) {
  DRAGITEM d;
  return ItemOf(pditem, d) && d.hstrType ? uint32_t(TrueType(StringOf(d.hstrType)).size()) : 0;
}

OS2API uint32_t DrgQueryNativeRMF(const void *pditem, uint32_t cb, char *buffer) {
  DRAGITEM d;
  if (!ItemOf(pditem, d) || !d.hstrRMF) return 0;
  // The pair is worked out afresh from the handle's text, here and in DrgQueryNativeRMFLen, so
  // both agree on the length.
  std::string rmf = NativeRmf(StringOf(d.hstrRMF));
  return cb > rmf.size() && CopyOut(rmf, cb, buffer) == rmf.size() ? 1 : 0;
}

OS2API uint32_t DrgQueryNativeRMFLen(const void *pditem) {
  DRAGITEM d;
  return ItemOf(pditem, d) && d.hstrRMF ? uint32_t(NativeRmf(StringOf(d.hstrRMF)).size()) : 0;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(32, DrgAccessDraginfo),
    OS2_ENTRY(33, DrgAddStrHandle),
    OS2_ENTRY(34, DrgAllocDraginfo),
    OS2_ENTRY(36, DrgDeleteDraginfoStrHandles),
    OS2_ENTRY(37, DrgDeleteStrHandle),
    OS2_ENTRY(39, DrgFreeDraginfo),
    OS2_ENTRY(44, DrgQueryDragitem),
    OS2_ENTRY(45, DrgQueryDragitemCount),
    OS2_ENTRY(46, DrgQueryDragitemPtr),
    OS2_ENTRY(47, DrgQueryNativeRMF),
    OS2_ENTRY(48, DrgQueryNativeRMFLen),
    OS2_ENTRY(49, DrgQueryStrName),
    OS2_ENTRY(50, DrgQueryStrNameLen),
    OS2_ENTRY(51, DrgQueryTrueType),
    OS2_ENTRY(52, DrgQueryTrueTypeLen),
    OS2_ENTRY(57, DrgSetDragitem),
    OS2_ENTRY(60, DrgVerifyTrueType),
};
const ApiRegistrar kRegistrar("PMDRAG", kEntries);

}  // namespace
}  // namespace os2
