// Text forms of the resource writers: characters as 16-bit values (each
// code zero-extended, no code-page conversion), with or without the
// terminating 16-bit zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/bytes.h"

namespace tv::rc {

// Round up to a multiple of 4: Align4(5) is 8.
inline uint32_t Align4(uint32_t n) { return (n + 3) & ~3u; }

inline void WideChars(ByteWriter &w, std::string_view s) {
  for (char c : s) w.U16(static_cast<unsigned char>(c));
}

inline void WideText(ByteWriter &w, std::string_view s) {
  WideChars(w, s);
  w.U16(0);
}

}  // namespace tv::rc
