// WinLoadString and WinLoadMessage, and the resource lookup of the window
// system.
#include "pm/resources.h"

#include <algorithm>
#include <cstring>

#include "guest/api.h"
#include "pm/pm_state.h"

namespace os2::pm {
namespace {
// Null until SetResourceProvider is called; LoadResource then returns false for each request.
ResourceProvider gProvider = nullptr;
}

void SetResourceProvider(ResourceProvider provider) { gProvider = provider; }

bool LoadResource(uint32_t hmod, uint32_t type, uint32_t id, std::vector<uint8_t> *data) {
  return gProvider && gProvider(hmod, type, id, data);
}

namespace {

// A string table resource holds 16 strings: after its code page, each a
// length byte (with the zero), the text and a zero.
bool StringFromTable(uint32_t hmod, uint32_t type, uint32_t id, std::string *out) {
  std::vector<uint8_t> data;
  // Tables are numbered from 1 in steps of 16 strings: id 35 is entry 3 of table 3, as 35 / 16 + 1
  // = 3 and 35 % 16 = 3.
  if (!LoadResource(hmod, type, id / 16 + 1, &data)) return false;
  size_t at = 2;
  for (uint32_t i = 0; i < id % 16; ++i) {
    if (at >= data.size()) return false;
    // The length byte does not count itself, so one more is added to reach the next entry.
    at += 1 + data[at];
  }
  // A length of 0 marks an unused entry, which counts as not found. The test also keeps the
  // subtraction below from wrapping.
  if (at >= data.size() || data[at] == 0) return false;
  size_t len = data[at] - 1;
  if (at + 1 + len > data.size()) return false;
  out->assign(reinterpret_cast<const char *>(&data[at + 1]), len);
  return true;
}

// Returns the length without the zero. A result of 0 also stands for an empty string, so the error
// code tells a failure apart.
int32_t CopyString(uint32_t hmod, uint32_t type, uint32_t id, int32_t cchMax, char *buffer) {
  PmLock lock;
  std::string s;
  if (cchMax <= 0 || !StringFromTable(hmod, type, id, &s)) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  // Keeps room for the zero: a cchMax of 10 copies at most 9 characters.
  s = s.substr(0, size_t(cchMax - 1));
  if (!guest::Write(buffer, s.c_str(), s.size() + 1)) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return int32_t(s.size());
}

}  // namespace

OS2API int32_t WinLoadString(uint32_t hab, uint32_t hmod, uint32_t id, int32_t cchMax, char *buffer) {
  return CopyString(hmod, RT_STRING, id, cchMax, buffer);
}

OS2API int32_t WinLoadMessage(uint32_t hab, uint32_t hmod, uint32_t id, int32_t cchMax, char *buffer) {
  return CopyString(hmod, RT_MESSAGE, id, cchMax, buffer);
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(781, WinLoadString),
    OS2_ENTRY(779, WinLoadMessage),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
