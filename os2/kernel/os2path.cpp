/*
 * Maps OS/2 drive names to host directories and back. A name is split into components on its
 * drive, with the current directory applied, and Resolve then walks the host directories to find
 * the real spelling of each component. The drive roots, the current directories and the current
 * drive form one shared state behind one lock, set up from the environment on first use. That lock
 * is not recursive, so code holding it must not call the public functions that take it.
 */
#include "kernel/os2path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "guest/api.h"

namespace os2::path {
namespace {

// An empty root means the drive does not exist. The components in cwd lie below root, and an empty
// list is the drive's root directory.
struct DriveState {
  std::string root;                // host directory, no trailing '/' except "/"
  std::vector<std::string> cwd;    // components of the current directory
};

struct PathState {
  std::mutex lock;
  bool ready = false;
  DriveState drives[26];
  int current = 2;  // C:
};

PathState &State() {
  static PathState s;
  return s;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string NormaliseRoot(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

bool IsDirectory(const std::string &host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A separator is added only where one is needed, so the root "/" does not give "//name".
std::string Join(const std::string &dir, const std::string &name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::vector<std::string> SplitHost(const std::string &rel) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    // Empty pieces from leading, trailing or doubled slashes are dropped.
    if (j > i) out.push_back(rel.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// The drive whose root holds the host path (the longest root wins), or
// -1; rest is the part of the path below that root.
int DriveHolding(const PathState &s, const std::string &host, std::string &rest) {
  int best = -1;
  size_t bestLen = 0;
  for (int d = 0; d < 26; ++d) {
    const std::string &r = s.drives[d].root;
    if (r.empty()) continue;
    // The character after the prefix must be a slash, or "/data/os2" would seem to hold
    // "/data/os2x".
    bool under = r == "/" || host == r || (host.compare(0, r.size(), r) == 0 && host[r.size()] == '/');
    if (under && (best < 0 || r.size() > bestLen)) best = d, bestLen = r.size();
  }
  // Below any root but "/", rest still begins with a slash.
  if (best >= 0) rest = s.drives[best].root == "/" ? host.substr(1) : host.substr(bestLen);
  return best;
}

// The drive whose root holds the host's working directory becomes current,
// with that directory as its current directory.
void AdoptHostDirectory(PathState &s) {
  char buf[4096];
  // If the working directory cannot be read, or lies on no drive, the current drive stays as it
  // was.
  if (!getcwd(buf, sizeof buf)) return;
  std::string rel;
  int best = DriveHolding(s, buf, rel);
  if (best < 0) return;
  s.current = best;
  s.drives[best].cwd = SplitHost(rel);
}

// The caller must hold the lock. C: starts as the host root, and a variable such as OS2RUN_DRIVE_D
// then maps or remaps its drive if it names an existing directory; other values are ignored.
void EnsureReady(PathState &s) {
  if (s.ready) return;
  s.ready = true;
  s.drives[2].root = "/";
  for (int d = 0; d < 26; ++d) {
    std::string var = std::string("OS2RUN_DRIVE_") + char('A' + d);
    const char *v = getenv(var.c_str());
    if (v && *v && IsDirectory(v)) s.drives[d].root = NormaliseRoot(v);
  }
  // Must come after all roots are known, since the longest matching one decides the drive.
  AdoptHostDirectory(s);
}

// Finds name inside the host directory dir: the exact spelling first, then
// the first entry (in byte order) that matches without regard to case.
bool FindEntry(const std::string &dir, const std::string &name, std::string &actual) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as an entry.
  if (lstat(Join(dir, name).c_str(), &st) == 0) {
    actual = name;
    return true;
  }
  DIR *d = opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (struct dirent *e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    // Directory order is arbitrary. Keeping the smallest spelling makes the choice repeatable:
    // with "README" and "ReadMe" on disk, "readme" finds "README".
    if (!found || actual.compare(e->d_name) > 0) actual = e->d_name;
    found = true;
  }
  closedir(d);
  return found;
}

uint32_t CheckCharacters(const std::string &name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return ERROR_INVALID_NAME;
  return NO_ERROR;
}

// Splits the name into its drive and the component list, relative names
// being taken from the drive's current directory; "." and ".." are applied.
uint32_t Parse(PathState &s, const std::string &name, int &drive, std::vector<std::string> &comps,
               std::string &root) {
  size_t pos = 0;
  drive = s.current;
  if (name.size() >= 2 && name[1] == ':') {
    unsigned char l = static_cast<unsigned char>(toupper(static_cast<unsigned char>(name[0])));
    if (l < 'A' || l > 'Z') return ERROR_INVALID_DRIVE;
    drive = l - 'A';
    pos = 2;
  }
  if (s.drives[drive].root.empty()) return ERROR_INVALID_DRIVE;
  root = s.drives[drive].root;
  // A leading separator drops the drive's current directory; without one, "D:X" with current
  // directory A\B on D: gives A, B, X.
  if (pos < name.size() && IsSep(name[pos])) comps.clear();
  else comps = s.drives[drive].cwd;
  while (pos < name.size()) {
    size_t end = pos;
    while (end < name.size() && !IsSep(name[end])) ++end;
    std::string c = name.substr(pos, end - pos);
    pos = end + 1;
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      // ".." works on the component list alone, before the disk is looked at, and has no effect at
      // the root. So "C:\NONE\..\A" does not need NONE to exist.
      if (!comps.empty()) comps.pop_back();
      continue;
    }
    if (c.size() > kMaxComponent) return ERROR_FILENAME_EXCED_RANGE;
    comps.push_back(c);
  }
  return NO_ERROR;
}

}  // namespace

// All but the last component must be existing directories. A missing last one is no error: exists
// stays false and host tells where the file would be, which is what a creating caller needs. With
// lastIsPattern the last component is not looked up at all.
Resolved Resolve(const std::string &os2Name, bool lastIsPattern) {
  Resolved r;
  if (os2Name.size() >= kMaxPath) return r.error = ERROR_FILENAME_EXCED_RANGE, r;
  if ((r.error = CheckCharacters(os2Name)) != NO_ERROR) return r;
  std::vector<std::string> comps;
  std::string host;
  {
    // Only the drive state needs the lock. Parse copies what it uses, so the slower directory
    // searches run without it.
    PathState &s = State();
    std::lock_guard<std::mutex> g(s.lock);
    EnsureReady(s);
    if ((r.error = Parse(s, os2Name, r.drive, comps, host)) != NO_ERROR) return r;
  }
  r.os2Full = std::string(1, char('A' + r.drive)) + ":\\";
  if (comps.empty()) {
    r.host = r.parentHost = host;
    r.exists = r.isRoot = true;
    return r;
  }
  for (size_t i = 0; i + 1 < comps.size(); ++i) {
    std::string actual;
    if (!FindEntry(host, comps[i], actual) || !IsDirectory(Join(host, actual))) {
      // The full name is completed with the spelling given, from the failed component on, so that
      // it is usable even with the error.
      for (size_t k = i; k < comps.size(); ++k) r.os2Full += comps[k] + (k + 1 < comps.size() ? "\\" : "");
      r.givenName = comps.back();
      return r.error = ERROR_PATH_NOT_FOUND, r;
    }
    host = Join(host, actual);
    r.os2Full += actual + "\\";
  }
  r.givenName = comps.back();
  r.parentHost = host;
  // FindEntry leaves its result untouched on failure, so the given spelling remains for a new
  // file.
  std::string actual = comps.back();
  if (!lastIsPattern) r.exists = FindEntry(host, comps.back(), actual);
  r.lastName = actual;
  r.host = Join(host, actual);
  r.os2Full += actual;
  // Checked again at the end, as the current directory can make a short relative name too long.
  if (r.os2Full.size() >= kMaxPath) r.error = ERROR_FILENAME_EXCED_RANGE;
  return r;
}

// Drops a drive letter, a "\DEV\" prefix and any extension before comparing, so "C:NUL",
// "\dev\con" and "nul.txt" are devices. Another directory in front, as in "C:\DIR\NUL", leaves it
// an ordinary name. An empty result means no device.
std::string DeviceName(const std::string &os2Name) {
  std::string n = os2Name;
  if (n.size() >= 2 && n[1] == ':') n = n.substr(2);
  if (n.size() >= 5 && IsSep(n[0]) && strncasecmp(n.c_str() + 1, "DEV", 3) == 0 && IsSep(n[4]))
    n = n.substr(5);
  size_t dot = n.find('.');
  std::string base = n.substr(0, dot);
  if (strcasecmp(base.c_str(), "NUL") == 0) return "NUL";
  if (strcasecmp(base.c_str(), "CON") == 0) return "CON";
  return "";
}

int CurrentDisk() {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  // Drives are numbered from 0 inside and from 1 for callers of the disk functions, so C: is 2 in
  // the state and 3 here.
  return s.current + 1;
}

uint32_t SetCurrentDisk(uint32_t disk) {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  if (disk < 1 || disk > 26 || s.drives[disk - 1].root.empty()) return ERROR_INVALID_DRIVE;
  s.current = static_cast<int>(disk - 1);
  return NO_ERROR;
}

uint32_t DriveBitmap() {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  uint32_t map = 0;
  // Bit 0 is A:. With only C: and E: mapped the result is 4 + 16 = 20.
  for (int d = 0; d < 26; ++d)
    if (!s.drives[d].root.empty()) map |= 1u << d;
  return map;
}

bool DriveMapped(int drive) {
  return drive >= 0 && drive < 26 && (DriveBitmap() >> drive & 1);
}

// drive counts from 0 and indexes the table directly, so it must be 0 to 25. The result has
// neither drive letter nor leading backslash and is empty at the root.
std::string CurrentDir(int drive) {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  std::string out;
  for (const std::string &c : s.drives[drive].cwd) out += (out.empty() ? "" : "\\") + c;
  return out;
}

uint32_t SetCurrentDir(const std::string &os2Name) {
  // Resolve takes the state lock itself, so it must be called before the lock is taken below.
  Resolved r = Resolve(os2Name);
  if (r.error != NO_ERROR) return r.error;
  if (!r.exists || !IsDirectory(r.host)) return ERROR_PATH_NOT_FOUND;
  // os2Full is "X:\A\B" with the spelling found on disk.
  std::vector<std::string> comps;
  // Skips the drive letter, colon and backslash. Only that drive's directory changes; the current
  // drive does not.
  std::string rest = r.os2Full.substr(3);
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = rest.find('\\', i);
    if (j == std::string::npos) j = rest.size();
    if (j > i) comps.push_back(rest.substr(i, j - i));
    i = j + 1;
  }
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.drives[r.drive].cwd = comps;
  return NO_ERROR;
}

bool IsCurrentDirectory(const std::string &hostPath) {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  for (const DriveState &d : s.drives) {
    // A drive standing at its root does not count, so a drive's root is reported only if another
    // drive's current directory leads to it.
    if (d.root.empty() || d.cwd.empty()) continue;
    std::string h = d.root;
    for (const std::string &c : d.cwd) h = Join(h, c);
    if (h == hostPath) return true;
  }
  return false;
}

std::string Os2NameOfHostFile(const std::string &hostPath) {
  char full[PATH_MAX];
  // Links are resolved first so that the path can be compared with the drive roots. A path that
  // cannot be resolved, such as one that does not exist, is used as given.
  std::string host = realpath(hostPath.c_str(), full) ? full : hostPath;
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  std::string rest;
  int d = DriveHolding(s, host, rest);
  if (d < 0) d = 2, rest = host;  // no drive holds it: the host's own path on C:
  std::string name = std::string(1, char('A' + d)) + ":\\";
  // Leading slashes are dropped because the name already has its backslash; if nothing else is
  // left, the drive's root remains.
  for (char c : rest.substr(rest.find_first_not_of('/') == std::string::npos ? rest.size() : rest.find_first_not_of('/')))
    name.push_back(c == '/' ? '\\' : c);
  return name;
}

// An empty directory removes the drive. The state is made ready first, or the later set-up from
// the environment could overwrite this root.
bool SetDriveRoot(char letter, const std::string &hostDir) {
  int d = toupper(static_cast<unsigned char>(letter)) - 'A';
  if (d < 0 || d >= 26) return false;
  if (!hostDir.empty() && !IsDirectory(hostDir)) return false;
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  EnsureReady(s);
  s.drives[d].root = hostDir.empty() ? "" : NormaliseRoot(hostDir);
  // The old components described a place below the former root.
  s.drives[d].cwd.clear();
  return true;
}

namespace {
// Numbered from 1, so 3 is C:. It is atomic because it is read and written outside the path lock.
std::atomic<int> gBootDrive{3};
}  // namespace

int BootDrive() { return gBootDrive; }

bool SetBootDrive(char letter, const std::string &hostDir) {
  // The boot drive changes only if the new root was accepted.
  if (!SetDriveRoot(letter, hostDir)) return false;
  gBootDrive = toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
  return true;
}

namespace {

// Compares pattern and name from the given positions to their ends, without regard to case. A star
// tries each possible length by recursion, from nothing up to the whole rest of the name.
bool MatchFrom(const char *p, const char *n) {
  for (;; ++p) {
    switch (*p) {
      case '\0':
        return *n == '\0';
      case '*':
        for (const char *k = n;; ++k) {
          if (MatchFrom(p + 1, k)) return true;
          if (*k == '\0') return false;
        }
      case '?':
        if (*n == '\0' || *n == '.') {
          // '?' may stand for nothing at the end of a name or before a dot.
          if (MatchFrom(p + 1, n)) return true;
          if (*n == '\0') return false;
        }
        ++n;
        break;
      default:
        // At the end of the name this compares with a zero byte, which no ordinary pattern
        // character equals, so n never runs past the terminator.
        if (tolower(static_cast<unsigned char>(*p)) != tolower(static_cast<unsigned char>(*n))) return false;
        ++n;
    }
  }
}

}  // namespace

bool WildcardMatch(const std::string &pattern, const std::string &name) {
  if (MatchFrom(pattern.c_str(), name.c_str())) return true;
  // A closing ".*" also accepts names without a dot: "READ*.*" is tried again as "READ*" and
  // matches "README".
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

void ResetForTests() {
  PathState &s = State();
  std::lock_guard<std::mutex> g(s.lock);
  for (DriveState &d : s.drives) d = DriveState{};
  s.current = 2;
  // The next call that needs the drives reads the environment and the host's working directory
  // afresh.
  s.ready = false;
  gBootDrive = 3;
}

}  // namespace os2::path

namespace os2 {
bool SetDriveRoot(char letter, const std::string &hostDir) { return path::SetDriveRoot(letter, hostDir); }
}  // namespace os2
