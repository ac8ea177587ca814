// The EXPORTS list of a library (ascending ordinals) and the components a
// unit exports to the development environment's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class Diagnostics;
struct LabelRecord;
struct DataSymbolRecord;

enum class ExportObject : uint8_t { kProcedure = 1, kVariable = 2 };

// Names are kept whole: an exported name longer than an identifier is
// written to the executable as given.
struct ExportRecord {
  std::string name;          // internal
  std::string exportedName;
  uint16_t ordinal = 0;
  ExportObject object = ExportObject::kProcedure;
  LabelRecord *label = nullptr;         // filled by the link driver
  DataSymbolRecord *dataSymbol = nullptr;
};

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
