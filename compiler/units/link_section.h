// The link section of a unit file: what the linker needs to put the unit's
// code into a program without compiling it again.
//
//   linked-unit names | link pool | code image
//
// The link pool holds, in order: the bound resource files, one entry per
// label (declaration order), the data symbols (uninitialised table, then
// initialised), the DLL module names, the entry names imported by name,
// the load-time fixups, the optional debug information and the component
// registrations.  The code image is the unit's code followed by its
// initialised data.
//
// This file is the byte format only: plain records in, bytes out, and a
// bounded reader back.  What the names mean (which unit defines a label,
// where a procedure goes) is the linker's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/unit_file.h"
#include "units/unit_format.h"

namespace tv::unit {

// Entry byte of a label or data symbol.
enum class LinkEntry : uint8_t {
  kExternal = 0,  // defined by a linked unit and referenced here
  kOwn = 1,       // defined by this unit
  kAbsent = 2,    // defined by a linked unit, not referenced here
};

// One reference a procedure makes (the ProcRefRecord of the code
// generator): kind, offset from the procedure start, target, flag.
struct StoredRef {
  uint8_t kind = 0;
  uint32_t offset = 0;
  uint32_t target = 0;
  uint8_t flag = 0;
  bool operator==(const StoredRef &) const = default;
};

// A label or data symbol entry.  Own entries carry the full name; external
// ones the defining unit's index (1-based, among the linked-unit names) and
// the name from its first "." on (".NAME"), or the whole name.
struct StoredLabel {
  LinkEntry entry = LinkEntry::kAbsent;
  uint8_t unitIndex = 0;  // external only
  std::string name;
  uint32_t offset = 0;   // own: code offset in the code image
  uint8_t storedUnit = 0;
  uint32_t size = 0;
  std::vector<StoredRef> refs;  // own: newest first
};

struct StoredSymbol {
  LinkEntry entry = LinkEntry::kAbsent;
  uint8_t unitIndex = 0;
  std::string name;
  uint32_t offset = 0;
  uint8_t flags = 0;  // bit 0: thread variable
};

struct StoredFixup {
  uint8_t kind = 0;
  uint32_t target = 0;
  uint16_t object = 0;
  uint32_t offset = 0;
  std::vector<uint32_t> extraOffsets;
  bool operator==(const StoredFixup &) const = default;
};

struct StoredRegistration {
  std::string className;
  std::string page;
};

// Everything one link section holds.
struct LinkSectionData {
  std::vector<std::string> linkedNames;  // link order; references use index + 1
  // Each bound resource file's stored record (head, directory, data),
  // kept as bytes: the resource binder decodes them.
  std::vector<std::vector<uint8_t>> resourceFiles;
  std::vector<StoredLabel> labels;
  std::vector<StoredSymbol> uninitSymbols;
  std::vector<StoredSymbol> initSymbols;
  std::vector<std::string> dllNames;     // module 1..M
  std::vector<std::string> importNames;  // key 0x10000, 0x10001, ...
  std::vector<StoredFixup> fixups;
  bool hasDebugInfo = false;
  std::vector<uint8_t> debugInfo;
  bool expert = false;
  std::vector<StoredRegistration> registrations;  // newest first
  std::vector<uint8_t> codeImage;  // code, then the initialised data
  uint32_t initDataOffset = 0;     // where the initialised data begins in codeImage
  uint32_t initDataSize = 0;
  uint32_t uninitDataSize = 0;
  uint32_t threadVarSize = 0;
};

// The longest pstring, and the most linked units a byte can number.
constexpr size_t kMaxStoredName = 255;
constexpr size_t kMaxLinkedNames = 255;
constexpr size_t kMaxStoredDllNames = 255;

// A name or table that does not fit its length byte.
struct LinkFormatLimit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The section's bytes and the header fields that describe it (positions
// relative to the section's start, as UnitFileParts wants them).
LinkSection BuildLinkSection(const LinkSectionData &data);

// Reads a link section from `available` bytes at its start (the header
// says where it lies in the file).  Every count and position is checked
// against the section; a damaged one is a UnitFormatError naming the part.
// Without `withCode` only the bytes up to the code image are needed and
// `codeImage` stays empty.
LinkSectionData ParseLinkSection(const uint8_t *section, size_t available, const UnitHeaderRecord &header,
                                 Target target, bool withCode);
// The length of the code image the header describes.
uint32_t CodeImageSize(const UnitHeaderRecord &header);

}  // namespace tv::unit
