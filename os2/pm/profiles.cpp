// PMSHAPI profiles in the text form of profile_text.h.  The user profile
// is the file that os2run is given (LoadUserProfile), read once; what
// programs write to it stays in memory, so a test's file never changes.
// The system profile starts empty.  A profile a program opens
// (PrfOpenProfile) is the named OS/2 file: read when it exists, created
// by the first write, and written back after every change; handles of one
// file share its contents.
#include "pm/profiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "kernel/os2path.h"
#include "pm/profile_text.h"

namespace os2 {
namespace {

using pm::ProfileData;

// HINI_PROFILE (both profiles), HINI_USERPROFILE, HINI_SYSTEMPROFILE.
constexpr uint32_t kHiniProfile = 0, kHiniUser = 0xFFFFFFFF, kHiniSystem = 0xFFFFFFFE;
constexpr uint32_t kFirstOpenHandle = 0x100;

// An opened profile file and the handles that share it.
struct ProfileFile {
  ProfileData data;
  int handles = 0;
};

std::mutex gLock;
ProfileData gUser, gSystem;
std::map<uint32_t, std::string> gHandles;   // opened handle -> host path
std::map<std::string, ProfileFile> gFiles;  // host path -> contents
uint32_t gNextHandle = kFirstOpenHandle;

bool ReadHostFile(const std::string &path, std::string *text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return !in.bad();
}

bool ValidHandle(uint32_t hini) {
  return hini == kHiniProfile || hini == kHiniUser || hini == kHiniSystem || gHandles.count(hini);
}

// The profile a handle writes to (HINI_PROFILE writes the user profile).
ProfileData &Target(uint32_t hini) {
  if (hini == kHiniProfile || hini == kHiniUser) return gUser;
  if (hini == kHiniSystem) return gSystem;
  return gFiles[gHandles[hini]].data;
}

// An opened profile's file after a change, written beside it and then
// moved over it, so a failed write leaves the old file; false when it
// cannot be written.
bool Save(uint32_t hini) {
  auto h = gHandles.find(hini);
  if (h == gHandles.end()) return true;
  std::string text;
  if (!pm::ProfileText(gFiles[h->second].data, &text)) return false;
  std::string temp = h->second + ".os2run-new";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out.fail() && std::rename(temp.c_str(), h->second.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

// HINI_PROFILE reads the user profile first, then the system profile.
const std::string *Lookup(uint32_t hini, const std::string &app, const std::string &key) {
  const ProfileData *order[2] = {&Target(hini), hini == kHiniProfile ? &gSystem : nullptr};
  for (const ProfileData *p : order) {
    if (!p) continue;
    auto a = p->find(app);
    if (a == p->end()) continue;
    auto k = a->second.find(key);
    if (k != a->second.end()) return &k->second;
  }
  return nullptr;
}

// The names of the applications (app nil) or of an application's keys,
// each zero-terminated, the list ended by one more zero.
bool NameList(uint32_t hini, const std::string *app, std::string &out) {
  out.clear();
  const ProfileData &p = Target(hini);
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

// The data a query finds (a value with its zero, or a name list), or nothing.
bool Find(uint32_t hini, const char *app, const char *key, std::string &data, bool *bad) {
  std::string a, k;
  Arg ra = ReadName(app, a), rk = ReadName(key, k);
  *bad = ra == Arg::Bad || rk == Arg::Bad;
  if (*bad) return false;
  if (ra == Arg::Absent) return NameList(hini, nullptr, data);
  if (rk == Arg::Absent) return NameList(hini, &a, data);
  const std::string *v = Lookup(hini, a, k);
  if (v) data = *v + '\0';
  return v != nullptr;
}

// The host file of an OS/2 profile name, read when it exists; false when
// its folder is missing or the file cannot be read as a profile.
bool OpenFile(const std::string &os2Name, std::string *host) {
  path::Resolved r = path::Resolve(os2Name);
  if (r.error != 0 || r.host.empty() || r.isRoot) return false;
  *host = r.host;
  ProfileFile &f = gFiles[*host];
  if (f.handles > 0 || !r.exists) return true;
  std::string text, reason;
  if (!ReadHostFile(*host, &text) || !pm::ParseProfileText(text, &f.data, &reason)) {
    gFiles.erase(*host);
    return false;
  }
  return true;
}

}  // namespace

bool LoadUserProfile(const std::string &hostPath, std::string *reason) {
  std::string text;
  if (!ReadHostFile(hostPath, &text)) {
    *reason = "cannot read the user profile " + hostPath;
    return false;
  }
  ProfileData data;
  if (!pm::ParseProfileText(text, &data, reason)) {
    *reason = "user profile " + hostPath + ", " + *reason;
    return false;
  }
  std::lock_guard<std::mutex> lock(gLock);
  gUser = std::move(data);
  return true;
}

void ResetProfilesForTests() {
  std::lock_guard<std::mutex> lock(gLock);
  gUser.clear();
  gSystem.clear();
  gHandles.clear();
  gFiles.clear();
}

OS2API uint32_t PrfOpenProfile(uint32_t hab, const char *fileName) {
  std::string name, host;
  if (ReadName(fileName, name) != Arg::Ok || name.empty()) return 0;
  std::lock_guard<std::mutex> lock(gLock);
  if (!OpenFile(name, &host)) return 0;
  uint32_t h = gNextHandle++;
  gHandles[h] = host;
  ++gFiles[host].handles;
  return h;
}

OS2API uint32_t PrfCloseProfile(uint32_t hini) {
  std::lock_guard<std::mutex> lock(gLock);
  auto h = gHandles.find(hini);
  if (h == gHandles.end()) return 0;
  if (--gFiles[h->second].handles == 0) gFiles.erase(h->second);
  gHandles.erase(h);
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

// A nil key removes the application, a nil value the key.  A value the
// file form cannot keep (a line end) is refused.
OS2API uint32_t PrfWriteProfileString(uint32_t hini, const char *app, const char *key, const char *value) {
  std::string a, k, v;
  Arg rk = ReadName(key, k), rv = ReadName(value, v);
  if (ReadName(app, a) != Arg::Ok || rk == Arg::Bad || rv == Arg::Bad) return 0;
  std::lock_guard<std::mutex> lock(gLock);
  if (!ValidHandle(hini)) return 0;
  ProfileData &p = Target(hini);
  ProfileData before = p;
  if (rk == Arg::Absent) {
    if (!p.erase(a)) return 0;
  } else if (rv == Arg::Absent) {
    auto it = p.find(a);
    if (it == p.end() || !it->second.erase(k)) return 0;
    if (it->second.empty()) p.erase(it);
  } else {
    p[a][k] = v;
  }
  if (Save(hini)) return 1;
  p = std::move(before);
  return 0;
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
