// CRC-32 (the reflected polynomial 0xEDB88320 of zip and PNG): catches
// every single-bit change and every burst of up to 32 bits.  Crc32 can be
// chained: Crc32(b, Crc32(a)) is the CRC of a followed by b.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tv {

namespace crc32_detail {
// Table k gives the CRC of a byte followed by k zero bytes, so that eight
// bytes are folded in at once (unit files are checked whole at every read).
constexpr std::array<std::array<uint32_t, 256>, 8> MakeTables() {
  std::array<std::array<uint32_t, 256>, 8> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
  return t;
}
inline constexpr std::array<std::array<uint32_t, 256>, 8> kTables = MakeTables();
}  // namespace crc32_detail

inline uint32_t Crc32(const uint8_t *data, size_t size, uint32_t previous = 0) {
  const auto &t = crc32_detail::kTables;
  uint32_t c = ~previous;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint32_t lo = c ^ (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 |
                       uint32_t(data[i + 3]) << 24);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][data[i + 4]] ^
        t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
  }
  for (; i < size; ++i) c = t[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace tv
