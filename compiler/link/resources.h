// Outside data a module binds into its program: compiled resource files
// (.KRF for OS/2, .KRW for Win32), the module's form data file (.UFD or
// .DFM) and the bitmaps of exported components, with the EXPORTS list in
// exports.h.  The records live for one module's compilation; the link
// section carries them (resource_serial.h) and the executable writers take
// them through the adapters (resource_adapters.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class Diagnostics;

constexpr uint16_t kResFileMagic = 0x0043;
constexpr uint32_t kResFileNamedListsAt = 8;
constexpr size_t kResTypeCount = 8;  // counts: menus .. icons

// One entry of the OS/2 directory, laid out like an LX resource table entry.
#pragma pack(push, 1)
struct TResDirEntry {
  uint16_t type;
  uint16_t id;
  uint32_t size;
  uint16_t object;  // 0 as read: the LX writer numbers the objects
  uint32_t offset;  // of the resource within its file's data
};
#pragma pack(pop)
static_assert(sizeof(TResDirEntry) == 14);

// One resource of a Win32 type, as the file stores it: its entry in the
// type's subdirectory and its language subdirectory (16), language entry
// (8) and data entry (16).  The data entry's first dword is the data offset
// from the start of the resource section.
struct Win32ResourceLeaf {
  std::array<uint8_t, 8> entry{};
  std::array<uint8_t, 40> parts{};
};
constexpr uint32_t kLeafDataEntry = 24;  // data entry within `parts`

struct Win32TypeEntry {
  std::array<uint8_t, 8> entry{};  // root directory entry: type id, subdirectory
  std::array<uint8_t, 16> subdirectory{};
  std::vector<Win32ResourceLeaf> resources;
  uint32_t TypeId() const;
};

// A bound resource file.  For Win32 the first record of the list holds the
// merged directory of all files (hasRoot); every record keeps its data,
// which the writer places at the next multiple of 4.
struct ResourceFileRecord {
  std::array<uint16_t, kResTypeCount> counts{};
  uint32_t totalSize = 0;   // numbered resources' data
  uint16_t entryCount = 0;  // OS/2 directory entries
  std::vector<uint8_t> data;
  std::string name;  // upper case, as named by the directive
  std::vector<TResDirEntry> entries;  // OS/2
  bool hasRoot = false;               // Win32
  std::array<uint8_t, 16> root{};
  std::vector<Win32TypeEntry> types;
  uint32_t dirSize = 0;  // bytes of root, type entries, subdirectories and leaves
  uint32_t ResourceCount() const;
};

// A node of a named list (icons, bitmaps, string tables).
struct NamedResource {
  std::string name;
  std::vector<uint8_t> data;
};

struct FormData {
  bool loaded = false;
  bool dfm = false;  // the file had the extension .DFM
  std::vector<uint8_t> bytes;
};

// Everything the module binds; the named lists keep the node read last at
// index 0 (the head), the order of the emitted blocks.
struct ModuleResources {
  std::vector<NamedResource> namedIcons, namedBitmaps, namedStrings;
  std::vector<ResourceFileRecord> files;
  uint32_t win32SectionSize = 0;  // directory and data of all files
  FormData form;
  std::vector<std::string> usedFiles;  // for the compilation's file list
};

// Where the binder finds files and what it reports into.
struct ResourceEnvironment {
  Diagnostics *diag = nullptr;
  bool win32 = false;
  // The unit search's resource file lookup (output, library, main and
  // current directories).
  std::function<std::optional<std::string>(const std::string &)> findResourceFile;
  // The host's in-memory files by upper-case name and extension.
  std::function<const std::vector<uint8_t> *(const std::string &)> findMemoryFile;
  std::string moduleName;  // upper case: "*" of a form file name stands for it
};

class ResourceBinder {
 public:
  ResourceBinder(ModuleResources &res, const ResourceEnvironment &env) : res_(res), env_(env) {}

  // A resource directive: a .KRF/.KRW file, or a form file (.UFD, .DFM).
  void ReadResourceFile(const std::string &name);
  // Binds the bytes of a resource file already read (`name` upper case).
  void BindResourceBytes(const std::string &name, const std::vector<uint8_t> &bytes);
  void LoadFormFile(const std::string &path);
  // The resource files a used unit stored in its link section, in its
  // order; `unit` names the unit in the error of a damaged run.
  void BindStoredResourceFiles(const std::vector<std::vector<uint8_t>> &stored, const std::string &unit);
  // Merges a further Win32 record into the first.
  void MergeWin32Resources(size_t file);

 private:
  void MergeAt(size_t file, uint32_t rebase);
  void AppendWin32(ResourceFileRecord file, uint32_t rebase);
  uint32_t DataBefore(size_t file) const;
  std::optional<std::string> Locate(const std::string &name) const;
  [[noreturn]] void Corrupted(const std::string &name) const;
  ModuleResources &res_;
  const ResourceEnvironment &env_;
};

// Directory layout of a merged Win32 record: 16 + 24 per type + 48 per resource.
uint32_t Win32DirectorySize(const ResourceFileRecord &file);

}  // namespace tv
