// Little-endian byte streams: the one writer and the one bounded reader of
// every binary format the toolchain writes or reads (unit files, LX, PE,
// debug information, resource files).  A read past the limit throws
// BytesError naming what was being read; callers turn it into their own
// numbered error or message.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct BytesError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Appends to a byte vector it owns or borrows; positions are offsets in it.
class ByteWriter {
 public:
  ByteWriter() : out_(own_) {}
  explicit ByteWriter(std::vector<uint8_t> &out) : out_(out) {}
  ByteWriter(const ByteWriter &) = delete;
  ByteWriter &operator=(const ByteWriter &) = delete;

  std::vector<uint8_t> &Bytes() { return out_; }
  const std::vector<uint8_t> &Bytes() const { return out_; }
  uint32_t Position() const { return uint32_t(out_.size()); }

  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  void Raw(const void *data, size_t n) {
    const auto *p = static_cast<const uint8_t *>(data);
    out_.insert(out_.end(), p, p + n);
  }
  void Zeros(size_t n) { out_.resize(out_.size() + n, 0); }
  // Zero bytes up to the next multiple of `align`; for instance at 5 with
  // align 4, three bytes.
  void PadTo(uint32_t align) {
    size_t rest = out_.size() % align;
    if (rest) Zeros(align - rest);
  }
  // A length byte, then the characters (the caller checked the length).
  void PText(std::string_view s) {
    U8(uint8_t(s.size()));
    Raw(s.data(), s.size());
  }
  // The characters and a terminating zero.
  void ZText(std::string_view s) {
    Raw(s.data(), s.size());
    U8(0);
  }
  void Patch8(uint32_t at, uint8_t v) { out_.at(at) = v; }
  void Patch16(uint32_t at, uint16_t v) {
    Patch8(at, uint8_t(v));
    Patch8(at + 1, uint8_t(v >> 8));
  }
  void Patch32(uint32_t at, uint32_t v) {
    Patch16(at, uint16_t(v));
    Patch16(at + 2, uint16_t(v >> 16));
  }

 private:
  std::vector<uint8_t> own_;
  std::vector<uint8_t> &out_;
};

// Reads [pos, limit) of a buffer; `what` names the table or record in the
// message of a read that runs past the limit.
class ByteReader {
 public:
  ByteReader(const uint8_t *data, size_t size, std::string what = "data")
      : data_(data), pos_(0), limit_(size), what_(std::move(what)) {}
  ByteReader(const uint8_t *data, size_t size, uint64_t start, uint64_t limit, std::string what)
      : data_(data), pos_(start), limit_(limit < size ? limit : size), what_(std::move(what)) {}
  explicit ByteReader(const std::vector<uint8_t> &v, std::string what = "data")
      : ByteReader(v.data(), v.size(), std::move(what)) {}

  uint64_t Position() const { return pos_; }
  uint64_t Limit() const { return limit_; }
  uint64_t Left() const { return pos_ < limit_ ? limit_ - pos_ : 0; }
  bool AtEnd() const { return pos_ >= limit_; }
  const std::string &What() const { return what_; }
  void Seek(uint64_t pos) {
    if (pos > limit_) Fail(pos);
    pos_ = pos;
  }
  void Skip(uint64_t n) { Take(n); }

  uint8_t Peek() const {
    if (pos_ >= limit_) Fail(pos_);
    return data_[pos_];
  }
  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() {
    const uint8_t *p = Take(2);
    return uint16_t(p[0] | p[1] << 8);
  }
  uint32_t U32() {
    const uint8_t *p = Take(4);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  uint64_t U64() {
    uint64_t lo = U32();
    return lo | uint64_t(U32()) << 32;
  }
  void Copy(void *out, size_t n) { std::memcpy(out, Take(n), n); }
  const uint8_t *Take(uint64_t n) {
    if (pos_ > limit_ || n > limit_ - pos_) Fail(pos_);
    const uint8_t *p = data_ + pos_;
    pos_ += n;
    return p;
  }
  std::string Text(size_t n) {
    const uint8_t *p = Take(n);
    return std::string(reinterpret_cast<const char *>(p), n);
  }
  // A length byte and its characters.
  std::string PText() { return Text(U8()); }
  // Characters up to a zero byte (consumed); longer than `max` fails.
  std::string ZText(size_t max = 255) {
    uint64_t start = pos_;
    while (Peek() != 0) {
      if (pos_ - start >= max) throw BytesError(what_ + ": text longer than " + std::to_string(max));
      ++pos_;
    }
    ++pos_;
    return std::string(reinterpret_cast<const char *>(data_ + start), pos_ - start - 1);
  }

 private:
  [[noreturn]] void Fail(uint64_t at) const {
    throw BytesError(what_ + ": ends beyond " + Hex(limit_) + " at " + Hex(at));
  }
  static std::string Hex(uint64_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
      s.insert(s.begin(), kDigits[v & 15]);
      v >>= 4;
    } while (v);
    return "0x" + s;
  }
  const uint8_t *data_;
  uint64_t pos_;
  uint64_t limit_;
  std::string what_;
};

}  // namespace tv
