// Byte codes of the HLL records and the checked field writers every debug
// writer uses: a count or length that does not fit its field is a
// DebugError naming the field, never a silently cut value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"

namespace tv::debug {

// Type record codes (the byte after the length word).
constexpr uint8_t kHllArray = 0x78;
constexpr uint8_t kHllRecord = 0x79;
constexpr uint8_t kHllPointer = 0x7A;
constexpr uint8_t kHllList = 0x7F;  // type list (flag 1) or name list (flag 2)
constexpr uint8_t kHllClass = 0x80;
constexpr uint8_t kHllEnumeration = 0x81;
constexpr uint8_t kHllSet = 0x82;
constexpr uint8_t kHllObject = 0x83;
constexpr uint8_t kHllTypeList = 1;
constexpr uint8_t kHllNameList = 2;
// Leaf prefixes inside type records.
constexpr uint8_t kHllName = 0x82;   // length byte and characters
constexpr uint8_t kHllRef = 0x83;    // 16-bit type index or record number
constexpr uint8_t kHllValue = 0x86;  // 32-bit offset or ordinal value
// The record of every type the debugger is not told about.
constexpr uint8_t kHllOtherType[] = {0x07, 0x00, 0x5D, 0x00, 0x82, 0x84, 0x00, 0x82, 0x00};

uint8_t Fit8(size_t value, std::string_view field);
uint16_t Fit16(size_t value, std::string_view field);
// A length byte and the characters; a longer text than `max` fails.
void WriteName(ByteWriter &w, std::string_view text, std::string_view field, size_t max = 255);
void HllRef(ByteWriter &w, uint16_t value);

// A type list (refs) or a name list (names with values), one entry per
// field or element; Finish stores the length word.
class HllListWriter {
 public:
  HllListWriter(uint8_t flag, size_t count);
  void Ref(uint16_t index) { HllRef(w_, index); }
  void Entry(std::string_view name, uint32_t value);
  std::vector<uint8_t> Finish();

 private:
  ByteWriter w_;
};

// The main record of a record, object, class or enumeration numbered
// `number`; its lists are the records number + 1 and number + 2.
std::vector<uint8_t> HllStructureRecord(uint8_t code, uint32_t size, size_t count, uint16_t number);

}  // namespace tv::debug
