// Little-endian byte streams of the unit file writer and the bounded
// reader that every unit file passes through: a read past the end is a
// UnitFormatError, never an overrun.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "units/unit_format.h"

namespace tv::unit {

// Appends numbers and texts to a growing byte vector, and reads them back through a cursor over a
// buffer that the reader does not own. Numbers are copied in host byte order, so the little-endian
// format relies on a little-endian host. Reads of values pass through one bounds check before the
// cursor moves, so a failed read leaves the position unchanged.
class ByteWriter {
 public:
  std::vector<uint8_t> bytes;

  uint32_t Size() const { return uint32_t(bytes.size()); }
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void Raw(const void *p, size_t n) {
    const auto *b = static_cast<const uint8_t *>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void ZText(std::string_view s) {  // zero-terminated
    Raw(s.data(), s.size());
    U8(0);
  }
  // The length is a single byte, so callers must keep s to 255 characters.
  void PText(std::string_view s) {  // length byte, then the characters
    U8(uint8_t(s.size()));
    Raw(s.data(), s.size());
  }
  // Overwrites four bytes already written; at + 4 must not exceed Size().
  void PatchU32(uint32_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
};

class ByteReader {
 public:
  ByteReader(const uint8_t *data, size_t size, size_t pos = 0) : data_(data), size_(size), pos_(pos) {}
  explicit ByteReader(const std::vector<uint8_t> &v, size_t pos = 0) : ByteReader(v.data(), v.size(), pos) {}

  size_t Pos() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  void Seek(size_t pos) {
    // A position equal to the size is allowed: it is the end, where nothing is left to read.
    if (pos > size_) throw UnitFormatError("position beyond the end");
    pos_ = pos;
  }
  uint8_t Peek() const {
    Need(1);
    return data_[pos_];
  }
  uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  uint16_t U16() {
    uint16_t v;
    Copy(&v, 2);
    return v;
  }
  uint32_t U32() {
    uint32_t v;
    Copy(&v, 4);
    return v;
  }
  void Copy(void *out, size_t n) {
    Need(n);
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
  }
  // The result points into the caller's buffer and lasts only as long as that buffer.
  const uint8_t *Take(size_t n) {
    Need(n);
    const uint8_t *p = data_ + pos_;
    pos_ += n;
    return p;
  }
  std::string ZText(size_t limit = 255) {
    const void *end = std::memchr(data_ + pos_, 0, Left());
    if (!end) throw UnitFormatError("unterminated name");
    size_t n = static_cast<const uint8_t *>(end) - (data_ + pos_);
    if (n > limit) throw UnitFormatError("name too long");
    std::string s(reinterpret_cast<const char *>(data_ + pos_), n);
    // Steps over the terminator as well, which limit does not count.
    pos_ += n + 1;
    return s;
  }
  std::string PText() {
    size_t n = U8();
    return std::string(reinterpret_cast<const char *>(Take(n)), n);
  }

 private:
  void Need(size_t n) const {
    // Compares with what is left instead of adding n to the position, so a huge n cannot wrap
    // round.
    if (n > Left()) throw UnitFormatError("unexpected end of data");
  }
  const uint8_t *data_;
  size_t size_;
  size_t pos_;
};

}  // namespace tv::unit
