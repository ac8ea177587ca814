// Reading form data: the checking reader of whole form data files, and
// the walk the compiler makes for the automatically created forms.
//
// ReadFormFile checks every size and offset against the block: the class
// table ends at the first entry, each entry and property section ends
// where its size says, the entries end at the name table, the name table
// at the resource area, and the last block at the end of the file.  A
// fault throws FormatError naming the block, the byte offset and the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ufd/ufd_format.h"

namespace tv::ufd {

struct DirectoryEntry {
  std::string name;
  uint32_t dataOffset = 0, size = 0;
};

// Where the parts of a block lie (offsets from the block's start).
struct BlockLayout {
  uint32_t start = 0;  // in the file
  uint32_t firstEntry = 0, entriesSize = 0, nameTable = 0, nameTableSize = 0;
  uint32_t resourceArea = 0, resourceAreaSize = 0, formCount = 0, editedForm = 0, chain = 0;
  std::vector<uint32_t> entryOffsets;
  std::vector<DirectoryEntry> directory;
};

struct FormFile {
  std::vector<Block> blocks;
  std::vector<BlockLayout> layouts;
};

FormFile ReadFormFile(const uint8_t *data, size_t size);
inline FormFile ReadFormFile(const std::vector<uint8_t> &bytes) { return ReadFormFile(bytes.data(), bytes.size()); }

// An entry the program start-up registers for automatic creation (flag
// 0x01): the form variable and the unit that declares it.
struct AutoCreatedForm {
  std::string formName, unitName;
};
// The class tables of the chained blocks, in order; stops quietly at the
// first entry or header that does not fit the data.
std::vector<AutoCreatedForm> AutoCreatedForms(const uint8_t *data, size_t size);

}  // namespace tv::ufd
