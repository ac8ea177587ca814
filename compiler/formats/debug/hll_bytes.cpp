/*
 * Narrows sizes to 8 and 16 bits and writes the HLL list and structure records, throwing a
 * DebugError when a checked value does not fit. A list starts with a zero length word, gathers its
 * entries, and gets the real length in Finish, which moves the buffer out and so must be the last
 * call.
 */
#include "formats/debug/hll_bytes.h"

#include "formats/debug/debug_error.h"

namespace tv::debug {

namespace {

[[noreturn]] void TooLarge(size_t value, size_t max, std::string_view field) {
  throw DebugError("Debug information: " + std::string(field) + " " + std::to_string(value) +
                   " exceeds " + std::to_string(max));
}

}  // namespace

uint8_t Fit8(size_t value, std::string_view field) {
  if (value > 0xFF) TooLarge(value, 0xFF, field);
  return uint8_t(value);
}

uint16_t Fit16(size_t value, std::string_view field) {
  if (value > 0xFFFF) TooLarge(value, 0xFFFF, field);
  return uint16_t(value);
}

void WriteName(ByteWriter &w, std::string_view text, std::string_view field, size_t max) {
  if (text.size() > max)
    throw DebugError("Debug information: " + std::string(field) + " longer than " +
                     std::to_string(max) + " characters: " + std::string(text));
  w.PText(text);
}

void HllRef(ByteWriter &w, uint16_t value) {
  w.U8(kHllRef);
  w.U16(value);
}

HllListWriter::HllListWriter(uint8_t flag, size_t count) {
  // Each ref takes 3 bytes, and the list code and flag take 2: 21844 refs give 65534 and fit,
  // 21845 give 65537 and fail before anything is written.
  if (flag == kHllTypeList) Fit16(count * 3 + 2, "type list length (fields or elements)");
  w_.U16(0);
  w_.U8(kHllList);
  w_.U8(flag);
}

void HllListWriter::Entry(std::string_view name, uint32_t value) {
  w_.U8(kHllName);
  WriteName(w_, name, "field or element name");
  w_.U8(kHllValue);
  w_.U32(value);
}

std::vector<uint8_t> HllListWriter::Finish() {
  // The length word does not count its own two bytes.
  w_.Patch16(0, Fit16(w_.Position() - 2, "name list length"));
  return std::move(w_.Bytes());
}

std::vector<uint8_t> HllStructureRecord(uint8_t code, uint32_t size, size_t count, uint16_t number) {
  ByteWriter w;
  w.U16(16);
  w.U8(code);
  w.U8(0);
  w.U32(size);
  w.U16(Fit16(count, "field count"));
  HllRef(w, uint16_t(number + 1));
  HllRef(w, uint16_t(number + 2));
  w.U8(kHllName);
  w.U8(0);
  return std::move(w.Bytes());
}

}  // namespace tv::debug
