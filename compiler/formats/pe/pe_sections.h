// The writer's phases, one per section, and the failure they throw.  Each
// phase appends its section's contents at the current position (a multiple
// of 512) and fills its section header and data directory entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/pe/pe_format.h"
#include "formats/pe/pe_image.h"
#include "support/bytes.h"

namespace tv::pe {

struct PeWriteFailure {
  PeWriteError error;
};

[[noreturn]] void FailInternal(const std::string &text);
[[noreturn]] void FailExport(const std::string &text);

// Places `section` right behind `previous` in memory and in the file.
void PlaceSection(SectionHeader &section, const SectionHeader &previous);
// Records the byte size of the contents: VirtualSize V(size) and, unless
// `exactRaw`, SizeOfRawData R(size).
void CloseSection(SectionHeader &section, uint32_t size, bool exactRaw = false);

// ".idata": import directory, the address slots, DLL and hint/name entries.
uint32_t WriteImportSection(ByteWriter &out, const PeImage &image, uint32_t rva);
// ".edata": directory, module name, address/name/ordinal tables, names, text
// block.  Returns the contents' size; `textRva` gets the text block's RVA.
uint32_t WriteExportSection(ByteWriter &out, const PeImage &image, uint32_t rva,
                            uint32_t baseOfData, uint32_t timeStamp, uint32_t &textRva);
// ".reloc": one block per code page that holds kAbsolute fields.
uint32_t WriteRelocationSection(ByteWriter &out, const PeImage &image, uint32_t baseOfData);
// ".rsrc": the resource tree with section-relative data offsets turned into
// RVAs, then each file's data at a multiple of 4.
uint32_t WriteResourceSection(ByteWriter &out, const PeImage &image, uint32_t rva);

}  // namespace tv::pe
