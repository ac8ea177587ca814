/*
 * Reads resource and form files and binds them into the module's records. For OS/2 each file stays
 * a separate record. For Win32 the directories are merged into one tree held by the first record,
 * while each record keeps its own data. Data offsets have two states: counted from the data while
 * records are merged, and from the directory root once LayOutWin32Directory has run. Between
 * bindings the first record is in the second state, so each merge must be followed by a new
 * layout.
 */
#include "link/resources.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "formats/res/res_reader.h"
#include "link/resource_serial.h"
#include "support/bytes.h"
#include "support/diag.h"
#include "support/errors.h"
#include "support/hostpath.h"

namespace tv {

namespace {

using res::kLeafDataEntry;
constexpr uint32_t kSubdirBit = res::kWin32SubdirBit;
constexpr uint32_t kRootSize = res::kWin32DirHeaderSize;

// Copied bytewise, since the field may lie unaligned in the array.
uint32_t Dword(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t Word(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
void PutDword(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void PutWord(uint8_t *p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
uint32_t Align4(uint32_t v) { return (v + 3) & ~3u; }

// Strips blanks only, and text made of nothing but blanks gives an empty string.
std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool Contains(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

// Each node of a file's list goes to the head of the module's list.
void PrependNamed(std::vector<NamedResource> &list, std::vector<NamedResource> &read) {
  for (NamedResource &node : read) list.insert(list.begin(), std::move(node));
}

// Data offsets become offsets in the file's data, moved by `rebase`; false
// when a resource lies outside the data.
bool ToDataOffsets(ResourceFileRecord &file, uint32_t rebase) {
  // With a directory of 0x80 bytes, offset 0x90 becomes 0x10 plus `rebase`. On failure the
  // resources before the bad one are already converted, so the record must be given up.
  for (Win32TypeEntry &t : file.types)
    for (Win32ResourceLeaf &leaf : t.resources) {
      uint8_t *d = leaf.parts.data() + kLeafDataEntry;
      uint64_t offset = Dword(d), size = Dword(d + 4);
      // Computed in 64 bits so that a large offset plus size cannot wrap round and pass the check.
      if (offset < file.dirSize || offset - file.dirSize + size > file.data.size()) return false;
      PutDword(d, uint32_t(offset - file.dirSize + rebase));
    }
  return true;
}

// Lays the directory out again: every link offset from the root, data
// offsets moved behind the directory.  The loader searches each level by
// id, so the resources of a type are kept in ascending id order (files
// merged later may bring lower ids).
void LayOutWin32Directory(ResourceFileRecord &file) {
  // The size must be current before the data offsets are moved behind the directory below. Those
  // offsets must be data-relative on entry: a second run without the reverse step in MergeAt would
  // add the directory size twice.
  file.dirSize = Win32DirectorySize(file);
  for (Win32TypeEntry &type : file.types)
    std::stable_sort(type.resources.begin(), type.resources.end(),
                     [](const Win32ResourceLeaf &a, const Win32ResourceLeaf &b) {
                       return Dword(a.entry.data()) < Dword(b.entry.data());
                     });
  uint32_t t = uint32_t(file.types.size());
  // A directory header holds the count of named entries at 12 and of id entries at 14. The tree
  // uses ids only, so the first is zero.
  PutWord(file.root.data() + 12, 0);
  PutWord(file.root.data() + 14, uint16_t(t));
  // With a 16-byte root, one type and two resources, the type's block starts at 24, its leaves at
  // 24 + 16 + 16 = 56 and 96, and the directory ends at 136.
  uint32_t block = kRootSize + 8 * t;
  for (Win32TypeEntry &type : file.types) {
    uint32_t n = uint32_t(type.resources.size());
    // The high bit marks a link to a further directory. The link to the data entry below goes
    // without it.
    PutDword(type.entry.data() + 4, block | kSubdirBit);
    PutWord(type.subdirectory.data() + 12, 0);
    PutWord(type.subdirectory.data() + 14, uint16_t(n));
    uint32_t leaf = block + 16 + 8 * n;
    for (Win32ResourceLeaf &res : type.resources) {
      PutDword(res.entry.data() + 4, leaf | kSubdirBit);
      PutWord(res.parts.data() + 12, 0);
      PutWord(res.parts.data() + 14, 1);
      PutDword(res.parts.data() + 20, leaf + kLeafDataEntry);
      uint8_t *d = res.parts.data() + kLeafDataEntry;
      PutDword(d, Dword(d) + file.dirSize);
      leaf += 40;
    }
    // Each resource takes 48 bytes in the block: its 8-byte entry and its 40-byte leaf.
    block += 16 + 48 * n;
  }
}

constexpr uint32_t kRtIcon = res::rtIcon;
constexpr uint32_t kRtGroupIcon = res::rtGroupIcon;

Win32TypeEntry *FindType(ResourceFileRecord &file, uint32_t id) {
  for (Win32TypeEntry &t : file.types)
    if (t.TypeId() == id) return &t;
  return nullptr;
}

// Each file numbers its icon images from 1, and its icon groups name them
// by those numbers.  Merged as they are, a later file's groups would show
// the first file's images; its images are numbered on behind the ones
// already bound, and its groups' entries (id: the last word of each 14-byte
// entry behind the 6-byte header) follow.  Offsets are data-relative here.
// `bytes(offset, size)` finds the data of the merged file's resources
// (a unit's data can span its files), nullptr outside it.
using DataLocator = std::function<uint8_t *(uint64_t, uint64_t)>;

void RenumberIcons(ResourceFileRecord &first, ResourceFileRecord &file, const DataLocator &bytes) {
  Win32TypeEntry *bound = FindType(first, kRtIcon), *images = FindType(file, kRtIcon);
  // Without icon images on both sides no numbers can clash.
  if (!bound || !images) return;
  uint32_t shift = 0;
  // The shift is the highest id in use, not the number of images, as ids may have gaps. If 5 is
  // the highest, images 1 and 2 become 6 and 7, and a group entry naming 2 then names 7.
  for (const Win32ResourceLeaf &l : bound->resources) shift = std::max(shift, Dword(l.entry.data()));
  for (Win32ResourceLeaf &l : images->resources) PutDword(l.entry.data(), Dword(l.entry.data()) + shift);
  Win32TypeEntry *groups = FindType(file, kRtGroupIcon);
  if (!groups) return;
  for (const Win32ResourceLeaf &l : groups->resources) {
    const uint8_t *d = l.parts.data() + kLeafDataEntry;
    uint64_t size = Dword(d + 4);
    uint8_t *group = size < 6 ? nullptr : bytes(Dword(d), size);
    if (!group) continue;
    // The stored count is limited to the entries that fit: a group of 34 bytes holds at most (34 -
    // 6) / 14 = 2.
    uint64_t n = std::min<uint64_t>(Word(group + 4), (size - 6) / 14);
    for (uint64_t k = 0; k < n; ++k) {
      uint8_t *id = group + 6 + 14 * k + 12;
      PutWord(id, uint16_t(Word(id) + shift));
    }
  }
}

// The directory comes first and each file's data starts on a 4-byte boundary. A directory of 136
// bytes with data of 5 and 3 bytes gives 141, padded to 144, then 147; the end is not padded.
uint32_t SectionSize(const std::vector<ResourceFileRecord> &files) {
  uint32_t size = files.empty() ? 0 : files.front().dirSize;
  for (const ResourceFileRecord &f : files) size = Align4(size) + uint32_t(f.data.size());
  return size;
}

}  // namespace

void ResourceBinder::Corrupted(const std::string &name) const {
  env_.diag->FatalError(kErrFileRead, name + " corrupted");
}

// A name with a drive or an absolute path is looked up as it stands. Others go to the
// environment's search first, if there is one, and then to the current directory.
std::optional<std::string> ResourceBinder::Locate(const std::string &name) const {
  if (Contains(name, ":\\") || hostpath::IsAbsolute(hostpath::Normalize(name)))
    return hostpath::FindFile(hostpath::Normalize(name));
  if (env_.findResourceFile)
    if (auto found = env_.findResourceFile(name)) return found;
  return hostpath::FindFile(hostpath::Join(hostpath::CurrentDir(), hostpath::Normalize(name)));
}

void ResourceBinder::ReadResourceFile(const std::string &directive) {
  std::string name = hostpath::UpperFileName(Trim(directive));
  // Form files are recognised before the default extension is added, otherwise they would be
  // looked up as compiled resources.
  if (Contains(name, ".UFD") || Contains(name, ".DFM")) return LoadFormFile(name);
  const char *ext = env_.win32 ? ".KRW" : ".KRF";
  if (!Contains(name, ext)) name += ext;
  std::optional<std::string> path = Locate(name);
  if (!path) env_.diag->FatalError(kErrFileNotFound, name);
  res_.usedFiles.push_back(*path);
  std::string text;
  if (!hostpath::ReadFile(*path, text)) env_.diag->FatalError(kErrFileRead, name);
  BindResourceBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Binds in three steps: the named lists, the check for a file already bound, then the body with
// its bounds checks. The record joins the module only after all checks have passed.
void ResourceBinder::BindResourceBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
  ResourceFileRecord file;
  ByteReader r(bytes, name);
  try {
    res::NamedLists lists;
    if (!res::ReadResourceHead(r, lists)) Corrupted(name);
    PrependNamed(res_.namedIcons, lists.icons);
    PrependNamed(res_.namedBitmaps, lists.bitmaps);
    PrependNamed(res_.namedStrings, lists.strings);
    // Reached after the named lists have been taken, so this skips just the body of a file bound
    // before.
    for (const ResourceFileRecord &f : res_.files)
      if (f.name == name) return;
    switch (res::ReadResourceBody(r, env_.win32, file)) {
      case res::BodyRead::kRead: break;
      // A file without a body has still delivered its named lists, and no record is added for it.
      case res::BodyRead::kEmpty: return;
      case res::BodyRead::kNamedEntries: Corrupted(name);
      case res::BodyRead::kNoData: env_.diag->FatalError(kErrInternal256, "Illegal empty resource file");
    }
  } catch (const BytesError &) {
    env_.diag->FatalError(kErrFileRead, name);
  }
  if (!env_.win32) {
    for (const TResDirEntry &e : file.entries)
      if (uint64_t(e.offset) + e.size > file.data.size()) Corrupted(name);
  } else if (!ToDataOffsets(file, 0)) {
    Corrupted(name);
  }
  file.name = name;
  if (!env_.win32) return res_.files.push_back(std::move(file));
  // The offset is taken before the record is appended, so it counts just the data of the files
  // ahead of it.
  AppendWin32(std::move(file), DataBefore(res_.files.size()));
}

// Where the data of file `index` starts within all data, each file padded to 4 bytes. After files
// of 5 and 8 bytes, the third starts at 16.
uint32_t ResourceBinder::DataBefore(size_t index) const {
  uint32_t size = 0;
  for (size_t i = 0; i < index; ++i) size += Align4(uint32_t(res_.files[i].data.size()));
  return size;
}

// `file` has data-relative offsets, moved by `rebase` when merged; between
// bindings the first record is laid out.
void ResourceBinder::AppendWin32(ResourceFileRecord file, uint32_t rebase) {
  res_.files.push_back(std::move(file));
  // The first record holds the tree itself and has nothing to merge with. It still needs its
  // layout, since its offsets are data-relative here.
  if (res_.files.size() > 1) MergeAt(res_.files.size() - 1, rebase);
  LayOutWin32Directory(res_.files.front());
  res_.win32SectionSize = SectionSize(res_.files);
}

// A unit's records keep the unit's own layout: the tree in its first
// record, data offsets counted over all its files' data.
void ResourceBinder::BindStoredResourceFiles(const std::vector<std::vector<uint8_t>> &stored,
                                             const std::string &unit) {
  // All runs are read before any is bound, because the checks below need the size of the unit's
  // whole data.
  std::vector<ResourceFileRecord> records;
  try {
    for (const std::vector<uint8_t> &bytes : stored) {
      ByteReader r(bytes, unit);
      records.push_back(ReadStoredResourceFile(r, env_.win32));
    }
  } catch (const BytesError &) {
    Corrupted(unit);
  }
  // Padded between files but not at the end, the way the offsets count: 5 and 3 bytes give 8 + 3 =
  // 11.
  uint64_t unitData = 0;
  for (const ResourceFileRecord &f : records) unitData = Align4(uint32_t(unitData)) + f.data.size();
  if (!env_.win32) {
    // OS/2 offsets count within their own file, so each record is checked against its own data and
    // needs no merging.
    for (ResourceFileRecord &f : records) {
      for (const TResDirEntry &e : f.entries)
        if (uint64_t(e.offset) + e.size > f.data.size()) Corrupted(unit);
      res_.files.push_back(std::move(f));
    }
    return;
  }
  size_t start = res_.files.size();
  // One shift serves all the unit's records, since their offsets already count from the start of
  // the unit's data and not from their own file.
  uint32_t rebase = DataBefore(start);
  for (ResourceFileRecord &f : records) {
    uint64_t ownData = f.data.size();
    // Growing the data lets ToDataOffsets accept offsets into the unit's other files. The total is
    // at least as large as each part, so shrinking back afterwards restores the file's own bytes.
    f.data.resize(unitData);  // bounds of the check only
    bool inside = ToDataOffsets(f, 0);
    f.data.resize(ownData);
    if (!inside) Corrupted(unit);
    res_.files.push_back(std::move(f));
  }
  // MergeAt takes the directory size off the first record's offsets, so a record that has just
  // become the first must be laid out before the loop. The loop starts at 1 at the earliest, as
  // record 0 is the merge target.
  if (start == 0 && !res_.files.empty()) LayOutWin32Directory(res_.files.front());
  for (size_t i = std::max<size_t>(start, 1); i < res_.files.size(); ++i) {
    MergeAt(i, rebase);
    LayOutWin32Directory(res_.files.front());
  }
  res_.win32SectionSize = SectionSize(res_.files);
}

void ResourceBinder::MergeWin32Resources(size_t index) { MergeAt(index, DataBefore(index)); }

// Works on data-relative offsets; the caller lays the first record out again.
void ResourceBinder::MergeAt(size_t index, uint32_t rebase) {
  // Both references stay valid because the list of files does not grow during the merge.
  ResourceFileRecord &first = res_.files.front(), &file = res_.files[index];
  for (Win32TypeEntry &t : first.types)
    for (Win32ResourceLeaf &leaf : t.resources) {
      uint8_t *d = leaf.parts.data() + kLeafDataEntry;
      // Undoes the layout's shift while the old directory size is still known. The merge changes
      // that size, and the next layout adds the new one.
      PutDword(d, Dword(d) - first.dirSize);
    }
  // Must run before the offsets are rebased below, since the lookup counts from the data of file
  // `index`. It pads between files as DataBefore does, and data that crosses the end of a file is
  // not found.
  RenumberIcons(first, file, [&](uint64_t at, uint64_t size) -> uint8_t * {
    uint64_t base = 0;
    for (size_t k = index; k < res_.files.size(); ++k) {
      std::vector<uint8_t> &data = res_.files[k].data;
      if (at >= base && at + size <= base + data.size()) return data.data() + (at - base);
      base = Align4(uint32_t(base + data.size()));
    }
    return nullptr;
  });
  for (Win32TypeEntry &t : file.types)
    for (Win32ResourceLeaf &leaf : t.resources) {
      uint8_t *d = leaf.parts.data() + kLeafDataEntry;
      PutDword(d, Dword(d) + rebase);
    }
  // Counts are moved rather than copied, so a total over all records counts each resource once.
  for (size_t i = 0; i < kResTypeCount; ++i) {
    first.counts[i] = uint16_t(first.counts[i] + file.counts[i]);
    file.counts[i] = 0;
  }
  for (Win32TypeEntry &t : file.types) {
    // Finds the first type with an id not below the new one, which keeps the types in ascending
    // order. Resources of a type already present are appended, and the next layout sorts them by
    // id.
    auto at = std::find_if(first.types.begin(), first.types.end(),
                           [&](const Win32TypeEntry &e) { return e.TypeId() >= t.TypeId(); });
    if (at != first.types.end() && at->TypeId() == t.TypeId())
      at->resources.insert(at->resources.end(), t.resources.begin(), t.resources.end());
    else
      first.types.insert(at, std::move(t));
  }
  if (!first.types.empty()) first.hasRoot = true;
  // The merged record keeps just its data. Its types now live in the first record and must not
  // appear a second time.
  file.types.clear();
  file.hasRoot = false;
  file.dirSize = 0;
}

void ResourceBinder::LoadFormFile(const std::string &path) {
  // A module has one form, and a second form file is a fatal error.
  if (res_.form.loaded) env_.diag->FatalError(kErrUfdLoaded, path);
  hostpath::PathParts parts = hostpath::Split(hostpath::Normalize(path));
  if (parts.name == "*") parts.name = env_.moduleName;
  std::string ext = hostpath::ToUpper(parts.ext);
  FormData form{true, ext == ".DFM", {}};
  std::string key = hostpath::ToUpper(parts.name) + ext;
  // An in-memory file takes precedence over the disk. It is found by name and extension without
  // the directory, and does not enter the list of used files.
  if (const std::vector<uint8_t> *mem = env_.findMemoryFile ? env_.findMemoryFile(key) : nullptr) {
    form.bytes = *mem;
  } else {
    std::string file = parts.dir + parts.name + parts.ext;
    // A relative name is searched through the environment alone, so without that lookup it counts
    // as not found.
    std::optional<std::string> found = hostpath::IsAbsolute(file) ? hostpath::FindFile(file)
                                       : env_.findResourceFile  ? env_.findResourceFile(file)
                                                                : std::nullopt;
    if (!found) env_.diag->FatalError(kErrFileNotFound, path);
    std::string text;
    if (!hostpath::ReadFile(*found, text)) env_.diag->FatalError(kErrFileRead, *found);
    form.bytes.assign(text.begin(), text.end());
    res_.usedFiles.push_back(*found);
  }
  // Stored once the bytes are complete, which also sets the loaded mark that the check at the top
  // relies on.
  res_.form = std::move(form);
}

}  // namespace tv
