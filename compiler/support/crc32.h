// CRC-32 (the reflected polynomial 0xEDB88320 of zip and PNG): catches
// every single-bit change and every burst of up to 32 bits.  Crc32 can be
// chained: Crc32(b, Crc32(a)) is the CRC of a followed by b.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tv {

namespace crc32_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace crc32_detail

inline uint32_t Crc32(const uint8_t *data, size_t size, uint32_t previous = 0) {
  uint32_t c = ~previous;
  for (size_t i = 0; i < size; ++i) c = crc32_detail::kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace tv
