// PMSHAPI profiles without a system: the user and system profiles and
// every profile a program opens start empty, so queries answer "not found"
// and a program's defaults apply.  What a program writes is kept for the
// rest of the process (in memory only), so it reads back what it wrote.
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "guest/api.h"
#include "guest/guestmem.h"

namespace os2 {
namespace {

// HINI_PROFILE (both profiles), HINI_USERPROFILE, HINI_SYSTEMPROFILE.
constexpr uint32_t kHiniProfile = 0, kHiniUser = 0xFFFFFFFF, kHiniSystem = 0xFFFFFFFE;
constexpr uint32_t kFirstOpenHandle = 0x100;

using Keys = std::map<std::string, std::string>;  // key -> value (with its terminating zero)
using Profile = std::map<std::string, Keys>;       // application -> keys

std::mutex gLock;
std::map<uint32_t, Profile> gProfiles;  // by handle
std::set<uint32_t> gOpen;
uint32_t gNextHandle = kFirstOpenHandle;

bool ValidHandle(uint32_t hini) {
  return hini == kHiniProfile || hini == kHiniUser || hini == kHiniSystem || gOpen.count(hini);
}

// HINI_PROFILE reads the user profile first, then the system profile, and
// writes to the user profile.
Profile &Target(uint32_t hini) { return gProfiles[hini == kHiniProfile ? kHiniUser : hini]; }

const std::string *Lookup(uint32_t hini, const std::string &app, const std::string &key) {
  for (uint32_t h : {hini == kHiniProfile ? kHiniUser : hini, hini == kHiniProfile ? kHiniSystem : hini}) {
    auto p = gProfiles.find(h);
    if (p == gProfiles.end()) continue;
    auto a = p->second.find(app);
    if (a == p->second.end()) continue;
    auto k = a->second.find(key);
    if (k != a->second.end()) return &k->second;
  }
  return nullptr;
}

// The names of the applications (app empty) or of an application's keys,
// each zero-terminated, the list ended by one more zero.
bool NameList(uint32_t hini, const std::string *app, std::string &out) {
  out.clear();
  const Profile &p = Target(hini);
  if (!app) {
    for (const auto &a : p) out += a.first + '\0';
  } else {
    auto a = p.find(*app);
    if (a == p.end()) return false;
    for (const auto &k : a->second) out += k.first + '\0';
  }
  if (out.empty()) return false;
  out += '\0';
  return true;
}

enum class Arg { Ok, Absent, Bad };
Arg ReadName(const char *p, std::string &out) {
  out.clear();
  if (!p) return Arg::Absent;
  return guest::ReadString(p, 0xFFFF, out) == guest::StrResult::Ok ? Arg::Ok : Arg::Bad;
}

// The data a query finds: a value, a name list, or nothing.
bool Find(uint32_t hini, const char *app, const char *key, std::string &data, bool *bad) {
  std::string a, k;
  Arg ra = ReadName(app, a), rk = ReadName(key, k);
  *bad = ra == Arg::Bad || rk == Arg::Bad;
  if (*bad) return false;
  if (ra == Arg::Absent) return NameList(hini, nullptr, data);
  if (rk == Arg::Absent) return NameList(hini, &a, data);
  const std::string *v = Lookup(hini, a, k);
  if (v) data = *v;
  return v != nullptr;
}

}  // namespace

OS2API uint32_t PrfOpenProfile(uint32_t hab, const char *fileName) {
  std::string name;
  if (ReadName(fileName, name) != Arg::Ok || name.empty()) return 0;
  std::lock_guard<std::mutex> lock(gLock);
  uint32_t h = gNextHandle++;
  gOpen.insert(h);
  return h;
}

OS2API uint32_t PrfCloseProfile(uint32_t hini) {
  std::lock_guard<std::mutex> lock(gLock);
  if (!gOpen.erase(hini)) return 0;
  gProfiles.erase(hini);
  return 1;
}

// Copies the value (or the default) with its terminating zero, cut to the
// buffer, and returns the count of bytes copied; 0 when there is neither.
OS2API uint32_t PrfQueryProfileString(uint32_t hini, const char *app, const char *key, const char *dflt,
                                      char *buffer, uint32_t size) {
  std::string data;
  bool bad = false;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (!ValidHandle(hini)) return 0;
    if (!Find(hini, app, key, data, &bad)) {
      if (bad || ReadName(dflt, data) != Arg::Ok) return 0;
      data += '\0';
    }
  }
  if (size == 0) return 0;
  uint32_t n = data.size() < size ? static_cast<uint32_t>(data.size()) : size;
  data[n - 1] = '\0';
  return guest::Write(buffer, data.data(), n) ? n : 0;
}

OS2API int32_t PrfQueryProfileInt(uint32_t hini, const char *app, const char *key, int32_t dflt) {
  std::lock_guard<std::mutex> lock(gLock);
  std::string a, k;
  if (!ValidHandle(hini) || ReadName(app, a) != Arg::Ok || ReadName(key, k) != Arg::Ok) return dflt;
  const std::string *v = Lookup(hini, a, k);
  return v ? static_cast<int32_t>(strtol(v->c_str(), nullptr, 10)) : dflt;
}

OS2API uint32_t PrfQueryProfileSize(uint32_t hini, const char *app, const char *key, uint32_t *length) {
  std::string data;
  bool bad = false;
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (!ValidHandle(hini) || !Find(hini, app, key, data, &bad)) return 0;
  }
  uint32_t n = static_cast<uint32_t>(data.size());
  return guest::Store(length, n) ? 1 : 0;
}

// A nil key removes the application, a nil value the key.
OS2API uint32_t PrfWriteProfileString(uint32_t hini, const char *app, const char *key, const char *value) {
  std::string a, k, v;
  Arg rk = ReadName(key, k), rv = ReadName(value, v);
  if (ReadName(app, a) != Arg::Ok || rk == Arg::Bad || rv == Arg::Bad) return 0;
  std::lock_guard<std::mutex> lock(gLock);
  if (!ValidHandle(hini)) return 0;
  Profile &p = Target(hini);
  if (rk == Arg::Absent) return p.erase(a) ? 1 : 0;
  if (rv == Arg::Absent) {
    auto it = p.find(a);
    if (it == p.end() || !it->second.erase(k)) return 0;
    if (it->second.empty()) p.erase(it);
    return 1;
  }
  p[a][k] = v + '\0';
  return 1;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(101, PrfQueryProfileSize),
    OS2_ENTRY(102, PrfOpenProfile),
    OS2_ENTRY(103, PrfCloseProfile),
    OS2_ENTRY(114, PrfQueryProfileInt),
    OS2_ENTRY(115, PrfQueryProfileString),
    OS2_ENTRY(116, PrfWriteProfileString),
};
const ApiRegistrar kRegistrar("PMSHAPI", kEntries);

}  // namespace
}  // namespace os2
