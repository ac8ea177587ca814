// The loader's record of an LX module file.  The file is read and checked
// by the one LX reader (formats/lx, loader profile) before anything is
// mapped; a failure names the field that is wrong.  ReadLxModule adapts the
// reader's view into the record the loader works from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/lx/lx_format.h"
#include "formats/lx/lx_reader.h"

namespace os2 {

using tv::lx::LxHeader;

struct LxObject {
  uint32_t virtualSize;
  uint32_t base;
  uint32_t flags;
  uint32_t firstPage;   // 1-based index into pages
  uint32_t pageCount;
};

struct LxPage {
  uint32_t fileOffset;  // absolute
  uint16_t size;
  uint16_t flags;
};

enum class EntryKind : uint8_t { kUnused = 0, k16Bit = 1, kGate = 2, k32Bit = 3, kForwarder = 4 };

struct LxEntry {
  EntryKind kind = EntryKind::kUnused;
  uint8_t flags = 0;
  uint16_t object = 0;       // 1-based; forwarders: 0
  uint32_t offset = 0;       // forwarders: ordinal or import procedure name offset
  uint16_t forwardModule = 0;  // forwarders: 1-based import module
  bool forwardByOrdinal = false;
};

struct LxModule {
  std::vector<uint8_t> file;
  uint32_t lxOffset = 0;     // file offset of the LX header
  LxHeader header{};
  std::string moduleName;    // first resident name
  std::vector<LxObject> objects;
  std::vector<LxPage> pages;
  std::map<uint32_t, LxEntry> entries;        // by ordinal
  std::map<std::string, uint32_t> exportNames;  // resident and non-resident names -> ordinal
  std::vector<std::string> importModules;     // module 1, 2, ...
  uint32_t importProcTable = 0;   // absolute file offset; 0 = none
  uint32_t importProcEnd = 0;     // end of the bytes it may use
  std::vector<uint32_t> fixupPageTable;  // pages + 1 offsets into the record table
  uint32_t fixupRecords = 0;      // absolute file offset of the record table
  std::vector<tv::lx::LxFixupView> fixups;  // every record, page by page, checked by the reader

  bool IsLibrary() const { return (header.moduleFlags & tv::lx::kModTypeMask) == tv::lx::kModLibrary; }
  // Name of the import procedure at offset; false when it runs off the table.
  bool ImportProcName(uint32_t offset, std::string *name) const;
};

// Parses and checks the module; false and a message naming the bad field.
bool ReadLxModule(std::vector<uint8_t> file, LxModule *module, std::string *error);
// True when the bytes begin like an LX or MZ+LX file at all.
bool LooksLikeLx(const std::vector<uint8_t> &file);

}  // namespace os2
