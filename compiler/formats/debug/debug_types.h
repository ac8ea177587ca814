// The neutral type description the code generator hands to the debug layer,
// and the per-module table that gives each type its HLL type index and
// creates the user type records.
//
// A description is identified by its address: the caller makes one
// DebugType per type of its own and keeps it alive while the module is
// compiled, so a type used twice gets one user type record.
//
// Fields per form (others unused):
// | form          | used fields                                             |
// |---------------|---------------------------------------------------------|
// | Primitive     | primitive                                               |
// | String        | string (every ShortString type, whatever its length, is Short) |
// | UntypedPointer, Procedural, Other | none                                |
// | Pointer       | target (the pointed-to type)                            |
// | Record        | size, fields (name, type, byte offset)                  |
// | Object, Class | size, fields (own fields), ancestor (nullptr at root)   |
// | Enumeration   | size, elements (name, ordinal value)                    |
// | Array         | size, target (element type), low, high (index bounds)   |
// | Set           | target (element type)                                   |
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/debug/debug_records.h"

namespace tv::debug {

enum class DebugTypeForm : uint8_t {
  Primitive, String, UntypedPointer, Procedural, Pointer, Record, Object, Class,
  Enumeration, Array, Set, Other,
};

enum class DebugPrimitive : uint8_t {
  Boolean, ByteBool, WordBool, LongBool, Char, ShortInt, SmallInt, LongInt, Byte, Word,
  LongWord, Single, Real, Double, Extended, Internal4,
};

enum class DebugStringForm : uint8_t { Short, Ansi, C };

struct DebugType;

struct DebugField {
  std::string name;
  const DebugType *type;
  uint32_t offset;
};

struct DebugEnumElement {
  std::string name;
  uint32_t value;
};

struct DebugType {
  DebugTypeForm form = DebugTypeForm::Other;
  DebugPrimitive primitive = DebugPrimitive::LongInt;
  DebugStringForm string = DebugStringForm::Short;
  const DebugType *target = nullptr;
  const DebugType *ancestor = nullptr;
  uint32_t size = 0;
  int32_t low = 0;
  int32_t high = 0;
  std::vector<DebugField> fields;
  std::vector<DebugEnumElement> elements;
};

// Type index of the first user type record; record k has index 512 + k.
constexpr uint16_t kFirstUserTypeIndex = 512;
// Type index of procedures in the publics.
constexpr uint16_t kProcTypeIndex = 0x200;

// The fixed index of a primitive and of a pointer to it.
uint16_t PrimitiveTypeIndex(DebugPrimitive p);
uint16_t PrimitivePointerIndex(DebugPrimitive p);

class DebugTypeTable {
 public:
  // The type index of `type` (0 for none), creating its user type records
  // (and those of the types it needs) on first use.
  uint16_t Index(const DebugType *type);
  std::vector<DebugTypeRecord> &Records() { return records_; }

 private:
  uint16_t FixedIndex(const DebugType &type) const;
  uint16_t UserType(const DebugType &type);
  uint16_t Reserve(size_t count);
  void BuildFieldLists(const DebugType &type, uint16_t main);
  void BuildEnumLists(const DebugType &type, uint16_t main);
  void BuildArray(const DebugType &type, uint16_t number);
  void BuildRefRecord(const DebugType &type, uint16_t number, uint8_t code, uint8_t flag);
  std::vector<uint8_t> &Bytes(uint16_t number) { return records_[number].bytes; }

  std::vector<DebugTypeRecord> records_;
  std::unordered_map<const DebugType *, uint16_t> indexOf_;
};

}  // namespace tv::debug
