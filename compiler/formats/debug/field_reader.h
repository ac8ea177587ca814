// A bounded reader of one subsection that names the field it was reading
// when the subsection ends too early or a fixed value is wrong.
#pragma once

#include <string>
#include <string_view>

#include "formats/debug/debug_error.h"
#include "support/bytes.h"

namespace tv::debug {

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
  void Expect8(uint8_t v, std::string_view f) { Expect<unsigned>(U8(f), v, f); }
  void Expect16(uint16_t v, std::string_view f) { Expect<unsigned>(U16(f), v, f); }
  void Expect32(uint32_t v, std::string_view f) { Expect<uint32_t>(U32(f), v, f); }
  void ExpectText(std::string_view text, std::string_view field) {
    if (Text(text.size(), field) != text) Fail(field, "is not \"" + std::string(text) + "\"");
  }
  // The subsection must end here.
  void ExpectEnd(std::string_view after) const {
    if (!r_.AtEnd())
      Fail(after, "is followed by " + std::to_string(r_.Left()) + " stray bytes");
  }
  [[noreturn]] void Fail(std::string_view field, const std::string &problem) const {
    throw DebugFormatError(where_ + ", " + std::string(field) + ": " + problem);
  }
  const std::string &Where() const { return where_; }

 private:
  template <typename F>
  auto Read(std::string_view field, F read) -> decltype(read()) {
    try {
      return read();
    } catch (const BytesError &) {
      Fail(field, "truncated (subsection ends at " + std::to_string(r_.Limit()) + ")");
    }
  }
  ByteReader r_;
  std::string where_;
};

}  // namespace tv::debug
