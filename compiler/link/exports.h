// The EXPORTS list of a library (ascending ordinals) and the components a
// unit exports to the development environment's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/linker.h"

namespace tv {

class Diagnostics;

enum class ExportObject : uint8_t { kProcedure = 1, kVariable = 2 };

// An entry is the linker's own record: the list is handed to the link as
// it is, which fills each entry's label or data symbol.  Names are kept
// whole: an exported name longer than an identifier is written as given.
using ExportRecord = link::LinkExport;

class ExportList {
 public:
  // Ordinal 0 takes the lowest free one; a used ordinal is error 31.
  void AddExport(Diagnostics &diag, const std::string &name, const std::string &exportedName, uint16_t ordinal,
                 ExportObject object);
  uint16_t NextFreeOrdinal() const;
  const std::vector<ExportRecord> &Entries() const { return entries_; }
  std::vector<ExportRecord> &Entries() { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<ExportRecord> entries_;
};

// A component of the palette; index 0 is the one exported last.
struct ExportedComponent {
  std::string className;
  std::string paletteText;
  std::string bitmapFile;   // upper case, empty without a bitmap
  std::string bitmapLabel;  // "U.<CLASSNAME>!BMPData!", shared by equal files
};

}  // namespace tv
