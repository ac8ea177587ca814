// Writing a resource file (res_format.h) from the resources the statement
// writers made.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/res/res_format.h"

namespace tv::res {

// One numbered resource: its platform type number, its id and its bytes.
struct ResourceBlob {
  uint16_t type = 0;
  uint16_t id = 0;
  std::vector<uint8_t> data;
};

// Every list and count must fit 16 bits (the caller checks).
struct ResourceFileContents {
  NamedLists named;
  std::array<uint16_t, kTypeCount> counts{};
  // The numbered resources by type, in directory order for the target.
  std::vector<std::vector<ResourceBlob>> types;
};

// The whole file; `timeStamp` goes into every directory header of a
// Win32 tree.
std::vector<uint8_t> WriteResourceFile(const ResourceFileContents &contents, bool win32, uint32_t timeStamp);

}  // namespace tv::res
