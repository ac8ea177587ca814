/*
 * Turns OS/2 or host spellings into paths that exist on Linux, and reads, writes and dates files
 * there. Find is the core of the lookups: it normalizes the text, tries it as given, then walks it
 * component by component and asks detail::MatchEntry where a spelling does not exist. The
 * functions built on Split work on the raw text, so they keep a drive prefix and backslashes.
 * ReadFile, WriteFileAtomic and ModificationTime pass their path to the system unchanged, so an
 * OS/2 spelling has to be resolved first.
 */
#include "support/hostpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/dir_listing.h"

namespace tv::hostpath {

namespace {
bool IsKind(const std::string &path, bool wantDir) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts as one; a failing stat reads
  // as not found.
  if (stat(path.c_str(), &st) != 0) return false;
  return wantDir ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::optional<std::string> Find(std::string_view rawPath, bool wantDir) {
  std::string path = Normalize(rawPath);
  if (path.empty()) return std::nullopt;
  if (IsKind(path, wantDir)) return path;
  // Walk the components, keeping each exact spelling that exists.
  std::string built = path[0] == '/' ? "/" : "";
  size_t at = path[0] == '/' ? 1 : 0;
  // The bound includes path.size(), so a trailing '/' gives one last empty part: for "src/", at
  // goes 0, 4, 5 and built ends as "src/".
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part(path.data() + at, slash - at);
    bool last = slash == path.size();
    if (!part.empty()) {
      std::string exact = built + std::string(part);
      struct stat st;
      // An existing spelling is kept without asking its kind; the check after the loop decides
      // that for the whole path.
      if (part == "." || part == ".." || stat(exact.c_str(), &st) == 0) {
        built = exact;
      } else {
        auto entry = detail::MatchEntry(built, part);
        if (!entry) return std::nullopt;
        built += *entry;
      }
      if (!last) built += '/';
    }
    at = slash + 1;
  }
  if (IsKind(built, wantDir)) return built;
  return std::nullopt;
}
}  // namespace

std::string Normalize(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  size_t start = 0;
  // "C:\OUT" gives "/OUT", but "C:A" gives the relative "A". The cast is needed because isalpha is
  // undefined for negative char values.
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') start = 2;
  for (size_t i = start; i < path.size(); ++i) {
    char c = path[i] == '\\' ? '/' : path[i];
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

bool IsAbsolute(std::string_view path) {
  std::string p = Normalize(path);
  return !p.empty() && p[0] == '/';
}

std::optional<std::string> TryCurrentDir() {
  std::vector<char> buf(4096);
  // Linux can report a directory outside the current root with an "(unreachable)" prefix, which
  // must not pass for a relative path.
  if (!getcwd(buf.data(), buf.size()) || buf[0] != '/') return std::nullopt;
  return std::string(buf.data());
}

std::string CurrentDir() { return TryCurrentDir().value_or("."); }

std::string Join(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string out(dir);
  if (out.back() != '/' && out.back() != '\\') out += '/';
  out += name;
  return out;
}

std::string MakeAbsolute(std::string_view path) {
  // Normalizing first lets the loop below strip ".\" too: in /work, ".\SRC\A" gives "/work/SRC/A".
  std::string p = Normalize(path);
  if (!p.empty() && p[0] == '/') return p;
  // "./X" and "X" name the same file; keep the path readable.
  while (p.rfind("./", 0) == 0) p.erase(0, 2);
  std::optional<std::string> dir = TryCurrentDir();
  return dir ? Join(*dir, p) : p;
}

PathParts Split(std::string_view path) {
  PathParts parts;
  size_t slash = path.find_last_of("/\\");
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // Without a separator a drive prefix still counts as directory: "C:MAIN.PAS" splits into "C:",
  // "MAIN" and ".PAS".
  if (nameStart == 0 && path.size() >= 2 && path[1] == ':') nameStart = 2;
  parts.dir = std::string(path.substr(0, nameStart));
  std::string_view rest = path.substr(nameStart);
  // Searched behind the directory, so "v1.2/main" has no extension; "a.b.pas" gives "a.b" and
  // ".pas".
  size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(rest);
  } else {
    parts.name = std::string(rest.substr(0, dot));
    parts.ext = std::string(rest.substr(dot));
  }
  return parts;
}

std::string DirOf(std::string_view path) {
  std::string dir = Split(path).dir;
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

std::string NameExtOf(std::string_view path) {
  PathParts parts = Split(path);
  return parts.name + parts.ext;
}

bool HasExtension(std::string_view path) { return !Split(path).ext.empty(); }

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string UpperFileName(std::string_view path) {
  PathParts parts = Split(path);
  return parts.dir + ToUpper(parts.name + parts.ext);
}

std::optional<std::string> FindFile(std::string_view path) { return Find(path, false); }
std::optional<std::string> FindDirectory(std::string_view path) { return Find(path, true); }

bool ReadFile(const std::string &path, std::string &out) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  // open succeeds on a directory too, so the kind is checked on the descriptor, which is also the
  // file then read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd, out.data() + done, out.size() - done);
    // Zero means the file ended before the size fstat gave. out then keeps its full size with
    // partial data, so callers must check the result.
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += size_t(n);
  }
  close(fd);
  return true;
}

bool WriteFileAtomic(const std::string &path, const void *data, size_t size) {
  // Staying in the target's directory lets rename replace it in one step; the process id keeps
  // concurrent compilers from sharing a temporary file.
  std::string temp = path + ".tmp~" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char *p = static_cast<const char *>(data);
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    ssize_t n = write(fd, p + done, size - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += size_t(n);
  }
  // Some file systems report a failed write only at close, so this must come before the rename.
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  if (ok) detail::NoteWritten(path);
  return ok;
}

std::optional<int64_t> ModificationTime(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace tv::hostpath
