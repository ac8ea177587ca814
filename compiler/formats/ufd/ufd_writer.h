// Writing form data: the name table, the resource area and whole blocks.
//
//   std::vector<uint8_t> file = WriteFormFile({block1, block2});
//
// A name or a resource that does not fit its field throws FormatError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ufd/ufd_format.h"

namespace tv::ufd {

// Names stored once each (exact comparison); a name is its offset.
class NameTable {
 public:
  uint32_t Intern(const std::string &name);
  const std::vector<uint8_t> &Bytes() const { return bytes_; }

 private:
  std::vector<std::pair<std::string, uint32_t>> names_;
  std::vector<uint8_t> bytes_;
};

// The resource area as the components' data blocks are stored: a block
// with the name, size and bytes of one stored before is kept once, and
// both resource lists refer to the one directory entry.
class ResourceArea {
 public:
  // The directory offset (from the area's start) to put in the
  // component's resource list; an empty block is refused (0).
  uint32_t Store(const std::string &name, const std::vector<uint8_t> &data);
  std::vector<uint8_t> Bytes() const;
  size_t EntryCount() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    uint32_t offset, size;
  };
  std::vector<Entry> entries_;
  std::vector<uint8_t> data_;
};

std::vector<uint8_t> WriteBlock(const Block &block, bool last);
// The blocks one after another, chained as a form data file.
std::vector<uint8_t> WriteFormFile(const std::vector<Block> &blocks);

}  // namespace tv::ufd
