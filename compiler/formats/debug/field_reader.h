// A bounded reader of one subsection that names the field it was reading
// when the subsection ends too early or a fixed value is wrong.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/debug/debug_error.h"
#include "formats/debug/debug_reader.h"
#include "support/bytes.h"

namespace tv::debug {

// Wraps a ByteReader so that a failed read reports which field it was in. Each reading method
// passes a lambda to Read, which turns the reader's BytesError into a DebugFormatError through
// Fail. The Expect methods read the same way and then compare, so truncation and a wrong value
// carry the same prefix.
class FieldReader {
 public:
  FieldReader(const uint8_t *data, size_t size, uint64_t start, uint64_t end, std::string where)
      : r_(data, size, start, end, where), where_(std::move(where)) {}

  bool AtEnd() const { return r_.AtEnd(); }
  uint64_t Position() const { return r_.Position(); }
  uint64_t Left() const { return r_.Left(); }
  uint8_t U8(std::string_view field) { return Read(field, [&] { return r_.U8(); }); }
  uint16_t U16(std::string_view field) { return Read(field, [&] { return r_.U16(); }); }
  uint32_t U32(std::string_view field) { return Read(field, [&] { return r_.U32(); }); }
  uint8_t Peek(std::string_view field) { return Read(field, [&] { return r_.Peek(); }); }
  std::string PText(std::string_view field) { return Read(field, [&] { return r_.PText(); }); }
  std::string Text(size_t n, std::string_view field) {
    return Read(field, [&] { return r_.Text(n); });
  }
  void Skip(uint64_t n, std::string_view field) {
    Read(field, [&] { r_.Skip(n); return 0; });
  }
  template <typename T>
  void Expect(T actual, T expected, std::string_view field) const {
    if (actual != expected)
      Fail(field, "is " + std::to_string(actual) + ", expected " + std::to_string(expected));
  }
  // The value is consumed before it is compared, and it is widened to unsigned so that the message
  // prints it as a number.
  void Expect8(uint8_t v, std::string_view f) { Expect<unsigned>(U8(f), v, f); }
  void Expect16(uint16_t v, std::string_view f) { Expect<unsigned>(U16(f), v, f); }
  void Expect32(uint32_t v, std::string_view f) { Expect<uint32_t>(U32(f), v, f); }
  void ExpectText(std::string_view text, std::string_view field) {
    // A subsection with fewer than text.size() bytes left is reported as truncated, not as a
    // mismatch.
    if (Text(text.size(), field) != text) Fail(field, "is not \"" + std::string(text) + "\"");
  }
  // The subsection must end here.
  void ExpectEnd(std::string_view after) const {
    if (!r_.AtEnd())
      Fail(after, "is followed by " + std::to_string(r_.Left()) + " stray bytes");
  }
  // Builds "where, field: problem", for instance: subsection 0x101 of module 1, debug style: is
  // not "HL".
  [[noreturn]] void Fail(std::string_view field, const std::string &problem) const {
    throw DebugFormatError(where_ + ", " + std::string(field) + ": " + problem);
  }
  const std::string &Where() const { return where_; }

 private:
  template <typename F>
  auto Read(std::string_view field, F read) -> decltype(read()) {
    // Just BytesError is translated; other exceptions pass through unchanged.
    try {
      return read();
    } catch (const BytesError &) {
      Fail(field, "truncated (subsection ends at " + std::to_string(r_.Limit()) + ")");
    }
  }
  // Must stay declared before where_: members are initialised in declaration order, and the
  // constructor moves its `where` argument into where_ after r_ has used it.
  ByteReader r_;
  std::string where_;
};

// Eight hexadecimal digits, for instance HexText(0x1F) is "0000001F".
inline std::string HexText(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

// Without leading zeros: ShortHex(0x101) is "0x101".
inline std::string ShortHex(uint32_t v) {
  std::string s = HexText(v);
  // Zero is all '0' digits, so nothing is found and the result is "0x0".
  size_t first = s.find_first_not_of('0');
  return "0x" + (first == std::string::npos ? std::string("0") : s.substr(first));
}

// The `count` 12-byte directory entries both blocks share; each subsection
// must lie in [dataStart, dataEnd).
inline std::vector<DirectoryEntry> ReadDirectoryEntries(FieldReader &r, uint32_t count,
                                                        uint64_t dataStart, uint64_t dataEnd) {
  // The entries must fill the rest of the reader exactly, which also bounds the loop and the
  // vector. The product needs 64 bits: 0x15555556 * 12 would wrap to 8 in 32 bits.
  if (uint64_t(count) * 12 != r.Left())
    r.Fail("entry count", std::to_string(count) + " entries do not fill the " +
                              std::to_string(r.Left()) + " directory bytes");
  std::vector<DirectoryEntry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    std::string n = "entry " + std::to_string(i) + " ";
    // Braced initialisers are evaluated left to right, so the four reads follow the stored field
    // order.
    DirectoryEntry e{r.U16(n + "type"), r.U16(n + "module"), r.U32(n + "offset"), r.U32(n + "size")};
    // The 64-bit sum keeps an offset of 0xFFFFFFF0 with size 0x20 from wrapping to 0x10 and
    // passing. An empty subsection may start exactly at dataEnd.
    if (e.offset < dataStart || uint64_t(e.offset) + e.size > dataEnd)
      r.Fail(n + "offset", "subsection " + HexText(e.offset) + " + " + HexText(e.size) +
                               " lies outside the data (" + HexText(uint32_t(dataStart)) + " to " +
                               HexText(uint32_t(dataEnd)) + ")");
    entries.push_back(e);
  }
  return entries;
}

}  // namespace tv::debug
