// Shared state of the LX reader's passes: bounded readers over the file
// (tv::ByteReader; a read past a table's limit fails with "<table>: ends
// beyond ...") and the failure path, which names the table and field at
// fault.
#pragma once

#include <cstdint>
#include <string>

#include "formats/lx/lx_reader.h"
#include "support/bytes.h"

namespace tv::lx {

struct LxReadFailure {
  std::string message;
};

[[noreturn]] inline void FailRead(std::string message) { throw LxReadFailure{std::move(message)}; }

std::string Hex(uint64_t value);

struct LxReadContext {
  const uint8_t *data;
  size_t size;
  const LxReadOptions &options;
  LxFileView &view;

  // A deviation from the writer's conventions: fatal when strict.
  void Convention(const std::string &message) {
    if (options.strict) FailRead(message);
    view.notes.push_back(message);
  }
  // File offset of a table given relative to the LX header.
  uint64_t Rel(uint32_t offset) const { return uint64_t(view.headerOffset) + offset; }
  // A reader from `start` to the end of the file.
  ByteReader At(uint64_t start, std::string what) const;
  // Fails unless [start, start + length) lies in the file.
  void RequireInFile(uint64_t start, uint64_t length, const std::string &what) const;
};

// The passes, in the order ReadLxFile runs them.
void ReadHeaderPart(LxReadContext &ctx);
void CheckLoaderHeader(LxReadContext &ctx);  // loader profile only
void ReadObjectsAndPages(LxReadContext &ctx);
void CheckLoaderObjects(LxReadContext &ctx);  // loader profile only
void ReadResourceTable(LxReadContext &ctx);
void ReadImportTables(LxReadContext &ctx);
void ReadEntryTable(LxReadContext &ctx);
void ReadNameTables(LxReadContext &ctx);
void ReadFixupTables(LxReadContext &ctx);
void CheckTrailingParts(LxReadContext &ctx);

}  // namespace tv::lx
