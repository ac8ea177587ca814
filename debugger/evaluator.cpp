/*
 * Evaluates an upper-case expression, an identifier followed by qualifiers such as ^, [n] and
 * .FIELD, against the debuggee's memory, and converts typed text back into the bytes of a value.
 * The identifier is looked up from the innermost scope outwards, which gives a starting address
 * and type index. Both sit in a Walk that the qualifier loop advances step by step until the text
 * of the value, or of an error, is set. Records and arrays are formatted by running the same loop
 * on their fields and elements. Errors travel as texts that begin with '<', and that first
 * character is what finally decides between success and failure.
 */
#include "evaluator.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/debug/hll_bytes.h"
#include "shortstr.h"

namespace tvdbg {

namespace {

using tv::debug::DecodedType;

// Indices from here on count entries in a module's type table, so 0x203 is entry 3. Lower indices
// are standard types or pointers to them and need no table.
constexpr uint32_t kFirstUserType = 0x200;
constexpr int kMaxDepth = 24;  // nested records and arrays shown inside one value
constexpr size_t kMaxText = 255;

const char *const kAccessViolation = "<Access violation !>";

// The leading '<' matters: Run and FormatArray recognise a failure by it.
std::string ExpressionError(const char *what) { return std::string("<Error in expression ") + what + ">"; }

// Lower-case letters do not count, so an expression must arrive upper-cased: "Abc" would yield "A"
// and leave "bc" as a qualifier. Digits may come first, which lets Array scan its index with the
// same function.
bool IsIdentChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Splits the leading identifier characters off `s`.
std::string ScanIdentifier(std::string *s) {
  size_t n = 0;
  while (n < s->size() && IsIdentChar((*s)[n])) ++n;
  std::string ident = s->substr(0, n);
  s->erase(0, n);
  return ident;
}

// Takes an unsigned decimal of one to ten digits. The digit limit keeps the sum far inside 64
// bits, and *out is written only on success.
bool DecimalValue(const std::string &s, int64_t *out) {
  if (s.empty() || s.size() > 10) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

std::string Cut(std::string s) {
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

// The primitive types the formatter knows; every other index below 0xFF
// is shown as a pointer.
uint32_t PrimitiveSize(uint32_t type) {
  // These sizes also serve as the stride between array elements. The default of 4 covers the
  // pointers and the 32-bit values, among them the 0x88 real that FormatReal reads as a float.
  switch (type) {
    case 0x80: case 0x84: case 0x90: case 0x94: return 1;
    case 0x85: case 0x87: case 0x91: return 2;
    case 0x89: return 8;
    case 0x8A: return 10;
    case 0x8B: case 0x8C: return 257;
    case 0x8F: case 0x93: return 128;
    default: return 4;
  }
}

// 0x81 and 0x83 lie inside the range but have no format of their own, so Primitive shows them as
// pointers like the other unknown indices.
bool KnownPrimitive(uint32_t type) { return type >= 0x80 && type <= 0x96 && type != 0x81 && type != 0x83; }

std::string PointerText(uint32_t p) { return p ? HexAddr(p) : "Nil"; }

// The state of one walk along an expression. The fields rest, type and addr say what is still to
// be parsed and which value has been reached; text stays empty until the walk ends with a value or
// an error.
struct Walk {
  std::string rest;
  uint32_t type = 0;
  uint32_t addr = 0;
  std::string text;
  uint8_t flag = 0;
  uint32_t size = 0;
  uint8_t *cache = nullptr;  // the variable's type-offset cache field (first lookup only)
};

// Serves a single evaluation. It keeps a reference to its input, which must therefore outlive it.
class Evaluator {
 public:
  explicit Evaluator(const EvalInput &in) : in_(in) {}
  // Returns a text in either case: with ok false it is the error to show, and the address, type
  // and flag are not filled in.
  EvalOutput Run(const std::string &expr);

 private:
  // Without a read callback each read fails, and so ends in an access violation text.
  bool Read(uint32_t addr, void *out, uint32_t n) const { return in_.read && in_.read(addr, out, n); }
  // The output is zeroed before the read. The address comes in by value, so a call may name the
  // same variable as address and output.
  template <typename T>
  bool ReadValue(uint32_t addr, T *out) const {
    *out = T();
    return Read(addr, out, sizeof(T));
  }

  // The three lookups return true once they have an answer, even if it is an error text, and that
  // stops the search. False lets Run try the next scope.
  bool FromLocals(const std::string &ident, Walk &w);
  bool FromSelf(const std::string &ident, Walk &w);
  bool FromPublics(const std::string &ident, Walk &w, bool currentModuleOnly);
  // Loops while a step moves to another address and type and shortens rest. A step that sets the
  // text instead leaves more false and ends the loop. With objectsAsPointers a class value is
  // shown as its instance address rather than its fields.
  void Qualify(Walk &w, const ModuleTypes *mt, bool objectsAsPointers, int depth);
  bool Primitive(Walk &w);
  void StringIndex(Walk &w);
  bool PointerStep(Walk &w, uint32_t target);
  void UserType(Walk &w, const ModuleTypes *mt, const DecodedType &t, bool objectsAsPointers, int depth, bool *more);
  void Structure(Walk &w, const ModuleTypes *mt, const DecodedType &t, bool objectsAsPointers, int depth, bool *more);
  void Array(Walk &w, const ModuleTypes *mt, const DecodedType &t, int depth, bool *more);
  void Set(Walk &w, const ModuleTypes *mt, const DecodedType &t);
  // With collect the fields go to the host's list one by one and the returned text is just "()";
  // otherwise they are joined into one text.
  std::string FormatRecord(const ModuleTypes *mt, const DecodedType &t, uint32_t base, int depth, bool collect);
  std::string FormatArray(const ModuleTypes *mt, const DecodedType &t, uint32_t base, int depth);
  std::string FormatReal(uint32_t type, uint32_t addr);
  std::string FormatAnsi(uint32_t addr);
  std::string FormatCString(uint32_t addr);
  // Returns a pointer into the module's type table, or null with the cause in *reason, so reason
  // must point to a string. A cache may be null.
  const DecodedType *FindType(const ModuleTypes *mt, uint32_t type, std::string *reason, uint8_t *cache) const;
  uint32_t TypeSize(const ModuleTypes *mt, uint32_t type) const;
  uint32_t SetSize(const ModuleTypes *mt, const DecodedType &set) const;
  std::string EnumName(const ModuleTypes *mt, const DecodedType &e, uint32_t value) const;
  bool Field(const ModuleTypes *mt, const DecodedType &t, const std::string &name, uint32_t *type, uint32_t *offset) const;
  const SourceModuleRecord *ModuleOfEip() const;

  const EvalInput &in_;
  const ModuleTypes *module_ = nullptr;
};

// ---- identifier lookup ----

EvalOutput Evaluator::Run(const std::string &expr) {
  EvalOutput out;
  out.text = "<Undefined Identifier>";
  std::string rest = expr;
  std::string ident = ScanIdentifier(&rest);
  Walk w;
  w.rest = rest;
  // The order sets the scoping: a local hides a field of SELF, which hides a public of the current
  // module, which hides publics found across the modules. The operators stop at the first lookup
  // that succeeds.
  bool found = !ident.empty() && (FromLocals(ident, w) || FromSelf(ident, w) || FromPublics(ident, w, true) ||
                                  FromPublics(ident, w, false));
  if (found) {
    out.text = Cut(w.text);
    // A structure with fields has already filled the list in FormatRecord. If it is still empty,
    // the value is a single one and goes in as one entry without a name.
    if (in_.collect && in_.listEmpty && in_.listEmpty() && in_.add) in_.add("", out.text, w.flag);
  }
  // A character or string value cannot be mistaken for an error, because its text starts with a
  // quote: the character < is shown as '<' inside quotes.
  out.ok = !out.text.empty() && out.text[0] != '<';
  if (out.ok) {
    out.addr = w.addr;
    out.typeIndex = w.type;
    out.flag = w.flag;
  }
  return out;
}

// The records are packed: their cache fields are written byte-wise.
void SetCache(uint8_t *field, int32_t value) { memcpy(field, &value, sizeof value); }
// Works for the local and the public symbol records alike, as both have a TypeOffset field. It
// hands out a byte pointer because the field may be unaligned.
template <typename R>
uint8_t *CacheOf(R *record) {
  return reinterpret_cast<uint8_t *>(record) + offsetof(R, TypeOffset);
}

bool Evaluator::FromLocals(const std::string &ident, Walk &w) {
  for (const SourceModuleRecord *m = in_.info->modules; m; m = m->Next) {
    if (!InModule(m, in_.eip)) continue;
    for (const SymbolRecord *p = m->Procs; p; p = p->Next) {
      // The bounds are compared in 64 bits, so adding the length to the start cannot wrap. The end
      // is exclusive: an eip equal to start plus length is outside the procedure.
      int64_t start = p->Address, eip = static_cast<int32_t>(in_.eip);
      if (eip < start || eip >= start + int64_t(p->Length)) continue;
      for (SymbolRecord *l = p->Locals; l; l = l->Next) {
        if (Upper(FromShort(l->Name)) != ident) continue;
        const ModuleTypes *mt = in_.info->TypesOf(m);
        // The local's address is an offset from ebp. A negative one works through unsigned
        // wrap-around: ebp 0x1000 and offset -8 give 0xFF8.
        w.addr = in_.ebp + static_cast<uint32_t>(l->Address);
        w.type = l->TypeIndex;
        std::string reason;
        const DecodedType *t = l->TypeIndex >= kFirstUserType ? FindType(mt, l->TypeIndex, &reason, nullptr) : nullptr;
        // By reference: a VAR parameter, and SELF of an object (a class's
        // SELF holds the instance pointer its type stands for).
        bool byReference = l->Kind == 5 || (l->Kind == 6 && t && t->code != tv::debug::kHllClass);
        // Replaces the address of the stack slot by the address stored in it, so that the
        // qualifiers work on the variable itself.
        if (byReference && !ReadValue(w.addr, &w.addr)) {
          w.text = kAccessViolation;
          return true;
        }
        // Set before Qualify, whose first table lookup writes the type's offset into this local's
        // record.
        w.cache = CacheOf(l);
        Qualify(w, mt, false, 0);
        if (!w.text.empty()) return true;
      }
    }
  }
  return false;
}

// Resolves a bare field name inside a method: it looks for a SELF local (kind 6) whose type has a
// field of that name, so that X works like SELF.X.
bool Evaluator::FromSelf(const std::string &ident, Walk &w) {
  for (const SourceModuleRecord *m = in_.info->modules; m; m = m->Next) {
    if (!InModule(m, in_.eip)) continue;
    const ModuleTypes *mt = in_.info->TypesOf(m);
    for (const SymbolRecord *p = m->Procs; p; p = p->Next) {
      int64_t start = p->Address, eip = static_cast<int32_t>(in_.eip);
      if (eip < start || eip >= start + int64_t(p->Length)) continue;
      for (const SymbolRecord *l = p->Locals; l; l = l->Next) {
        if (l->Kind != 6) continue;
        std::string reason;
        const DecodedType *t = FindType(mt, l->TypeIndex, &reason, nullptr);
        uint32_t type = 0, offset = 0;
        if (!t || !Field(mt, *t, ident, &type, &offset)) continue;
        // The slot of SELF holds the object's address for classes and plain objects alike. If it
        // holds 0x20010 and the field's offset is 12, the field is at 0x2001C.
        uint32_t object = 0;
        if (!ReadValue(in_.ebp + static_cast<uint32_t>(l->Address), &object)) {
          w.text = kAccessViolation;
          return true;
        }
        w.addr = object + offset;
        w.type = type;
        Qualify(w, mt, false, 0);
        return true;
      }
    }
  }
  return false;
}

std::string FileStem(const std::string &name) {
  std::string s = name;
  size_t cut = s.find_last_of("/\\:");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

const SourceModuleRecord *Evaluator::ModuleOfEip() const {
  for (const SourceModuleRecord *m = in_.info->modules; m; m = m->Next)
    if (InModule(m, in_.eip)) return m;
  return nullptr;
}

// Runs in two modes. For the current module the public's whole name must equal the module's file
// stem, a dot and the identifier; otherwise the modules are searched in list order and only the
// bare name counts.
bool Evaluator::FromPublics(const std::string &ident, Walk &w, bool currentModuleOnly) {
  const SourceModuleRecord *current = ModuleOfEip();
  // Without a module around eip there is no stem to qualify with, and current is dereferenced on
  // the next line.
  if (currentModuleOnly && !current) return false;
  std::string qualified = currentModuleOnly ? Upper(FileStem(FromShort(current->Name))) + "." + ident : "";
  for (const SourceModuleRecord *m = in_.info->modules; m; m = m->Next) {
    if (currentModuleOnly && m != current) continue;
    for (PublicSymbolRecord *p = m->Publics; p; p = p->Next) {
      // Publics with another Object value are passed over in both modes.
      if (p->Object != 2) continue;
      std::string name = Upper(FromShort(p->Name));
      if (currentModuleOnly) {
        if (name != qualified) continue;
      } else {
        // Reduces the name to its bare part: UNIT1.COUNT!3 loses what follows the "!" and then
        // what precedes the first dot, leaving COUNT. A name with neither sign stays whole.
        name = name.substr(0, name.find('!'));
        if (size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);
        if (name != ident) continue;
      }
      w.addr = p->Address;
      w.type = p->TypeIndex;
      w.cache = CacheOf(p);
      Qualify(w, in_.info->TypesOf(m), false, 0);
      return true;
    }
  }
  return false;
}

// ---- types ----

const DecodedType *Evaluator::FindType(const ModuleTypes *mt, uint32_t type, std::string *reason,
                                       uint8_t *cache) const {
  if (type < kFirstUserType) {
    *reason = " No valid type";
    return nullptr;
  }
  if (!mt || mt->types.empty()) {
    *reason = " No types available";
    return nullptr;
  }
  size_t k = type - kFirstUserType;
  if (k >= mt->types.size()) {
    *reason = " Type not found";
    return nullptr;
  }
  // Leaves the offset of the type's record in the variable's own symbol record, through the
  // pointer CacheOf made.
  if (cache && k < mt->offsets.size()) SetCache(cache, static_cast<int32_t>(mt->offsets[k]));
  return &mt->types[k];
}

// Enumerations are included although they have no fields; Field has to exclude them itself.
bool IsStructure(const DecodedType &t) {
  return t.code == tv::debug::kHllRecord || t.code == tv::debug::kHllObject || t.code == tv::debug::kHllClass ||
         t.code == tv::debug::kHllEnumeration;
}

bool Evaluator::Field(const ModuleTypes *mt, const DecodedType &t, const std::string &name, uint32_t *type,
                      uint32_t *offset) const {
  // The name list of an enumeration carries ordinals where that of a record carries offsets, so
  // using it here would produce false addresses.
  if (!IsStructure(t) || t.code == tv::debug::kHllEnumeration) return false;
  // Field types and field names live in two separate table entries and belong together by
  // position. The loop stops at the shortest of the two lists and the count.
  const DecodedType &refs = mt->types[t.typeList], &names = mt->types[t.nameList];
  for (size_t i = 0; i < t.count && i < names.names.size() && i < refs.refs.size(); ++i)
    if (Upper(names.names[i].first) == name) {
      *type = refs.refs[i];
      *offset = names.names[i].second;
      return true;
    }
  return false;
}

std::string Evaluator::EnumName(const ModuleTypes *mt, const DecodedType &e, uint32_t value) const {
  const DecodedType &names = mt->types[e.nameList];
  // Matches by ordinal, not by position, so gaps in the numbering do no harm. An ordinal without a
  // name is shown as its number.
  for (size_t i = 0; i < e.count && i < names.names.size(); ++i)
    if (names.names[i].second == value) return names.names[i].first;
  return std::to_string(value);
}

// A set of an enumeration is 4 bytes while the highest ordinal is below
// 32, else 32 bytes; a set of Char or of a subrange of Byte is taken as
// 32 bytes (its record does not tell a 4-byte subrange set apart).
uint32_t Evaluator::SetSize(const ModuleTypes *mt, const DecodedType &set) const {
  std::string reason;
  const DecodedType *base = set.target >= kFirstUserType ? FindType(mt, set.target, &reason, nullptr) : nullptr;
  if (!base || base->code != tv::debug::kHllEnumeration) return 32;
  uint32_t high = 0;
  for (const auto &n : mt->types[base->nameList].names) high = n.second > high ? n.second : high;
  return high < 32 ? 4 : 32;
}

// Gives the room a value takes where it is stored, so a class counts as the 4 bytes of its
// instance pointer. An unknown type gives 0, which Array reports as an illegal size.
uint32_t Evaluator::TypeSize(const ModuleTypes *mt, uint32_t type) const {
  if (type < kFirstUserType) return PrimitiveSize(type);
  std::string reason;
  const DecodedType *t = FindType(mt, type, &reason, nullptr);
  if (!t) return 0;
  if (t->code == tv::debug::kHllPointer || t->code == tv::debug::kHllClass) return 4;
  if (t->code == tv::debug::kHllSet) return SetSize(mt, *t);
  return t->size;
}

// ---- qualifiers ----

void Evaluator::Qualify(Walk &w, const ModuleTypes *mt, bool objectsAsPointers, int depth) {
  // Depth grows with nesting inside a shown value, not with the number of qualifiers. The limit is
  // needed because a class with an array of its own class can lead back to itself through live
  // instances.
  if (depth > kMaxDepth) {
    w.text = ExpressionError("( nesting too deep )");
    return;
  }
  for (bool more = true; more;) {
    more = false;
    if (w.type < 0xFF) {
      // The value is formatted even when qualifiers follow, because StringIndex takes the string's
      // length from the finished text.
      if (!Primitive(w) || w.rest.empty()) return;
      // Indexing a string ends the walk, as a single character takes no further qualifier.
      if (w.rest[0] == '[' && (w.type == 0x8B || w.type == 0x8C)) return StringIndex(w);
      if (w.rest[0] == '[') {
        w.text = ExpressionError("( unexpected [ )");
        return;
      }
      // What gets past this test is a pointer: 0x95 itself or an index that Primitive does not
      // know.
      if (KnownPrimitive(w.type) && w.type != 0x95) {
        w.text = ExpressionError("( unexpected characters )");
        return;
      }
      // A pointer to a standard type has that type's index plus 0x20, so following 0xA2 leads to
      // 0x82, a signed dword.
      more = PointerStep(w, w.type - 0x20);
    } else if (w.type < kFirstUserType) {
      more = PointerStep(w, w.type - 0x20);
    } else {
      std::string reason;
      const DecodedType *t = FindType(mt, w.type, &reason, w.cache);
      // Dropped after the first lookup; otherwise the type of a field or pointer target would
      // overwrite the offset of the variable's own type.
      w.cache = nullptr;
      if (!t) {
        w.text = "<Could not get type offset " + HexAddr(w.type) + "(" + reason + ") >";
        return;
      }
      UserType(w, mt, *t, objectsAsPointers, depth, &more);
    }
  }
}

// A pointer step: the dword at the address, shown, or followed by "^".
bool Evaluator::PointerStep(Walk &w, uint32_t target) {
  // For such small indices the caller's subtraction of 0x20 has wrapped around, so the target must
  // not be used.
  if (w.type < 0x20) {
    w.text = ExpressionError("(Illegal standard type)");
    return false;
  }
  uint32_t p = 0;
  if (!ReadValue(w.addr, &p)) {
    w.text = kAccessViolation;
    w.addr = 0;
    return false;
  }
  if (w.rest.empty()) {
    w.text = PointerText(p);
    w.size = 4;
    w.flag = 0x95;
    return false;
  }
  if (w.rest[0] != '^') {
    w.text = ExpressionError("( ^ expected )");
    return false;
  }
  w.rest.erase(0, 1);
  // The pointer's value becomes the new address, and the loop in Qualify goes on with the target
  // type and whatever follows the "^".
  w.addr = p;
  w.type = target;
  return true;
}

void Evaluator::UserType(Walk &w, const ModuleTypes *mt, const DecodedType &t, bool objectsAsPointers, int depth,
                         bool *more) {
  switch (t.code) {
    case tv::debug::kHllArray: return Array(w, mt, t, depth, more);
    case tv::debug::kHllRecord:
    case tv::debug::kHllObject:
    case tv::debug::kHllClass: return Structure(w, mt, t, objectsAsPointers, depth, more);
    case tv::debug::kHllEnumeration: {
      if (!w.rest.empty()) {
        w.text = ExpressionError("(Illegal qualifier)");
        return;
      }
      // Enumerations are read as two bytes, whatever their highest ordinal.
      uint16_t value = 0;
      if (!ReadValue(w.addr, &value)) {
        w.text = kAccessViolation;
        return;
      }
      w.text = EnumName(mt, t, value);
      w.size = 2;
      return;
    }
    case tv::debug::kHllSet: return Set(w, mt, t);
    case tv::debug::kHllPointer:
      *more = PointerStep(w, t.target);
      return;
    default:
      w.text = "<Error in expression (Illegal type handle: " + HexAddr(w.type) + " )>";
  }
}

void Evaluator::Array(Walk &w, const ModuleTypes *mt, const DecodedType &t, int depth, bool *more) {
  if (w.rest.empty()) {
    w.text = FormatArray(mt, t, w.addr, depth);
    if (w.text.empty()) w.text = ExpressionError("( error in array )");
    w.flag = kFlagArray;
    w.size = t.size;
    return;
  }
  if (w.rest[0] != '[') {
    w.text = ExpressionError("( [ expected )");
    return;
  }
  std::string rest = w.rest.substr(1);
  // The index must be an unsigned decimal constant. A name is scanned as well, but DecimalValue
  // then refuses it.
  std::string constant = ScanIdentifier(&rest);
  if (rest.empty() || rest[0] != ']') {
    w.text = ExpressionError("( ] expected )");
    return;
  }
  int64_t n = 0;
  if (!DecimalValue(constant, &n)) {
    w.text = ExpressionError("( constant expected )");
    return;
  }
  // Asked before the range check, so an element type that cannot be found is reported as such and
  // not as a bad index.
  uint32_t elementSize = TypeSize(mt, t.target);
  if (elementSize == 0) {
    w.text = ExpressionError("( illegal size )");
    return;
  }
  if (n < t.low || n > t.high) {
    w.text = ExpressionError("( Range check )");
    return;
  }
  // The index counts from the lower bound: in an array from 1 with 4-byte elements, index 3 lies 8
  // bytes in.
  w.addr += static_cast<uint32_t>((n - t.low) * elementSize);
  w.type = t.target;
  // What follows the bracket stays for the next round, so [3][2] or [3].NAME works on nested
  // types.
  w.rest = rest.substr(1);
  *more = true;
}

void Evaluator::Structure(Walk &w, const ModuleTypes *mt, const DecodedType &t, bool objectsAsPointers, int depth,
                          bool *more) {
  bool isClass = t.code == tv::debug::kHllClass;
  // own is where the variable lies and base is where its fields lie. They differ only for a class,
  // whose variable holds a pointer to the instance.
  uint32_t own = w.addr, base = w.addr;
  if (isClass) {
    uint32_t instance = 0;
    if (!ReadValue(w.addr, &instance)) {
      w.text = kAccessViolation;
      w.addr = 0;
      return;
    }
    // A nil instance has no fields to read, so the walk ends here with "Nil" even if qualifiers
    // remain.
    if (instance == 0 || objectsAsPointers) {
      w.text = PointerText(instance);
      w.size = 4;
      w.flag = kFlagObject;
      w.addr = own;
      return;
    }
    base = instance;
  }
  if (w.rest.empty()) {
    // Only the outermost structure fills the list, and only while it is empty; nested records stay
    // a text inside their field's entry.
    bool collect = depth == 0 && in_.collect && in_.listEmpty && in_.listEmpty();
    w.text = FormatRecord(mt, t, base, depth, collect);
    if (w.text.empty()) w.text = ExpressionError("( error in record )");
    w.flag = isClass ? kFlagObject : kFlagRecord;
    // Reports the address of the variable itself, which for a class is the place of the instance
    // pointer and goes with the size of 4.
    w.addr = own;
    w.size = isClass ? 4 : t.size;
    return;
  }
  if (w.rest[0] != '.') {
    w.text = ExpressionError("( . expected )");
    return;
  }
  w.rest.erase(0, 1);
  std::string name = ScanIdentifier(&w.rest);
  uint32_t type = 0, offset = 0;
  if (!Field(mt, t, name, &type, &offset)) {
    w.text = "<Illegal record identifier>";
    return;
  }
  w.addr = base + offset;
  w.type = type;
  *more = true;
}

void Evaluator::Set(Walk &w, const ModuleTypes *mt, const DecodedType &t) {
  if (!w.rest.empty()) {
    w.text = ExpressionError("(Illegal qualifier)");
    return;
  }
  // Stays null when the members are of a standard type, and they are then shown as characters or
  // numbers instead of names.
  const DecodedType *base = nullptr;
  if (t.target >= kFirstUserType) {
    std::string reason;
    base = FindType(mt, t.target, &reason, nullptr);
    if (!base) {
      w.text = ExpressionError("(Could not get enum type offset)");
      return;
    }
    if (base->code != tv::debug::kHllEnumeration) {
      w.text = ExpressionError("(Enum type offset expected)");
      return;
    }
  }
  uint32_t size = SetSize(mt, t);
  uint8_t bits[32] = {};
  if (!Read(w.addr, bits, size)) {
    w.text = kAccessViolation;
    return;
  }
  std::string text = "[";
  bool first = true;
  // Ordinal i is bit i % 8 of byte i / 8: a first byte of 0x05 stands for ordinals 0 and 2 and
  // gives "[0,2]" for a set of numbers.
  for (uint32_t i = 0; i < size * 8; ++i) {
    if (!(bits[i / 8] & (1 << (i % 8)))) continue;
    if (!first) text += ",";
    first = false;
    if (base) text += EnumName(mt, *base, i);
    else if (t.target == 0x94) text += std::string("'") + static_cast<char>(i) + "'";
    else text += std::to_string(i);
  }
  w.text = Cut(text + "]");
  w.size = size;
  w.flag = base ? kFlagEnumSet : 0;
}

std::string Evaluator::FormatRecord(const ModuleTypes *mt, const DecodedType &t, uint32_t base, int depth,
                                    bool collect) {
  const DecodedType &refs = mt->types[t.typeList], &names = mt->types[t.nameList];
  std::string text = "(";
  for (size_t i = 0; i < t.count && i < refs.refs.size() && i < names.names.size(); ++i) {
    Walk f;
    f.type = refs.refs[i];
    f.addr = base + names.names[i].second;
    // Class fields are shown as addresses here, which keeps a record's text from spreading into
    // the objects it refers to. A failing field only puts its error text in its own place.
    Qualify(f, mt, true, depth + 1);
    if (collect) {
      in_.add(names.names[i].first, Cut(f.text), f.flag);
      continue;
    }
    if (i) text += ",";
    text += f.text;
    // Stops once the text is over the limit, since further fields would be cut off anyway and
    // would only cost reads of the debuggee.
    if (text.size() > kMaxText) break;
  }
  return Cut(collect ? "()" : text + ")");
}

std::string Evaluator::FormatArray(const ModuleTypes *mt, const DecodedType &t, uint32_t base, int depth) {
  uint32_t elementSize = TypeSize(mt, t.target);
  std::string text = "(";
  for (int64_t i = t.low; i <= t.high; ++i) {
    Walk e;
    e.type = t.target;
    e.addr = base + static_cast<uint32_t>((i - t.low) * elementSize);
    // Unlike a record's fields, class elements are written out with their fields.
    Qualify(e, mt, false, depth + 1);
    if (i != t.low) text += ",";
    text += e.text;
    // An element that fails ends the list. The text still starts with a parenthesis, so the array
    // as a whole counts as a valid result with the error shown inside it.
    if ((!e.text.empty() && e.text[0] == '<') || text.size() > kMaxText) break;
  }
  return Cut(text + ")");
}

// ---- primitive values ----

bool Evaluator::Primitive(Walk &w) {
  // Indices without a format of their own are treated as 0x95, which shows the dword as a pointer.
  uint32_t type = KnownPrimitive(w.type) ? w.type : 0x95;
  w.size = PrimitiveSize(type);
  w.flag = static_cast<uint8_t>(type);
  uint8_t b[10] = {};
  // Reads n bytes into b, or leaves the error text and a size of 0 for the case to return with.
  auto need = [&](uint32_t n) {
    if (Read(w.addr, b, n)) return true;
    w.text = kAccessViolation;
    w.size = 0;
    return false;
  };
  uint32_t u32 = 0;
  switch (type) {
    case 0x80: if (!need(1)) return false; w.text = std::to_string(static_cast<int8_t>(b[0])); break;
    case 0x84: if (!need(1)) return false; w.text = std::to_string(b[0]); break;
    // Values are stored low byte first: the bytes 34 12 make 0x1234, shown as 4660.
    case 0x85: if (!need(2)) return false; w.text = std::to_string(b[0] | b[1] << 8); break;
    case 0x87: if (!need(2)) return false; w.text = std::to_string(static_cast<int16_t>(b[0] | b[1] << 8)); break;
    case 0x82: case 0x86: case 0x8D: case 0x8E: case 0x92: case 0x95:
      if (!need(4)) return false;
      memcpy(&u32, b, 4);
      w.text = type == 0x82   ? std::to_string(static_cast<int32_t>(u32))
               : type == 0x86 ? std::to_string(u32)
               : type == 0x92 ? (u32 ? "True" : "False")
               : type == 0x95 ? PointerText(u32)
                              : HexAddr(u32);
      break;
    case 0x90: if (!need(1)) return false; w.text = b[0] ? "True" : "False"; break;
    case 0x91: if (!need(2)) return false; w.text = (b[0] | b[1]) ? "True" : "False"; break;
    case 0x94: if (!need(1)) return false; w.text = std::string("'") + static_cast<char>(b[0]) + "'"; break;
    case 0x88: case 0x89: case 0x8A: w.text = FormatReal(type, w.addr); break;
    case 0x8B: {
      uint8_t length = 0;
      char chars[256];
      // The length byte comes first and decides how much is read, so no bytes behind the string's
      // end are touched. At most 255 fit, within chars.
      if (!ReadValue(w.addr, &length) || !Read(w.addr + 1, chars, length)) {
        w.text = kAccessViolation;
        return false;
      }
      w.text = "'" + std::string(chars, length) + "'";
      break;
    }
    case 0x8C: w.text = FormatCString(w.addr); break;
    case 0x8F: case 0x93: w.text = "<Expression not supported>"; break;
    case 0x96: w.text = FormatAnsi(w.addr); break;
  }
  w.text = Cut(w.text);
  // False tells Qualify to stop at a failed read. The two unsupported types also have a text
  // starting with '<' but return true, so that qualifiers behind them are still rejected.
  return w.text[0] != '<' || type == 0x8F || type == 0x93;
}

std::string Evaluator::FormatReal(uint32_t type, uint32_t addr) {
  long double v = 0;
  if (type == 0x88) {
    float f;
    if (!ReadValue(addr, &f)) return kAccessViolation;
    v = f;
  } else if (type == 0x89) {
    double d;
    if (!ReadValue(addr, &d)) return kAccessViolation;
    v = d;
  } else {
    uint8_t x[sizeof(long double)] = {};
    // The debuggee stores 10 bytes, while the host's long double may be wider; the remaining bytes
    // stay zero. This relies on a host whose long double is the x87 extended format.
    if (!Read(addr, x, 10)) return kAccessViolation;
    memcpy(&v, x, sizeof v);
  }
  return RealText(v);
}

std::string Evaluator::FormatAnsi(uint32_t addr) {
  const char *const failed = "<Access violation in Ansi string !>";
  uint32_t p = 0;
  if (!ReadValue(addr, &p)) return failed;
  // An empty string is a nil pointer, so there is no header to read below it.
  if (p == 0) return in_.ansiDisplay ? "[Unassigned] ''" : "''";
  int32_t count = 0, length = 0;
  // Two dwords lie just below the characters: the count at p - 8, shown only with ansiDisplay, and
  // the length at p - 4.
  if (!ReadValue(p - 8, &count) || !ReadValue(p - 4, &length)) return failed;
  // Brings the length into 0 to 254, the room in chars, so that a damaged header cannot cause an
  // oversized read.
  uint32_t n = length < 0 ? 0 : length > 254 ? 254 : static_cast<uint32_t>(length);
  char chars[254];
  if (!Read(p, chars, n)) return failed;
  std::string text = "'" + std::string(chars, n) + "'";
  return in_.ansiDisplay ? "[" + std::to_string(count) + "] " + text : text;
}

// Up to 255 characters before the zero, read a piece at a time so that a
// string near the end of its memory still shows.
std::string Evaluator::FormatCString(uint32_t addr) {
  std::string text;
  while (text.size() < kMaxText) {
    char c;
    if (!ReadValue(addr + static_cast<uint32_t>(text.size()), &c)) {
      // Only a failure on the very first character is an error; later ones just end the text.
      if (text.empty()) return kAccessViolation;
      break;
    }
    if (c == 0) break;
    text.push_back(c);
  }
  return "'" + text + "'";
}

void Evaluator::StringIndex(Walk &w) {
  // The closing bracket must be the last character, and all between the brackets must be decimal
  // digits.
  if (w.rest.back() != ']') {
    w.text = ExpressionError("( ] expected )");
    return;
  }
  int64_t n = 0;
  if (!DecimalValue(w.rest.substr(1, w.rest.size() - 2), &n)) {
    w.text = ExpressionError("( constant expected )");
    return;
  }
  // The text shown holds the quotes: its length is that of the string.
  int64_t length = static_cast<int64_t>(w.text.size()) - 2;
  if (n > length) {
    w.text = "<String index out of length>";
    return;
  }
  // Index 1 is the first character for both kinds. A ShortString has its length byte at offset 0,
  // so index 3 is at offset 3; zero-terminated characters start at offset 0, so index 3 is at
  // offset 2.
  uint32_t at = w.addr + static_cast<uint32_t>(w.type == 0x8C ? n - 1 : n);
  char c = 0;
  if (!ReadValue(at, &c)) {
    w.text = kAccessViolation;
    return;
  }
  w.text = std::string("'") + c + "'";
  w.addr = at;
  w.flag = 0x94;
  w.size = 1;
}

// ---- converting a text into a value ----

std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// System Val's integer forms: an optional sign, decimal digits or "$" and
// hexadecimal digits.
bool IntegerValue(const std::string &s, int64_t *out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = static_cast<char>(toupper(static_cast<unsigned char>(s[i])));
    int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checked after each digit, so v cannot overflow 64 bits however long the text is. The
    // accepted range is -2147483648 to 4294967295, and "-$10" gives -16.
    if (v > 0xFFFFFFFFull) return false;
  }
  *out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return *out >= -2147483648LL;
}

bool RealValue(const std::string &s, long double *out) {
  if (s.empty()) return false;
  // strtold alone would also accept words such as "inf" and "nan", hexadecimal forms and leading
  // blanks; this filter keeps them out.
  for (char c : s)
    if (!(isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  char *end = nullptr;
  *out = strtold(s.c_str(), &end);
  // The whole text must have been used up, which refuses forms like "1.5e" or "1-2".
  return end && *end == 0;
}

}  // namespace

EvalOutput Evaluate(const EvalInput &in, const std::string &expr) {
  // The lookups follow in.info without a test, so evaluation must not start without it.
  if (!in.info) return EvalOutput{false, "<Undefined Identifier>"};
  return Evaluator(in).Run(expr);
}

// Builds the bytes the type calls for and then fits them to size. *bytes is changed only on
// success; an unsupported type or a text of the wrong form returns false.
bool ConvertValue(const std::string &given, uint32_t size, uint8_t typeIndex, std::vector<uint8_t> *bytes) {
  std::string text = Trim(given);
  std::vector<uint8_t> value;
  int64_t n = 0;
  long double r = 0;
  // Appends the low count bytes of v, lowest first, the order in which Primitive reads them back.
  auto little = [&](uint64_t v, int count) {
    for (int i = 0; i < count; ++i) value.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  switch (typeIndex) {
    case 0x80: case 0x84:
      if (!IntegerValue(text, &n)) return false;
      // Only the low byte is kept: -1 becomes FF and 300 becomes 2C.
      little(static_cast<uint64_t>(n), 1);
      break;
    case 0x85: case 0x87:
      if (!IntegerValue(text, &n)) return false;
      little(static_cast<uint64_t>(n), 2);
      break;
    case 0x82: case 0x86: case 0x8D: case 0x8E:
      if (!IntegerValue(text, &n)) return false;
      little(static_cast<uint64_t>(n), 4);
      break;
    case 0x88: case 0x89: case 0x8A: {
      if (!RealValue(text, &r)) return false;
      if (typeIndex == 0x88) {
        float f = static_cast<float>(r);
        value.resize(4);
        memcpy(value.data(), &f, 4);
      } else if (typeIndex == 0x89) {
        double d = static_cast<double>(r);
        value.resize(8);
        memcpy(value.data(), &d, 8);
      } else {
        value.resize(sizeof(long double));
        memcpy(value.data(), &r, sizeof r);
        // Drops the host's padding behind the 10 bytes that the debuggee stores.
        value.resize(10);
      }
      break;
    }
    case 0x8B: case 0x8C: {
      // Three characters are the least, so a pair of quotes with nothing between them is refused.
      if (text.size() < 3 || text.front() != '\'' || text.back() != '\'') return false;
      std::string inner = text.substr(1, text.size() - 2);
      if (typeIndex == 0x8B) {
        // A ShortString, its length cut to what the variable holds.
        size_t room = size ? size - 1 : 0;
        if (inner.size() > room) inner.resize(room);
        if (inner.size() > 255) inner.resize(255);
        // Written after both cuts, so that the length byte agrees with the characters that follow
        // it.
        value.push_back(static_cast<uint8_t>(inner.size()));
        value.insert(value.end(), inner.begin(), inner.end());
      } else {
        // Zero-terminated characters.
        if (size && inner.size() > size - 1) inner.resize(size - 1);
        value.assign(inner.begin(), inner.end());
        value.push_back(0);
      }
      break;
    }
    case 0x90: case 0x91: case 0x92: {
      std::string u = Upper(text);
      if (u != "TRUE" && u != "FALSE") return false;
      little(u == "TRUE" ? 1 : 0, typeIndex == 0x90 ? 1 : typeIndex == 0x91 ? 2 : 4);
      break;
    }
    case 0x94:
      // Exactly one character between quotes. A blank is possible, since Trim removes only what
      // lies outside the quotes.
      if (text.size() != 3 || text[0] != '\'' || text[2] != '\'') return false;
      value.push_back(static_cast<uint8_t>(text[1]));
      break;
    case 0x95:
      if (Upper(text) == "NIL") {
        little(0, 4);
      } else {
        if (!IntegerValue(text, &n)) return false;
        little(static_cast<uint64_t>(n), 4);
      }
      break;
    default:
      return false;
  }
  // The result has exactly size bytes: a shorter value is filled up with zeros and a longer one
  // loses its end. Text "-1" of type 0x80 with size 4 gives FF 00 00 00.
  bytes->assign(size, 0);
  memcpy(bytes->data(), value.data(), value.size() < size ? value.size() : size);
  return true;
}

// Produces a fixed width of 23 characters: sign or blank, 16 for the mantissa, E, the exponent's
// sign and four digits.
std::string RealText(long double value) {
  char out[32];
  if (std::isnan(value) || std::isinf(value)) {
    const char *word = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    // Right-aligned to the same 23 characters as a number.
    snprintf(out, sizeof out, "%23s", word);
    return out;
  }
  char digits[48];
  snprintf(digits, sizeof digits, "%.14Le", value);  // "-1.50000000000000e+00"
  std::string s = digits;
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t e = s.find('e');
  // The exponent is taken apart because printf writes at least two digits and the shown form needs
  // four: -1.5 becomes "-1.50000000000000E+0000".
  int exponent = atoi(s.c_str() + e + 1);
  snprintf(out, sizeof out, "%c%sE%c%04d", negative ? '-' : ' ', s.substr(0, e).c_str(), exponent < 0 ? '-' : '+',
           exponent < 0 ? -exponent : exponent);
  return out;
}

}  // namespace tvdbg
