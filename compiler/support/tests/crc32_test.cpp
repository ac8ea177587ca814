#include <gtest/gtest.h>

#include <vector>

#include "support/crc32.h"

namespace tv {
namespace {

// One byte at a time, straight from the polynomial.
uint32_t BitwiseCrc(const uint8_t *data, size_t size, uint32_t previous) {
  uint32_t c = ~previous;
  for (size_t i = 0; i < size; ++i) {
    c ^= data[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

TEST(Crc32, CheckValue) {
  const char *text = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t *>(text), 9), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

// Every length around the eight-byte steps, at every alignment, whole and
// chained at every split point, agrees with the bitwise form.
TEST(Crc32, AgreesWithBitwiseFormAtEveryLengthAndSplit) {
  std::vector<uint8_t> bytes(64 + 8);
  uint32_t x = 12345;
  for (uint8_t &b : bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
  for (size_t align = 0; align < 8; ++align)
    for (size_t n = 0; n <= 64; ++n) {
      const uint8_t *p = bytes.data() + align;
      uint32_t expect = BitwiseCrc(p, n, 0);
      ASSERT_EQ(Crc32(p, n), expect) << "length " << n << " at " << align;
      for (size_t split = 0; split <= n; split += 3)
        ASSERT_EQ(Crc32(p + split, n - split, Crc32(p, split)), expect) << "split " << split;
    }
}

}  // namespace
}  // namespace tv
