// Writing and reading whole unit files.
//
// The writer assembles the file in memory and hands it to the host path
// layer, which writes a temporary file and renames it into place: a failed
// write never leaves a file that looks complete.  The reader takes a whole
// file image, checks every size and position against the file and the
// interface checksum against the pools, so that a truncated or corrupted
// file is a numbered error naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sema/scopes.h"
#include "units/unit_cache.h"
#include "units/unit_pools.h"

namespace tv::unit {

struct UsedUnitEntry {
  std::string name;    // as listed in the USES clause (upper case)
  HeaderBytes header;  // that unit's header as it was read
};

// The link section (linked-unit names, link pool, code image) comes from
// the linker.  Its header fields are given in `fields`; the positions
// ComponentPos and CodeImagePos there are relative to the section start.
struct LinkSection {
  std::vector<uint8_t> bytes;
  UnitHeaderRecord fields{};
};

struct UnitFileParts {
  Target target = Target::OS2;
  std::string name;       // upper case
  std::string mixedName;  // as written in the UNIT heading
  std::vector<UsedUnitEntry> used;
  const InterfacePools *pools = nullptr;
  const LinkSection *link = nullptr;  // nullptr: an empty section
  std::vector<uint8_t> symbolInfo;
};

// The whole file; fatal error 36 when the names or the used-unit list do
// not fit the header.
std::vector<uint8_t> BuildUnitFileImage(const UnitFileParts &parts, Diagnostics &diag);

// Writes the image to `path` through a temporary file: error 36 when it
// cannot be created, 35 when the write fails.
void WriteUnitFileImage(const std::string &path, const std::vector<uint8_t> &image, const std::string &unitName,
                        Diagnostics &diag);

// The symbol-information stream of the development environment.
std::vector<uint8_t> BuildSymbolInfo(ScopeTable *unitScope, SymbolTable &symbols);

// A unit file taken apart.
struct ParsedUnitFile {
  UnitHeaderRecord header{};
  HeaderBytes headerBytes{};
  std::vector<UsedUnitEntry> used;
  InterfacePools pools;
};

// The header alone, checked for magic, target and version; a short file
// or a wrong magic is a UnitFormatError saying which.
UnitHeaderRecord CheckHeaderBytes(const uint8_t *data, size_t size, Target target);
// The header and the used-unit list only (the currency check).
ParsedUnitFile ParseUnitHeaderAndUses(const uint8_t *data, size_t size, Target target);
// The first `limit` bytes of a file (fewer when it is shorter); false when
// it cannot be read.
bool ReadFilePrefix(const std::string &path, size_t limit, std::vector<uint8_t> &out);
// Enough of a file for ParseUnitHeaderAndUses.
constexpr size_t kHeaderAndUsesLimit = kHeaderSize + kMaxUsedUnits * (2 + 255 + kHeaderSize);
// The whole file, every part checked.
ParsedUnitFile ParseUnitFile(const std::vector<uint8_t> &image, Target target);

// Fatal error 6 "Illegal Unit file or wrong version:" naming `file` and
// the reason.
[[noreturn]] void ReportBadUnitFile(Diagnostics &diag, const std::string &file, const std::string &reason);

}  // namespace tv::unit
