// Finding the debug block in an executable: the LX header's debug info
// offset and length, the PE debug directory, a raw block, or a trailer at
// the end of any file ("NB04"/"FB09" and the block size).
#pragma once

#include <cstdint>
#include <string>

namespace tv::debug {

enum class DebugBlockKind : uint8_t { None, Nb04, Fb09 };

struct DebugBlockPlace {
  DebugBlockKind kind = DebugBlockKind::None;
  uint64_t offset = 0;  // file offset of "NB04" / "FB09"
  uint64_t size = 0;    // to the end of the trailer
  std::string how;      // where the place came from, for the dump
};

// Kind None when the file carries no block; a header that points outside
// the file or at something else is a DebugFormatError.
DebugBlockPlace FindDebugBlock(const uint8_t *data, size_t size);

}  // namespace tv::debug
