// Reads and checks an LX file: any module of the published format, not
// only the ones this compiler writes.  A malformed file is rejected with a
// message that names the table and field at fault.
//
// Two levels of checking:
//  - always: what a loader relies on (signatures, every table inside the
//    file, page ranges, object, module and name references, fixup records
//    that parse to the end of their page's range, entries inside objects);
//  - strict: also the conventions of this compiler's writer (LX header at
//    0xA0 with the stub's SS pointing at it, MZ block counts that describe
//    the whole file, pages at 512-byte boundaries, no fixup field at a page
//    offset of 4090 or more).  Without strict, deviations become notes;
//  - loader: what os2run cannot run although the file is well formed (a
//    device driver, no objects or more than 255, compressed pages, a fixup
//    field that starts before its object).  os2run reads with this
//    profile and turns the view into its module record, so a file lxdump
//    accepts and the loader refuses can only fail these limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/lx/lx_format.h"
#include "formats/lx/lx_image.h"

namespace tv::lx {

struct LxReadOptions {
  bool strict = false;
  bool loader = false;  // the loader profile
};

// The private address space of an OS/2 process (64 KB to 512 MB): no
// object of a module and no module's pages may need more, and a module
// loaded at its bases must lie inside it.
constexpr uint32_t kLxArenaBase = 0x10000;
constexpr uint32_t kLxArenaSize = 0x20000000 - kLxArenaBase;

struct LxNameView {
  std::string name;
  uint16_t ordinal = 0;
};

// One bundle of the entry table, with its entries.
struct LxEntryView {
  uint32_t ordinal = 0;
  uint8_t flags = 0;
  uint32_t offset = 0;     // 16- or 32-bit entry offset; forwarders: ordinal or name offset
  uint16_t selector = 0;   // call gate selector (type 2)
  uint16_t module = 0;     // forwarders: import module number
};
struct LxBundleView {
  uint32_t tableOffset = 0;  // of the bundle, from the entry table's start
  uint8_t count = 0;
  uint8_t type = 0;
  uint16_t object = 0;       // types 1..3; 0 otherwise
  uint32_t firstOrdinal = 0;
  std::vector<LxEntryView> entries;  // empty for type 0
};

struct LxFixupView {
  uint32_t page = 0;          // 1-based page the record belongs to
  uint32_t recordOffset = 0;  // from the start of the fixup record table
  uint8_t sourceType = 0;     // with its flags (0x10 alias, 0x20 source list)
  uint8_t targetFlags = 0;
  std::vector<int16_t> sources;  // offsets in the page
  uint16_t objectOrModule = 0;   // internal: object; imports: module; entry: ordinal
  uint32_t target = 0;           // internal: offset; by ordinal: ordinal; by name: name offset
  bool hasAdditive = false;
  uint32_t additive = 0;
  std::string importName;        // import by name: the name found at `target`

  uint8_t SourceKind() const { return sourceType & kSrcTypeMask; }
  uint8_t TargetKind() const { return targetFlags & kTgtKindMask; }
};

struct LxImportProcView {
  uint32_t offset = 0;
  std::string name;
};

struct LxFileView {
  size_t fileSize = 0;
  bool hasStub = false;  // false for a file that starts with the LX header
  MzHeader mz{};
  uint32_t headerOffset = 0;
  LxHeader header{};
  std::vector<LxObjectEntry> objects;
  std::vector<LxPageEntry> pages;
  std::vector<LxResourceEntry> resources;
  std::vector<LxNameView> residentNames;
  std::vector<LxNameView> nonResidentNames;
  std::vector<LxBundleView> bundles;
  uint32_t entryTableSize = 0;
  std::vector<uint32_t> fixupPageTable;
  std::vector<LxFixupView> fixups;  // page by page, in file order
  std::vector<std::string> importModules;
  std::vector<LxImportProcView> importProcs;
  std::vector<std::string> notes;  // deviations from the writer's conventions

  // File offset of a page's data (1-based page number).
  uint64_t PageFileOffset(uint32_t page) const;
  // The object (1-based) that owns a page, or 0.
  uint32_t ObjectOfPage(uint32_t page) const;
  // The entry with `ordinal`, or nullptr when the ordinal is unused.
  const LxEntryView *FindEntry(uint32_t ordinal) const;
};

// Size of the field a fixup of this source type (low nibble) patches; 0
// for an unknown type.
uint32_t LxSourceFieldSize(uint8_t kind);

// False with `error` naming the bad field when the file is malformed.
bool ReadLxFile(const uint8_t *data, size_t size, const LxReadOptions &options, LxFileView &view,
                std::string &error);

}  // namespace tv::lx
