// The name, entry, resource and fixup tables of an LX file.  Each writer
// appends its table at the current position and checks the records it
// consumes (FailLx on a record that cannot be written).
#pragma once

#include <cstdint>

#include "formats/lx/lx_write_failure.h"
#include "formats/lx/lx_layout.h"

namespace tv::lx {

// Resource table: every directory entry of every file, object = 3 + file index.
void WriteResourceTable(ByteWriter &out, const LxImage &image);

// Resident names: the module name (ordinal 0), then each export that has a
// name, then a zero byte.
void WriteResidentNames(ByteWriter &out, const LxImage &image);

// Entry table: one 32-bit bundle per export, empty bundles over the unused
// ordinals (at most 255 per bundle), a zero byte at the end.
void WriteEntryTable(ByteWriter &out, const LxImage &image, const LxLayout &layout);

// Offsets (from the LX header) of the tables of the fixup section.
struct LxFixupSection {
  uint32_t pageTable = 0;
  uint32_t recordTable = 0;
  uint32_t importModuleTable = 0;
  uint32_t importProcTable = 0;
};

// Fixup page table, fixup records, import module names and import
// procedure names.  `headerStart` is the file offset of the LX header.
LxFixupSection WriteFixupSection(ByteWriter &out, const LxImage &image, const LxLayout &layout,
                                 uint32_t headerStart);

// Offset of the name with `key` in the import procedure name table.
uint16_t ImportNameOffset(const LxImage &image, uint32_t key);

}  // namespace tv::lx
