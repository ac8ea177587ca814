// Decoding the HLL type records of one module and describing type indexes.
#include <algorithm>

#include "formats/debug/debug_reader.h"
#include "formats/debug/debug_types.h"
#include "formats/debug/field_reader.h"
#include "formats/debug/hll_bytes.h"

namespace tv::debug {

namespace {

// Shared by records, objects, classes and enumerations, which differ only in their code. typeList
// and nameList are record numbers that may point further on in the data, so they are only stored
// here and checked by CheckRefs once all records are decoded.
void DecodeStructure(FieldReader &r, DecodedType &t) {
  r.Expect8(0, "flag");
  t.size = r.U32("size");
  t.count = r.U16("field count");
  r.Expect8(kHllRef, "type list prefix");
  t.typeList = r.U16("type list");
  r.Expect8(kHllRef, "name list prefix");
  t.nameList = r.U16("name list");
  r.Expect8(kHllName, "name prefix");
  r.Expect8(0, "name length");
}

void DecodeList(FieldReader &r, DecodedType &t) {
  t.flag = r.U8("list flag");
  if (t.flag == kHllTypeList) {
    // A list stores no count of its own; its entries run to the end of the record. The number
    // expected is in the structure that refers to the list, and CheckRefs compares the two.
    while (!r.AtEnd()) {
      r.Expect8(kHllRef, "type list entry prefix");
      t.refs.push_back(r.U16("type list entry"));
    }
  } else if (t.flag == kHllNameList) {
    while (!r.AtEnd()) {
      r.Expect8(kHllName, "name list entry prefix");
      std::string name = r.PText("name list entry name");
      r.Expect8(kHllValue, "name list value prefix");
      t.names.push_back({std::move(name), r.U32("name list value")});
    }
  } else {
    r.Fail("list flag", std::to_string(t.flag) + " is neither 1 (types) nor 2 (names)");
  }
}

void DecodeArray(FieldReader &r, DecodedType &t) {
  r.Expect8(0, "flag");
  t.size = r.U32("size");
  r.Expect8(kHllRef, "index type prefix");
  r.Expect16(0, "index type");
  r.Expect8(kHllRef, "element type prefix");
  t.target = r.U16("element type");
  r.Expect8(kHllName, "bounds prefix");
  // The bounds sit where other records have a name, so the length byte must be 8: two 32-bit
  // numbers.
  r.Expect8(8, "bounds size");
  // The cast restores negative bounds: the bytes FF FF FF FF are read as 4294967295 and become -1.
  t.low = int32_t(r.U32("low bound"));
  t.high = int32_t(r.U32("high bound"));
}

// Pointers and sets have the same layout except for the flag, which the caller passes in: 1 for a
// pointer, 0 for a set.
void DecodeRefRecord(FieldReader &r, DecodedType &t, uint8_t flag) {
  r.Expect8(flag, "flag");
  r.Expect8(kHllRef, "target prefix");
  t.target = r.U16("target type");
  r.Expect8(kHllName, "name prefix");
  r.Expect8(0, "name length");
}

void DecodeOther(FieldReader &r) {
  // Starts at 3 because the two length bytes were read by DecodeTypes and the code byte by
  // DecodeOne. The rest of the record is fixed and must match byte for byte.
  for (size_t i = 3; i < sizeof kHllOtherType; ++i) r.Expect8(kHllOtherType[i], "other type byte");
}

DecodedType DecodeOne(FieldReader &r, uint16_t number) {
  DecodedType t;
  t.number = number;
  t.code = r.U8("code");
  switch (t.code) {
    case kHllRecord:
    case kHllObject:
    case kHllClass:
    case kHllEnumeration: DecodeStructure(r, t); break;
    case kHllList: DecodeList(r, t); break;
    case kHllArray: DecodeArray(r, t); break;
    case kHllPointer: DecodeRefRecord(r, t, 1); break;
    case kHllSet: DecodeRefRecord(r, t, 0); break;
    case 0x5D: DecodeOther(r); break;
    default: r.Fail("code", "unknown type record code " + std::to_string(t.code));
  }
  // The stored length must agree with the form that was decoded, so bytes left over at the end are
  // an error too.
  r.ExpectEnd("record");
  return t;
}

[[noreturn]] void RefFail(const std::string &where, const DecodedType &t, const std::string &what) {
  throw DebugFormatError(where + ", type record " + std::to_string(t.number) + ": " + what);
}

// Takes a plain record number, not a type index. The range test must come first, since it guards
// the two accesses after it.
bool IsList(const std::vector<DecodedType> &types, uint16_t number, uint8_t flag) {
  return number < types.size() && types[number].code == kHllList && types[number].flag == flag;
}

void CheckRefs(const std::vector<DecodedType> &types, const DecodedType &t, const std::string &where) {
  auto checkIndex = [&](uint16_t index) {
    // Indexes below 512 are accepted as they are, without asking whether they name a known
    // primitive. With three records 512 to 514 are valid and 515 is the first to fail.
    if (index >= kFirstUserTypeIndex && size_t(index - kFirstUserTypeIndex) >= types.size())
      RefFail(where, t, "type index " + std::to_string(index) + " names no record");
  };
  for (uint16_t ref : t.refs) checkIndex(ref);
  checkIndex(t.target);
  bool structure = t.code == kHllRecord || t.code == kHllObject || t.code == kHllClass ||
                   t.code == kHllEnumeration;
  if (!structure) return;
  // Together with the name list check this guarantees that both lists exist and hold exactly
  // t.count entries. DescribeStructure relies on it and indexes them without checks of its own.
  if (!IsList(types, t.typeList, kHllTypeList) || types[t.typeList].refs.size() != t.count)
    RefFail(where, t, "type list " + std::to_string(t.typeList) + " is not a type list of " +
                          std::to_string(t.count) + " entries");
  if (!IsList(types, t.nameList, kHllNameList) || types[t.nameList].names.size() != t.count)
    RefFail(where, t, "name list " + std::to_string(t.nameList) + " is not a name list of " +
                          std::to_string(t.count) + " entries");
}

}  // namespace

// Works in two passes. The first decodes each record, numbering it by its position; the second
// checks the references between them. They cannot be checked on the way, because a record may
// refer to a later one: a pointer in record 0 can have its target in record 1.
std::vector<DecodedType> DecodeTypes(const uint8_t *data, size_t size, const std::string &where) {
  std::vector<DecodedType> types;
  FieldReader r(data, size, 0, size, where);
  while (!r.AtEnd()) {
    std::string n = "type record " + std::to_string(types.size()) + " length";
    uint16_t length = r.U16(n);
    // Must come before the reader for the single record is built, as that reader's end is taken
    // from this length.
    if (length > r.Left()) r.Fail(n, std::to_string(length) + " runs past the subsection");
    // At most 65024 records fit: the last, number 65023, has index 65535. This also keeps the cast
    // to uint16_t below from losing bits.
    if (types.size() >= 0x10000 - kFirstUserTypeIndex) r.Fail(n, "too many type records");
    uint64_t start = r.Position();
    // Limited to this record's bytes, so a malformed record cannot read on into the next one.
    FieldReader one(data, size, start, start + length, where + ", type record " + std::to_string(types.size()));
    types.push_back(DecodeOne(one, uint16_t(types.size())));
    // The inner reader has its own position, so the outer one still stands at the start of the
    // record and has to be moved past it.
    r.Skip(length, n);
  }
  for (const DecodedType &t : types) CheckRefs(types, t, where);
  return types;
}

namespace {

struct PrimitiveName {
  uint16_t index;
  const char *name;
};

// Only the value indexes are listed. IndexName derives the pointer to each by adding 32.
constexpr PrimitiveName kPrimitiveNames[] = {
    {128, "ShortInt"}, {130, "LongInt"}, {132, "Byte"}, {133, "Word"}, {134, "LongWord"},
    {135, "Integer"}, {136, "Single"}, {137, "Double"}, {138, "Extended"}, {139, "ShortString"},
    {140, "CString"}, {144, "Boolean"}, {145, "WordBool"}, {146, "LongBool"}, {148, "Char"},
    {149, "Pointer"}, {150, "AnsiString"}, {151, "Internal4"},
};

std::string IndexName(uint16_t index) {
  for (const PrimitiveName &p : kPrimitiveNames) {
    if (p.index == index) return p.name;
    // For example 162 is 130 + 32 and gives "^LongInt". Index 181 is left out, since 149 is
    // already an untyped pointer, and prints as "#181". Values end at 151 and pointers start at
    // 160, so no index can match two entries.
    if (p.index + 32 == index && index != 149 + 32) return std::string("^") + p.name;
  }
  return "#" + std::to_string(index);
}

const char *StructureWord(uint8_t code) {
  switch (code) {
    case kHllObject: return "object";
    case kHllClass: return "class";
    case kHllEnumeration: return "enum";
    default: return "record";
  }
}

// Expects types that passed CheckRefs. The number stored with each name is the element's value for
// an enumeration, "Red=0", and the field's offset for the other forms, "N: LongInt @0". An
// enumeration's type list is not shown.
std::string DescribeStructure(const std::vector<DecodedType> &types, const DecodedType &t) {
  std::string s = std::string(StructureWord(t.code)) + " size " + std::to_string(t.size) + " {";
  const DecodedType &refs = types[t.typeList], &names = types[t.nameList];
  for (size_t i = 0; i < t.count; ++i) {
    if (i) s += "; ";
    s += names.names[i].first;
    if (t.code == kHllEnumeration)
      s += "=" + std::to_string(names.names[i].second);
    else
      s += ": " + IndexName(refs.refs[i]) + " @" + std::to_string(names.names[i].second);
  }
  return s + "}";
}

}  // namespace

// Describes one level only: types referred to appear as a name or as "#" and their index. A class
// with a field of its own class therefore ends at "Next: #515" or the like instead of recursing
// without end.
std::string DescribeType(const std::vector<DecodedType> &types, uint16_t index) {
  // Catches primitives and indexes beyond the records, so the subtraction below cannot wrap and
  // the access stays in range.
  if (index < kFirstUserTypeIndex || size_t(index - kFirstUserTypeIndex) >= types.size())
    return IndexName(index);
  const DecodedType &t = types[index - kFirstUserTypeIndex];
  switch (t.code) {
    case kHllRecord:
    case kHllObject:
    case kHllClass:
    case kHllEnumeration: return DescribeStructure(types, t);
    case kHllList: return t.flag == kHllTypeList ? "type list" : "name list";
    case kHllArray:
      return "array [" + std::to_string(t.low) + ".." + std::to_string(t.high) + "] of " +
             IndexName(t.target) + " size " + std::to_string(t.size);
    case kHllPointer: return "pointer to " + IndexName(t.target);
    case kHllSet: return "set of " + IndexName(t.target);
    default: return "other";
  }
}

}  // namespace tv::debug
