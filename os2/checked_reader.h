// The one bounded little-endian reader (tv::ByteReader) with a sticky
// failure flag: the loader's checks test `ok` after a group of reads and
// name the field themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace os2 {

struct CheckedReader {
  tv::ByteReader in;
  bool ok = true;

  // [pos, end) of the file.
  CheckedReader(const std::vector<uint8_t> &file, uint64_t pos, uint64_t end)
      : in(file.data(), file.size(), pos, end, "LX file") {}

  uint32_t pos() const { return static_cast<uint32_t>(in.Position()); }
  bool AtEnd() const { return in.AtEnd(); }
  bool Has(uint64_t n) const { return ok && in.Position() <= in.Limit() && in.Left() >= n; }
  uint32_t Take(int n) {
    if (!Has(uint64_t(n))) {
      ok = false;
      return 0;
    }
    return n == 1 ? in.U8() : n == 2 ? in.U16() : in.U32();
  }
  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return Take(4); }
  std::string Text(uint32_t n) {
    if (!Has(n)) {
      ok = false;
      return {};
    }
    return in.Text(n);
  }
};

}  // namespace os2
