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

#include "formats/res/res_format.h"

namespace tv {

class Diagnostics;

// The resource file's records, as the binder and the writers use them.
using res::NamedResource;
using res::ResourceFileRecord;
using res::TResDirEntry;
using res::Win32DirectorySize;
using res::Win32ResourceLeaf;
using res::Win32TypeEntry;
constexpr size_t kResTypeCount = res::kTypeCount;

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

}  // namespace tv
