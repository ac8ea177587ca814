// A checking reader of the PE files the writer produces (and of 32-bit PE
// files in general): every offset and size is checked with bounded reads,
// and a malformed file is reported naming the table and the field.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/pe/pe_format.h"

namespace tv::pe {

// A malformed file: `table` and `field` name where, `what()` says all.
struct PeReadError : std::runtime_error {
  PeReadError(const std::string &table, const std::string &field, const std::string &text)
      : std::runtime_error(table + ": " + field + ": " + text), table(table), field(field) {}
  std::string table;
  std::string field;
};

struct PeSection {
  std::string name;
  SectionHeader header{};
};

// One import slot: by ordinal, or by the hint/name entry it points to.
struct PeImportEntry {
  uint32_t slotRva = 0;
  uint32_t value = 0;  // the slot's stored value
  bool byOrdinal = false;
  uint16_t ordinal = 0;
  uint16_t hint = 0;
  std::string name;
};

struct PeImportModule {
  ImportDirectoryEntry entry{};
  std::string name;
  std::vector<PeImportEntry> entries;
};

struct PeExportName {
  std::string name;
  uint32_t nameRva = 0;
  uint16_t index = 0;  // into the address table (ordinal - base)
};

struct PeExports {
  ExportDirectory directory{};
  std::string moduleName;
  std::vector<uint32_t> addresses;
  std::vector<PeExportName> names;  // in name pointer table order
};

struct PeRelocBlock {
  uint32_t pageRva = 0;
  uint32_t size = 0;
  std::vector<uint16_t> entries;  // type << 12 | page offset, as stored
};

// One node of the resource tree, in depth-first order.
struct PeResourceNode {
  int depth = 0;           // 0 type, 1 name or id, 2 language
  uint32_t nameOrId = 0;
  bool isDirectory = false;
  uint32_t entryCount = 0;            // directory: its named + id entries
  ResourceDataEntry data{};           // leaf: the data entry
};

struct PeFile {
  MzHeader mz{};
  CoffHeader coff{};
  OptionalHeader optional{};
  std::vector<PeSection> sections;
  std::vector<PeImportModule> imports;
  std::optional<PeExports> exports;
  std::vector<PeRelocBlock> relocations;
  std::vector<PeResourceNode> resources;
  std::vector<DebugDirectory> debug;
};

// Reads and checks the whole file; throws PeReadError.
PeFile ReadPeFile(const std::vector<uint8_t> &bytes);

// The section holding `rva` in its stored bytes, or nullptr.
const PeSection *SectionAt(const PeFile &file, uint32_t rva);

}  // namespace tv::pe
