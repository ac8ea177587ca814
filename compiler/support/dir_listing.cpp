#include "support/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <functional>
#include <unordered_map>

#include "support/hostpath.h"

namespace tv::hostpath {

namespace {

// Directories are told apart by device and inode, so that every spelling
// of one directory ("out", "./out", "/abs/out", a link to it) shares one
// listing and a write under any of them updates it.
struct DirKey {
  dev_t dev;
  ino_t ino;
  bool operator==(const DirKey &) const = default;
};

struct DirKeyHash {
  size_t operator()(const DirKey &k) const {
    return std::hash<uint64_t>()(uint64_t(k.ino)) ^ (std::hash<uint64_t>()(uint64_t(k.dev)) << 1);
  }
};

// Upper-cased name -> real name; the first entry in directory order wins,
// as in a scan that stops at the first match.
using Listing = std::unordered_map<std::string, std::string>;

std::optional<DirKey> KeyOf(const std::string &dir) {
  struct stat st;
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return DirKey{st.st_dev, st.st_ino};
}

std::optional<Listing> ReadListing(const std::string &dir) {
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  Listing names;
  while (dirent *e = readdir(d)) names.emplace(ToUpper(e->d_name), e->d_name);
  closedir(d);
  return names;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::optional<std::string> ScanForEntry(const std::string &dir, std::string_view name) {
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent *e = readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

bool EntryExists(const std::string &dir, const std::string &name) {
  struct stat st;
  return lstat(Join(dir, name).c_str(), &st) == 0;
}

thread_local DirListingCache *t_active = nullptr;

}  // namespace

class DirListingCache {
 public:
  std::optional<std::string> Match(const std::string &dir, std::string_view name) {
    std::optional<DirKey> key = KeyOf(dir);
    if (!key) return std::nullopt;
    std::string wanted = ToUpper(name);
    for (int pass = 0; pass < 2; ++pass) {
      const Listing *names = Get(*key, dir);
      if (!names) return std::nullopt;
      auto it = names->find(wanted);
      if (it == names->end()) return std::nullopt;
      if (EntryExists(dir, it->second)) return it->second;
      listings_.erase(*key);  // removed since it was read: read it again
    }
    return std::nullopt;
  }

  void NoteWritten(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::optional<DirKey> key = KeyOf(dir);
    if (!key) return;
    auto listing = listings_.find(*key);
    if (listing == listings_.end()) return;
    auto [it, added] = listing->second.emplace(ToUpper(name), name);
    // A new name beside another spelling of it: which one a scan meets
    // first depends on the directory's order, so the directory is read
    // again when next asked.
    if (!added && it->second != name) listings_.erase(listing);
  }

 private:
  const Listing *Get(const DirKey &key, const std::string &dir) {
    auto it = listings_.find(key);
    if (it != listings_.end()) return &it->second;
    std::optional<Listing> names = ReadListing(dir);
    if (!names) return nullptr;
    return &listings_.emplace(key, std::move(*names)).first->second;
  }

  std::unordered_map<DirKey, Listing, DirKeyHash> listings_;
};

DirListingScope::DirListingScope() {
  if (t_active) return;
  owned_ = std::make_unique<DirListingCache>();
  t_active = owned_.get();
}

DirListingScope::~DirListingScope() {
  if (owned_) t_active = nullptr;
}

namespace detail {

std::optional<std::string> MatchEntry(const std::string &dir, std::string_view name) {
  if (t_active) return t_active->Match(dir, name);
  return ScanForEntry(dir, name);
}

void NoteWritten(const std::string &path) {
  if (t_active) t_active->NoteWritten(path);
}

}  // namespace detail

}  // namespace tv::hostpath
