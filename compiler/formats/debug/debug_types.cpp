// Type indexes and the HLL type records of user types.
#include "formats/debug/debug_types.h"

#include "formats/debug/debug_error.h"
#include "formats/debug/hll_bytes.h"
#include "support/bytes.h"

namespace tv::debug {

namespace {

// The fixed index of a type and that of a pointer to it; Char, for example, has 148 and 180.
struct PrimitiveIndexes {
  uint16_t value;
  uint16_t pointer;
};

// Indexed by DebugPrimitive.
constexpr PrimitiveIndexes kPrimitives[] = {
    {144, 176}, {144, 176}, {145, 177}, {146, 178}, {148, 180}, {128, 160},
    {135, 167}, {130, 162}, {132, 164}, {133, 165}, {134, 166}, {136, 168},
    {137, 169}, {137, 169}, {138, 170}, {151, 183},
};
// The count runs up to Internal4, so a new primitive belongs before it in the enum, with its row
// at the same position here.
static_assert(sizeof kPrimitives / sizeof kPrimitives[0] == size_t(DebugPrimitive::Internal4) + 1);

constexpr PrimitiveIndexes kStrings[] = {{139, 171}, {150, 182}, {140, 172}};  // by DebugStringForm

constexpr uint16_t kUntypedPointerIndex = 149;

// The fixed index of a pointer to `target`, 0 when it needs a user record.
uint16_t FixedPointerIndex(const DebugType *target) {
  if (!target) return kUntypedPointerIndex;
  if (target->form == DebugTypeForm::Primitive) return PrimitivePointerIndex(target->primitive);
  if (target->form == DebugTypeForm::String) return kStrings[size_t(target->string)].pointer;
  // Pointers to any other form, including pointers to pointers, need a record of their own.
  return 0;
}

}  // namespace

uint16_t PrimitiveTypeIndex(DebugPrimitive p) { return kPrimitives[size_t(p)].value; }
uint16_t PrimitivePointerIndex(DebugPrimitive p) { return kPrimitives[size_t(p)].pointer; }

uint16_t DebugTypeTable::Index(const DebugType *type) {
  if (!type) return 0;
  // No fixed index is 0, so 0 from FixedIndex can stand for "needs a user record".
  if (uint16_t fixed = FixedIndex(*type)) return fixed;
  auto found = indexOf_.find(type);
  if (found != indexOf_.end()) return found->second;
  return UserType(*type);
}

uint16_t DebugTypeTable::FixedIndex(const DebugType &type) const {
  switch (type.form) {
    case DebugTypeForm::Primitive: return PrimitiveTypeIndex(type.primitive);
    case DebugTypeForm::String: return kStrings[size_t(type.string)].value;
    case DebugTypeForm::UntypedPointer:
    case DebugTypeForm::Procedural: return kUntypedPointerIndex;
    case DebugTypeForm::Pointer: return FixedPointerIndex(type.target);
    default: return 0;
  }
}

// The numbers of a type's records are taken before the types it refers to
// are resolved, so a type that refers to itself (a class with a field of its
// own class, a pointer into a list of records) finds its index already made,
// and a record's type list and name list follow it directly.
uint16_t DebugTypeTable::Reserve(size_t count) {
  size_t first = records_.size();
  // The last index has to fit in 16 bits: record 65023 gets 512 + 65023 = 65535, so 65024 records
  // are the limit. The check runs before anything is added, so a refused request leaves the table
  // unchanged.
  if (kFirstUserTypeIndex + first + count - 1 > 0xFFFF)
    throw DebugError("Too many debug type records in one module (more than " +
                     std::to_string(0x10000 - kFirstUserTypeIndex) + ")");
  for (size_t i = 0; i < count; ++i) records_.push_back({{}, uint16_t(first + i)});
  return uint16_t(first);
}

uint16_t DebugTypeTable::UserType(const DebugType &type) {
  // These forms take three consecutive numbers: main record, type list, name list. If the main
  // record is number 4, the lists are 5 and 6 and the type index is 516.
  bool lists = type.form == DebugTypeForm::Record || type.form == DebugTypeForm::Object ||
               type.form == DebugTypeForm::Class || type.form == DebugTypeForm::Enumeration;
  uint16_t number = Reserve(lists ? 3 : 1);
  uint16_t index = uint16_t(kFirstUserTypeIndex + number);
  // Has to precede the switch, because the builders call Index for referenced types; without this
  // entry a self-referring type would recurse without end.
  indexOf_[&type] = index;
  switch (type.form) {
    case DebugTypeForm::Enumeration: BuildEnumLists(type, number); break;
    case DebugTypeForm::Record:
    case DebugTypeForm::Object:
    case DebugTypeForm::Class: BuildFieldLists(type, number); break;
    case DebugTypeForm::Array: BuildArray(type, number); break;
    case DebugTypeForm::Pointer: BuildRefRecord(type, number, kHllPointer, 1); break;
    case DebugTypeForm::Set: BuildRefRecord(type, number, kHllSet, 0); break;
    // Only the form Other gets here, since the remaining forms have a fixed index and return from
    // Index before a record is reserved.
    default: Bytes(number).assign(std::begin(kHllOtherType), std::end(kHllOtherType));
  }
  return index;
}

namespace {

uint8_t StructureCode(DebugTypeForm form) {
  switch (form) {
    case DebugTypeForm::Object: return kHllObject;
    case DebugTypeForm::Class: return kHllClass;
    case DebugTypeForm::Enumeration: return kHllEnumeration;
    default: return kHllRecord;
  }
}

// A record's own fields, then those of each ancestor, nearest first.
std::vector<const DebugField *> AllFields(const DebugType &type) {
  // The pointers lead into the caller's descriptions, not into the table, so they stay valid while
  // new type records are added. A class with field c whose ancestor has a and b yields c, a, b.
  std::vector<const DebugField *> all;
  for (const DebugType *t = &type; t; t = t->ancestor)
    for (const DebugField &f : t->fields) all.push_back(&f);
  return all;
}

}  // namespace

void DebugTypeTable::BuildFieldLists(const DebugType &type, uint16_t main) {
  std::vector<const DebugField *> fields = AllFields(type);
  HllListWriter types(kHllTypeList, fields.size()), names(kHllNameList, fields.size());
  // Both lists are filled in step, so entry n of the type list belongs to entry n of the name
  // list. Index may append the records of a field's type here, which is why this type's three
  // numbers were reserved first.
  for (const DebugField *f : fields) {
    types.Ref(Index(f->type));
    names.Entry(f->name, f->offset);
  }
  // Bytes is called only after the last Index call: Index can grow records_ and move its elements,
  // which would leave an earlier reference dangling.
  Bytes(main) = HllStructureRecord(StructureCode(type.form), type.size, fields.size(), main);
  Bytes(main + 1) = types.Finish();
  Bytes(main + 2) = names.Finish();
}

void DebugTypeTable::BuildEnumLists(const DebugType &type, uint16_t main) {
  // Each element's type is the enumeration itself, so the type list repeats this one index; main
  // record 4 gives 516 every time. No call to Index is needed.
  uint16_t self = uint16_t(kFirstUserTypeIndex + main);
  HllListWriter types(kHllTypeList, type.elements.size()), names(kHllNameList, type.elements.size());
  for (const DebugEnumElement &e : type.elements) {
    types.Ref(self);
    names.Entry(e.name, e.value);
  }
  Bytes(main) = HllStructureRecord(kHllEnumeration, type.size, type.elements.size(), main);
  Bytes(main + 1) = types.Finish();
  Bytes(main + 2) = names.Finish();
}

void DebugTypeTable::BuildArray(const DebugType &type, uint16_t number) {
  // Resolved before the record is written, since it may create further records and so reallocate
  // records_.
  uint16_t element = Index(type.target);
  ByteWriter w;
  // The length is a constant written ahead of the contents, so a change to the fields below has to
  // change it too.
  w.U16(22);
  w.U8(kHllArray);
  w.U8(0);
  w.U32(type.size);
  w.U8(kHllRef);
  w.U16(0);
  HllRef(w, element);
  w.U8(kHllName);
  w.U8(8);
  // The signed bounds are stored as their 32-bit pattern: a low bound of -1 becomes 0xFFFFFFFF.
  w.U32(uint32_t(type.low));
  w.U32(uint32_t(type.high));
  Bytes(number) = std::move(w.Bytes());
}

// Serves pointers and sets, which differ only in code and flag. A pointer comes here only when its
// target is neither null, a primitive nor a string, as those have fixed pointer indexes.
void DebugTypeTable::BuildRefRecord(const DebugType &type, uint16_t number, uint8_t code,
                                    uint8_t flag) {
  uint16_t target = Index(type.target);
  ByteWriter w;
  w.U16(7);
  w.U8(code);
  w.U8(flag);
  HllRef(w, target);
  w.U8(kHllName);
  w.U8(0);
  Bytes(number) = std::move(w.Bytes());
}

}  // namespace tv::debug
