// Recreates a unit's interface from its cached pools in the user's symbol
// table.  Every read is bounded; a malformed pool is a UnitFormatError,
// which the unit loader reports as a numbered error naming the file.
#include <algorithm>
#include <bit>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/sema/attached_records.h"
#include "support/bytes.h"
#include "units/unit_format.h"
#include "units/unit_pools.h"

namespace tv::unit {

namespace {

// Rebuilds types first and declarations second, driven by PreloadTypePool and EnterUnitInterface
// at the end, which also move the state byte of each pool. Type entries nest and are read
// recursively; each is recorded by its pool offset in the cached unit, where later references from
// both pools look it up. A read-ahead makes the type identifiers but parks them in the unit, and
// EnterReadAhead later numbers and places them. Property accessors are resolved last, once the
// members of the class and its ancestors exist.
[[noreturn]] void Bad(const std::string &what) { throw UnitFormatError(what); }

int32_t OrdinalSize(int kind) {
  switch (kind) {
    case tyWordBool:
    case tyInteger:
    case tyWord: return 2;
    case tyLongBool:
    case tyLongInt:
    case tyLongWord: return 4;
    // Every kind not listed takes one byte, so a new wider ordinal kind needs a case here.
    default: return 1;
  }
}

// Serial numbers of one compiled file stay far below this.
constexpr int32_t kMaxSerial = 1 << 22;

// There is no zero digit, hence the -1 in each round: 27 gives 'B' (27 % 26 = 1), then 27 / 26 - 1
// = 0 gives 'A', so the name is "?AB".
std::string MakeParamName(int n) {  // ?A, ?B, ... ?Z, ?AA, ...
  std::string letters;
  do {
    letters.insert(letters.begin(), char('A' + n % 26));
    n = n / 26 - 1;
  } while (n >= 0);
  return "?" + letters;
}

// Every routine read names its unnamed parameters: the usual ones are
// made once.
std::string_view ParamName(int n) {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> names;
    // 26 * 27 = 702 names cover one and two letters, "?A" to "?ZZ".
    for (int i = 0; i < 26 * 27; ++i) names.push_back(MakeParamName(i));
    return names;
  }();
  if (n >= 0 && size_t(n) < made.size()) return made[size_t(n)];
  thread_local std::string other;
  // The view stays good only until the next such call on the same thread, so callers intern it at
  // once.
  other = MakeParamName(n);
  return other;
}

// Name-pool offset -> interned name, a flat table: a reader asks for a
// few hundred names, and nodes of a standard map cost more than the names.
// Offset 0 is never a name's (it marks a free entry).
class OffsetNames {
 public:
  // The entry of `offset`, nullptr when new.
  InternedName &operator[](uint32_t offset) {
    // At most half the entries are filled, so a probe always ends at a free one. With 64 entries
    // the 33rd name makes the table grow: (32 + 1) * 2 = 66 > 64. Growing moves the entries, so a
    // returned reference must not be kept across another lookup.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t mask = slots_.size() - 1;
    size_t i = Home(offset);
    while (slots_[i].offset != 0 && slots_[i].offset != offset) i = (i + 1) & mask;
    if (slots_[i].offset == 0) {
      slots_[i].offset = offset;
      ++count_;
    }
    return slots_[i].name;
  }

 private:
  struct Entry {
    uint32_t offset = 0;
    InternedName name = nullptr;
  };
  // The top bits of the product pick the entry: 64 entries give a shift of 64 - 6 = 58, leaving 6
  // bits, 0 to 63. This needs sizes that are powers of two.
  size_t Home(uint32_t offset) const { return size_t((uint64_t(offset) * 0x9E3779B97F4A7C15ull) >> shift_); }
  void Grow() {
    std::vector<Entry> old(slots_.empty() ? 64 : slots_.size() * 2);
    // After the swap `old` holds the previous entries and slots_ the larger empty table.
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    // Reinsertion counts the names again. It cannot grow the table a second time, as the old one
    // was at most half full and the new one is twice as large.
    count_ = 0;
    for (const Entry &e : old)
      if (e.offset != 0) (*this)[e.offset] = e.name;
  }
  std::vector<Entry> slots_;
  size_t count_ = 0;
  int shift_ = 64;
};

// One reader makes one pass over a pool. What must outlive the pass, such as the offset table of
// types and the parked identifiers, lives in the cached unit, so a second reader can take up the
// declaration pool.
class PoolReader {
 public:
  PoolReader(UnitCache &cache, int slot, PoolReaderSetup &setup, bool readAhead)
      : cache_(cache), slot_(slot), s_(setup), sym_(setup.symbols), heap_(setup.symbols.Heap()),
        readAhead_(readAhead), unit_(cache.Slot(slot)) {
    BuildPredefined();
    if (readAhead_) sym_.NoteReadAheadUnit(uint8_t(slot_), unit_.name);
    // A guess of one type per 16 bytes of pool, 300 for 4800 bytes; it only saves rehashing and is
    // not a limit.
    unit_.typeIdents.reserve(unit_.typePool.size() / 16);
  }

  void ReadTypePool() {
    // Reading starts at 1 because byte 0 is the pool's state. The 0xFF looked for below is the
    // first byte of the four-byte end mark; entry codes are far lower.
    ByteReader r(unit_.typePool.data(), unit_.typePool.size(), 1, unit_.typePool.size(), "type pool");
    while (r.Peek() != 0xFF) ReadTypeEntry(r);
    if (r.U32() != kPoolEnd) Bad("type pool without its end mark");
  }
  void EnterReadAhead() {
    for (IdentRecord *id : unit_.readAhead) {
      // A read-ahead identifier carries the cache slot in UnitRef and 0 as its unit number; now
      // that the unit is used, it changes over to the number.
      id->UnitNo = s_.unitNo;
      id->UnitRef = 0;
      // This needs a reader made with readAhead false: otherwise Place would append to the list
      // being walked.
      Place(id, true);
    }
    unit_.readAhead.clear();
  }
  void ReadDeclPool() {
    ByteReader r(unit_.declPool.data(), unit_.declPool.size(), 1, unit_.declPool.size(), "declaration pool");
    while (r.Peek() != 0xFF) {
      uint8_t code = r.U8();
      switch (code) {
        case kDeclFunction:
        case kDeclProcedure: ReadRoutine(r, code == kDeclFunction); break;
        case kDeclVariable: ReadVariable(r); break;
        case kDeclConstant: ReadConstant(r); break;
        // Records have no length field, so an unknown code cannot be skipped and ends the reading.
        default: Bad("Illegal variable pool id");
      }
    }
    if (r.U32() != kPoolEnd) Bad("declaration pool without its end mark");
  }

 private:
  // ---- names and predefined types ----
  InternedName NameAt(uint32_t offset) {
    if (offset == 0) return InternName(offset);  // rejected there
    // The reference stays good over InternName, which does not touch names_. A repeated offset
    // skips the scan for the terminator.
    InternedName &name = names_[offset];
    if (!name) name = InternName(offset);
    return name;
  }
  InternedName InternName(uint32_t offset) {
    const auto &pool = unit_.namePool;
    if (offset == 0 || offset >= pool.size()) Bad("name reference outside the name pool");
    // The search stops at the end of the pool, so a last name without its zero byte is an error
    // and not a read past the pool.
    const void *end = std::memchr(pool.data() + offset, 0, pool.size() - offset);
    if (!end) Bad("unterminated name in the name pool");
    auto *begin = reinterpret_cast<const char *>(pool.data() + offset);
    return sym_.Intern(std::string_view(begin, static_cast<const char *>(end) - begin));
  }
  InternedName Name(ByteReader &r) { return NameAt(r.U32()); }
  InternedName Upper(InternedName name) {
    std::string_view view = NameText(name);
    // Names already in upper case are returned as they are, without a copy or another lookup in
    // the name table.
    if (std::none_of(view.begin(), view.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return name;
    std::string text(view);
    for (char &c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return sym_.Intern(text);
  }

  void BuildPredefined() {
    const StdTypes &st = s_.std;
    // The standard types go in before the names looked up below. Where two share a reference
    // number, the identifier from StdTypes is the one kept.
    for (TypeRecord *t : {st.shortInt, st.integer, st.smallInt, st.longInt, st.byte, st.word, st.longWord, st.boolean,
                          st.byteBool, st.wordBool, st.longBool, st.variant, st.comp, st.currency, st.chr, st.single,
                          st.real, st.dbl, st.extended, st.pointer, st.internal})
      if (t && t->TypeIdent) AddPredefined(t->TypeIdent);
    for (IdentRecord *id : {st.stringIdent, st.cstringIdent, st.fileIdent}) AddPredefined(id);
    for (const char *name : {"SMALLINT", "DOUBLE", "SHORTSTRING", "ANSISTRING", "TEXT"})
      AddPredefined(sym_.LookupIdent(sym_.Intern(name), false));
  }
  void AddPredefined(IdentRecord *id) {
    // Skips standard types absent from this table and names that stand for something else;
    // references below 0xF0000000 are not predefined.
    if (!id || id->Kind != tkTypDesc || id->TypeId < kPredefinedRef) return;
    for (const auto &[ref, known] : predefined_)
      if (ref == id->TypeId) return;  // the first one stays
    predefined_.emplace_back(id->TypeId, id);
  }
  IdentRecord *PredefinedIdent(uint32_t ref) {
    for (const auto &[known, id] : predefined_)
      if (known == ref) return id;
    // The pool names a predefined type this compilation does not have; going on would leave a null
    // type.
    Bad("Illegal internal type reference");
  }
  IdentRecord *ByReference(uint32_t ref) {
    if (ref >= kPredefinedRef) return PredefinedIdent(ref);
    if (ref < kLowestRef) Bad("Illegal internal type reference");
    // 0xE0000025 means the entry at offset 0x25. For a smaller reference the subtraction wraps,
    // but the next line rejects it whatever the lookup found. An entry is found only once it has
    // been started, so references point backwards or to an enclosing entry.
    auto it = unit_.typeIdents.find(ref - kPoolRef);
    if (ref < kPoolRef || it == unit_.typeIdents.end()) Bad("Illegal internal type reference");
    return it->second;
  }
  IdentRecord *GetTVUTyp(ByteReader &r) {
    uint32_t ref = r.U32();
    // Declarations hold plain references, never a nested entry, which is why the type pool has to
    // be read first.
    if (ref < kLowestRef) Bad("Illegal type in GetTVUTyp");
    return ByReference(ref);
  }

  // ---- placing identifiers ----
  IdentRecord *NewIdent(int32_t kind, InternedName name, TypeRecord *type) {
    IdentRecord *id = sym_.NewIdent(kind, name, type);
    id->Serial = sym_.NextSerial();
    id->SavedKind = kNoSavedKind;
    // One of the two fields below is 0: an entered identifier has its unit number, a read-ahead
    // one its cache slot. The unit loader tells them apart by this when it numbers foreign types.
    id->UnitNo = readAhead_ ? 0 : s_.unitNo;
    id->UnitRef = readAhead_ ? uint8_t(slot_) : 0;
    return id;
  }
  // Interface identifiers go into the module's main scope, others into
  // the current one; a read-ahead keeps them until the unit is entered.
  void Place(IdentRecord *id, bool interfaceLevel) {
    ScopeRecord *module = sym_.ModuleScope();
    bool toModule = interfaceLevel || sym_.Top() == module;
    // The module's scope must not show names of a unit it has not entered yet, so they wait in the
    // cached unit in the order read.
    if (readAhead_ && toModule) {
      unit_.readAhead.push_back(id);
      return;
    }
    ScopeRecord *target = toModule ? module : sym_.Top();
    // Level 2 is the module's main scope; deeper scopes use their actual depth.
    id->Level = toModule ? 2 : sym_.ScopeDepth();
    id->Owner = target->Owner;
    target->Table->Enter(id);
  }

  // An identifier numbered as in its unit; the counter is raised past the
  // number so that identifiers made later do not take it again.
  void KeepSerial(IdentRecord *id, int32_t serial) {
    id->Serial = serial;
    // Callers check `serial` against kMaxSerial first, since this loop steps one number at a time.
    // If the next numbers are 101, 102 and so on and `serial` is 120, it stops after taking 120
    // and the next identifier gets 121.
    while (sym_.NextSerial() < serial) {
    }
  }

  // ---- the type pool ----
  IdentRecord *ReadTypeEntry(ByteReader &r) {
    // Entries recurse through their parts, so the limit keeps a damaged pool from exhausting the
    // stack.
    if (++depth_ > kMaxNesting) Bad("type entries nested too deeply");
    // Taken before the code byte is read: references name the position of the code.
    uint32_t offset = uint32_t(r.Position());
    uint8_t code = r.U8();
    IdentRecord *id = nullptr;
    switch (code) {
      case kTypeNamed:
      case kTypeHidden: id = ReadTypeIdent(r, code, offset); break;
      case kTypeForeign: id = ReadForeign(r, offset); break;
      case kTypeKnown: id = ByReference(r.U32()); break;
      default: Bad("Illegal type pool id " + std::to_string(code) + " at " + std::to_string(offset));
    }
    --depth_;
    // Only at depth 0 are all enclosing classes complete, so members of every ancestor can be
    // searched.
    if (depth_ == 0) FinishDeferredClasses();
    return id;
  }

  IdentRecord *ReadForeign(ByteReader &r, uint32_t offset) {
    // This field is not used here and is read only to step over it.
    r.U32();
    uint8_t index = r.U8();
    uint32_t where = r.U32();
    IdentRecord *id;
    if (index == 0) {
      // With index 0 the type is predefined or in this same pool, where `where` is a bare offset
      // and needs kPoolRef added before the lookup.
      id = where >= kPredefinedRef ? PredefinedIdent(where) : ByReference(kPoolRef + where);
    } else {
      if (index > unit_.usedNames.size()) Bad("type reference to a unit outside the used-unit list");
      id = s_.env.ForeignType(slot_, index, where);
      if (!id) Bad("type reference into another unit not found");
    }
    // The foreign type is also recorded under this entry's own offset, so a later reference to the
    // entry finds it without asking the other unit again.
    unit_.typeIdents[offset] = id;
    return id;
  }

  IdentRecord *ReadTypeIdent(ByteReader &r, uint8_t code, uint32_t offset) {
    uint32_t serial = r.U32();
    InternedName name;
    if (code == kTypeNamed) {
      name = Name(r);
    } else {
      char letter = char(r.U8());
      // A hidden type has only a letter in the pool and gets a fresh temporary name made from it.
      name = sym_.NewTempName(letter);
    }
    uint8_t flags = r.U8();
    IdentRecord *id = NewIdent(tkTypDesc, name, nullptr);
    id->TypeId = offset;
    // The type keeps the serial it had in its unit: its type information's
    // label ("U.!T!<NAME><serial>") is the unit's.  Files without one (0)
    // number it here.
    if (serial > uint32_t(kMaxSerial)) Bad("Illegal type serial in unit");
    if (serial != 0) KeepSerial(id, int32_t(serial));
    if (flags & kTypeFlagPublished) {
      id->MixedName = Name(r);
      id->Flags |= kIdentPublished;
    }
    if (flags & kTypeFlagInterface) id->Flags |= kIdentInterface;
    // Recorded before the descriptor is read, so that a record holding a pointer to itself finds
    // its own identifier.
    unit_.typeIdents[offset] = id;
    Place(id, flags & kTypeFlagInterface);
    // In this position code 41 does not start another named type: it says that a kind byte and a
    // descriptor follow.
    if (r.Peek() == kTypeNamed) {
      r.U8();
      int kind = r.U8();
      id->Type = ReadDescriptor(r, kind, id);
    } else {
      uint8_t next = r.Peek();
      if (next != kTypeForeign && next != kTypeKnown) Bad("Illegal type descriptor in unit");
      IdentRecord *alias = ReadTypeEntry(r);
      if (!alias->Type) Bad("Illegal type descriptor in unit");
      // The new name shares the type record of the other one, so both denote the same type; the
      // record's TypeIdent is unchanged.
      id->Type = alias->Type;
    }
    return id;
  }

  // The owner gets its type before the descriptor is read: members may
  // refer back to the type being described.
  TypeRecord *Own(TypeRecord *t, IdentRecord *owner) {
    t->TypeIdent = owner;
    // A type already set is not replaced.
    if (!owner->Type) owner->Type = t;
    return t;
  }
  TypeRecord *NewType(int32_t size, int32_t kind, IdentRecord *owner) {
    return Own(NewTypeDesc(heap_, size, kind, nullptr), owner);
  }
  TypeRecord *TypeOf(IdentRecord *id) {
    // Reached when an entry uses the size or contents of a type whose own record has not been made
    // yet, as in a damaged, circular pool.
    if (!id->Type) Bad("Illegal type descriptor in unit");
    return id->Type;
  }

  TypeRecord *ReadDescriptor(ByteReader &r, int kind, IdentRecord *owner) {
    switch (kind) {
      case tyEnum: return ReadEnum(r, owner);
      case tyPointer: {
        // Made before its target is read: a record reached through the
        // target may hold a field of this very pointer type.
        TypeRecord *t = NewType(4, tyPointer, owner);
        // The target stays an identifier and may still lack a type here; TypeOf would refuse such
        // a forward reference.
        IdentRecord *target = ReadTypeEntry(r);
        // A target equal to the standard pointer type stands for a pointer without a target type,
        // which is a null Target in memory.
        t->Target = target == PredefinedIdent(s_.std.pointer->TypeIdent->TypeId) ? nullptr : target;
        return t;
      }
      case tyArray: {
        int32_t size = int32_t(r.U32());
        uint8_t managed = r.U8();
        TypeRecord *t = NewType(size, tyArray, owner);
        t->Managed = managed;
        // Element, index and the open flag must be read in this order, as in the pool. The array's
        // own record already exists, so the element type may lead back to it.
        t->ElemType = TypeOf(ReadTypeEntry(r));
        t->IndexType = TypeOf(ReadTypeEntry(r));
        t->Open = r.U8();
        return t;
      }
      case tyShortString:
      case tyCString: return ReadString(r, kind, owner);
      case tyRecord: return ReadRecord(r, owner);
      case tyObject:
      case tyClass: return ReadClass(r, kind, owner);
      case tySet: {
        int32_t size = int32_t(r.U32());
        TypeRecord *t = NewType(size, tySet, owner);
        t->ElemType = TypeOf(ReadTypeEntry(r));
        return t;
      }
      case tyProcType:
      case tyFuncType:
      case tyMethodProc:
      case tyMethodFunc: return ReadProcType(r, kind, owner);
      case tyClassRef: {
        TypeRecord *t = NewType(4, tyClassRef, owner);
        // Like a pointer target, the class is kept as an identifier and need not have its type
        // yet.
        t->ClassIdent = ReadTypeEntry(r);
        return t;
      }
      case tyFile: {
        TypeRecord *t = NewType(312, tyFile, owner);
        IdentRecord *elem = ReadTypeEntry(r);
        // The standard file identifier marks a file without an element type.
        t->ElemType = elem == s_.std.fileIdent ? nullptr : TypeOf(elem);
        return t;
      }
      default:
        if (kind < tyBoolean || kind > tyLongWord) Bad("Illegal type descriptor in unit");
        // The pool stores low before high, while NewRangeTypeDesc takes high first. A range 1..31
        // of kind tyInteger thus gets low 1, high 31 and size 2.
        int32_t low = int32_t(r.U32()), high = int32_t(r.U32());
        return Own(NewRangeTypeDesc(heap_, OrdinalSize(kind), kind, high, low, nullptr), owner);
    }
  }

  TypeRecord *ReadString(ByteReader &r, int kind, IdentRecord *owner) {
    uint32_t n = r.U32();
    // The upper limit leaves room for n + 1 in a signed 32-bit size.
    if (n > (kind == tyShortString ? 255u : 0x7FFFFFFEu)) Bad("Illegal string length in unit");
    bool cstring = kind == tyCString;
    // One byte more than the length: a short string of 80 takes 81 bytes and is indexed 0..80.
    TypeRecord *t = NewType(int32_t(n + 1), kind, owner);
    t->IndexType = NewRangeTypeDesc(heap_, cstring ? 4 : 1, cstring ? tyLongInt : tyByte, int32_t(n), 0, nullptr);
    t->IndexType->TypeIdent = cstring ? s_.std.longInt->TypeIdent : s_.std.byte->TypeIdent;
    t->ElemType = s_.std.chr;
    return t;
  }

  TypeRecord *ReadEnum(ByteReader &r, IdentRecord *owner) {
    TypeRecord *t = Own(NewEnumTypeDesc(heap_, nullptr), owner);
    t->Low = int32_t(r.U32());
    t->High = int32_t(r.U32());
    // An element takes at least five bytes, four for the name and one for the published byte. High
    // = 2 means three elements and needs 15 bytes left; with 14, 14 / 5 = 2 and the entry is
    // refused before the loop starts.
    if (t->High < 0 || uint32_t(t->High) >= r.Left() / 5) Bad("Illegal enumeration in unit");
    bool interfaceLevel = owner->Flags & kIdentInterface;
    for (int32_t i = 0; i <= t->High; ++i) {
      InternedName written = Name(r);
      uint8_t published = r.U8();
      InternedName upper = Upper(written);
      ScopeRecord *scope = interfaceLevel || sym_.Top() == sym_.ModuleScope() ? sym_.ModuleScope() : sym_.Top();
      // A read-ahead has not put its elements into a scope, so there is nothing of this unit to
      // find there.
      IdentRecord *existing = readAhead_ ? nullptr : sym_.FindIn(scope->Table, upper);
      if (existing && existing->Kind == tkConstant && existing->Type && existing->Type->Kind == tyEnum &&
          existing->UnitNo == s_.unitNo) {
        // The elements exist already and must not be entered twice; the type only points to the
        // first of them.
        if (!t->FirstElem) t->FirstElem = existing;  // a subrange of an enumeration read before
        continue;
      }
      IdentRecord *e = NewIdent(tkConstant, upper, t);
      // Elements are numbered from Low: with Low 0 the third one has value 2.
      e->Value = uint32_t(t->Low + i);
      e->Aux = owner;
      if (interfaceLevel) e->Flags |= kIdentInterface;
      // The written spelling is kept for debug information too, but only a published element gets
      // the flag.
      if (published == 2 || s_.debugNames) e->MixedName = written;
      if (published == 2) e->Flags |= kIdentPublished;
      if (!t->FirstElem) t->FirstElem = e;
      Place(e, interfaceLevel);
    }
    return t;
  }

  IdentRecord *NewField(ByteReader &r, IdentRecord *typeIdent, InternedName written, uint8_t published) {
    // The caller must have checked that the field type has a type record, as it is used here
    // directly. The field is not placed in any scope; the caller enters it into the member table.
    IdentRecord *f = sym_.NewIdent(tkVariable, Upper(written), typeIdent->Type);
    f->Serial = sym_.NextSerial();
    f->SavedKind = kNoSavedKind;
    f->UnitNo = readAhead_ ? 0 : s_.unitNo;
    f->UnitRef = readAhead_ ? uint8_t(slot_) : 0;
    // This mark tells a field from other variables; FieldAt searches by it.
    f->ProcFlags = pmField;
    f->Aux = typeIdent;
    if (published == 2 || s_.debugNames) f->MixedName = written;
    if (published == 2) f->Flags |= kIdentPublished;
    return f;
  }

  TypeRecord *ReadRecord(ByteReader &r, IdentRecord *owner) {
    int32_t size = int32_t(r.U32());
    uint8_t managed = r.U8();
    TypeRecord *t = Own(NewRecordTypeDesc(heap_, nullptr), owner);
    t->Size = size;
    t->Managed = managed;
    while (r.Peek() != kListEnd) {
      IdentRecord *type = ReadTypeEntry(r);
      // Called only for its check, since NewField uses the type without looking.
      TypeOf(type);
      InternedName written = Name(r);
      uint8_t published = r.U8();
      IdentRecord *f = NewField(r, type, written, published);
      // For a field, Value is its offset in the record.
      f->Value = r.U32();
      t->Members->Enter(f);
    }
    r.U8();
    return t;
  }

  TypeRecord *ReadProcType(ByteReader &r, int kind, IdentRecord *owner) {
    bool method = kind == tyMethodProc || kind == tyMethodFunc;
    bool function = kind == tyFuncType || kind == tyMethodFunc;
    int32_t routineKind = method ? (function ? tkObjectFunction : tkObjectProcedure) : (function ? tkFunctionId : tkProcedureId);
    // The type exists before its parameters are read: a parameter's type
    // may lead back to this one (a pointer to a record with a field of it).
    TypeRecord *t = NewType(method ? 8 : 4, kind, owner);
    // The parameters need a routine to belong to, so a nameless one is made just to hold them and
    // the result.
    IdentRecord *routine = sym_.NewIdent(routineKind, sym_.NewTempName('P'), nullptr);
    t->Routine = routine;
    routine->ProcFlags = r.U32();
    routine->Locals.table = sym_.NewScopeTable();
    int unnamed = 0;
    while (r.Peek() != kListEnd) {
      if (r.U8() != kParamOrField)
        Bad(method ? "Illegal parameter id in ReadObjProcFuncVarType" : "Illegal parameter id in ReadProcFuncVarType");
      InternedName name = nullptr, written = nullptr;
      if (method) {
        uint8_t which = r.U8();
        if (which == 1) name = sym_.Intern("!CLASSINFO");
        else if (which == 2) name = sym_.Intern("SELF");
        else if (which == 0) written = Name(r), name = Upper(written);
        else Bad("Illegal parameter id in ReadObjProcFuncVarType");
      } else {
        // The pool has no names for parameters of plain routine types, so they are numbered: the
        // first is "?A", the second "?B".
        name = sym_.Intern(ParamName(unnamed++));
      }
      uint8_t mode = r.U8();
      IdentRecord *p = AddParam(routine, name, mode, ReadTypeEntry(r));
      // The spelling as declared names the parameter in published type data.
      if (written) p->MixedName = written;
    }
    r.U8();
    // The result type follows the list's end mark and is present for functions only.
    if (function) SetResult(routine, ReadTypeEntry(r));
    return t;
  }

  IdentRecord *AddParam(IdentRecord *routine, InternedName name, uint8_t mode, IdentRecord *type) {
    // Any other mode would later be taken for a different kind of variable, such as a field.
    if (mode < pmVar || mode > pmConst) Bad("Illegal procedure parameter descriptor in unit");
    IdentRecord *p = sym_.NewIdent(tkVariable, name, TypeOf(type));
    p->Serial = sym_.NextSerial();
    p->SavedKind = kNoSavedKind;
    p->ProcFlags = mode;
    // The identifier is kept beside the type record, since several names can share one record.
    p->Aux = type;
    p->Level = 3;
    p->Owner = routine;
    routine->Locals.table->Enter(p);
    return p;
  }
  void SetResult(IdentRecord *routine, IdentRecord *type) {
    routine->Type = TypeOf(type);
    routine->Aux = type;
  }

  TypeRecord *ReadClass(ByteReader &r, int kind, IdentRecord *owner);
  void ReadMethod(ByteReader &r, uint8_t code, IdentRecord *cls, TypeRecord *t);
  void ReadProperty(ByteReader &r, IdentRecord *cls, TypeRecord *t);
  void ResolvePropertyAccessors(IdentRecord *cls, TypeRecord *t);
  ClassMemberInfo *Member(IdentRecord *m, IdentRecord *cls, TypeRecord *t, int32_t ownerSerial, uint8_t visibility) {
    auto *info = heap_.New<ClassMemberInfo>();
    info->OwnerType = cls;
    info->Visibility = visibility;
    info->Ancestor = t->Ancestor;
    info->OwnerSerial = ownerSerial;
    m->ClassInfo = info;
    return info;
  }

  // ---- the declaration pool ----
  void ReadRoutine(ByteReader &r, bool function);
  void ReadVariable(ByteReader &r);
  void ReadConstant(ByteReader &r);
  IdentRecord *NewDeclaration(int32_t kind, InternedName name) {
    IdentRecord *id = NewIdent(kind, name, nullptr);
    ScopeRecord *module = sym_.ModuleScope();
    id->Level = 2;
    // The declaration is not entered here. Each reader calls EnterDeclaration after its last
    // field, so a malformed record leaves no half-read name in the module.
    id->Owner = module->Owner;
    id->Flags |= kIdentInterface;
    return id;
  }
  void EnterDeclaration(IdentRecord *id) { sym_.ModuleScope()->Table->Enter(id); }

  UnitCache &cache_;
  int slot_;
  PoolReaderSetup &s_;
  SymbolTable &sym_;
  Arena &heap_;
  bool readAhead_;
  CachedUnit &unit_;
  std::vector<std::pair<uint32_t, IdentRecord *>> predefined_;  // a few dozen
  OffsetNames names_;
  int depth_ = 0;
  // A class whose ancestor's members were still being read when it was
  // read (the ancestor names it in a member, so it is stored inside the
  // ancestor's entry) is finished once the outermost entry is read.
  std::unordered_set<const IdentRecord *> reading_, deferred_;
  std::vector<std::pair<IdentRecord *, TypeRecord *>> deferredList_;
  void FinishDeferredClasses();
};

void PoolReader::FinishDeferredClasses() {
  std::vector<std::pair<IdentRecord *, TypeRecord *>> list;
  // Both collections are emptied before the work, so the next outermost entry starts with none
  // deferred.
  list.swap(deferredList_);
  deferred_.clear();
  for (auto [cls, t] : list) {
    // Virtual slots of the ancestors read after the class was started.
    ClassData *data = ClassDataOf(cls);
    // If the ancestor stood at 4 when this class was started and later reached 12, this class is
    // raised to 12; its own higher value is kept.
    for (const IdentRecord *up = t->Ancestor; data && up && up->Type; up = up->Type->Ancestor)
      if (const ClassData *d = ClassDataOf(up); d && d->MaxVirtual > data->MaxVirtual) data->MaxVirtual = d->MaxVirtual;
    ResolvePropertyAccessors(cls, t);
  }
}

TypeRecord *PoolReader::ReadClass(ByteReader &r, int kind, IdentRecord *owner) {
  InternedName unitName = Name(r);
  int32_t ownerSerial = int32_t(r.U32());
  uint8_t visibility = r.U8();
  int32_t size = int32_t(r.U32());
  int32_t instanceSize = int32_t(r.U32());
  uint8_t managed = r.U8();
  // Makes the type known to the owner before ancestor and members are read, as both may refer back
  // to it.
  TypeRecord *t = NewType(size, kind, owner);
  t->Managed = managed;
  t->Members = sym_.NewScopeTable();
  // Members name their class by its serial: the class keeps the stored one
  // and the serial counter is raised past it.
  if (ownerSerial <= 0 || ownerSerial > kMaxSerial) Bad("Illegal object/class type descriptor in unit");
  // Replaces the serial ReadTypeIdent gave the class, so that it agrees with the owner serial
  // stored in its members.
  KeepSerial(owner, ownerSerial);
  Member(owner, owner, t, ownerSerial, visibility);
  auto *data = heap_.New<ClassData>();
  data->InstanceSize = instanceSize;
  // The end of the fields is found from the fields (the instance size is
  // at least 8, the fields of a class below TObject start at 4).
  data->FieldEnd = 0;
  // A start value for a class without an ancestor; otherwise the ancestor's value replaces it, and
  // ReadMethod raises it with each higher slot.
  data->MaxVirtual = 4;
  data->Complete = 1;
  data->UnitName = unitName;
  // Attached before the members are read, because ReadMethod updates MaxVirtual through it.
  owner->Further[3] = reinterpret_cast<uintptr_t>(data);
  uint8_t hasAncestor = r.U8();
  if (hasAncestor > 1) Bad("Illegal object/class type descriptor in unit");
  if (hasAncestor) {
    t->Ancestor = ReadTypeEntry(r);
    if (!IsClassType(t->Ancestor->Type)) Bad("Illegal object/class type descriptor in unit");
    if (const ClassData *up = ClassDataOf(t->Ancestor)) data->MaxVirtual = up->MaxVirtual;
  }
  // The deferred set matters for chains: while A is being read, its descendant B is deferred, and
  // C below B must wait as well, although B itself is no longer being read.
  bool defer = t->Ancestor && (reading_.count(t->Ancestor) || deferred_.count(t->Ancestor));
  reading_.insert(owner);
  // The loop takes the code byte itself, so the end mark is already consumed when it ends; the
  // parameter lists peek instead and read it afterwards.
  for (uint8_t code = r.U8(); code != kListEnd; code = r.U8()) {
    if (code == kParamOrField) {
      IdentRecord *type = ReadTypeEntry(r);
      TypeOf(type);
      InternedName written = Name(r);
      // A class field has a visibility byte before the published byte, which a record field does
      // not.
      uint8_t vis = r.U8();
      uint8_t published = r.U8();
      IdentRecord *f = NewField(r, type, written, published);
      f->Value = r.U32();
      f->Level = 2;
      Member(f, owner, t, ownerSerial, vis);
      t->Members->Enter(f);
    } else if (code >= kMethodObjProc && code <= kMethodDtor) {
      ReadMethod(r, code, owner, t);
    } else if (code == kMemberProperty) {
      ReadProperty(r, owner, t);
    } else {
      Bad("Illegal object/class type descriptor in unit");
    }
  }
  reading_.erase(owner);
  if (defer) {
    deferred_.insert(owner);
    deferredList_.emplace_back(owner, t);
  } else {
    // Run after the whole member list, since a property may be stored before its accessor.
    ResolvePropertyAccessors(owner, t);
  }
  return t;
}

// The field of `cls` or an ancestor at `offset`.
IdentRecord *FieldAt(const IdentRecord *cls, int32_t offset) {
  // Searches the class first and then upwards. Only a field that starts exactly at the offset
  // counts; an offset inside a larger field gives nullptr.
  for (const IdentRecord *c = cls; c && c->Type; c = c->Type->Ancestor) {
    if (!c->Type->Members) break;
    for (IdentRecord *m = c->Type->Members->FirstDecl(); m; m = m->NextDecl)
      if (m->Kind == tkVariable && m->ProcFlags == pmField && int32_t(m->Value) == offset) return m;
  }
  return nullptr;
}

// Properties read from a unit name their accessors; the statement parsers
// need the accessor members themselves, as the class parser gives them.
void PoolReader::ResolvePropertyAccessors(IdentRecord *cls, TypeRecord *t) {
  for (IdentRecord *p = t->Members->FirstDecl(); p; p = p->NextDecl) {
    if (p->Kind != tkProperty) continue;
    PropertyRecord *pr = PropertyRecordOf(p);
    if (!pr) continue;
    auto accessor = [&](bool isField, InternedName method, int32_t offset) -> IdentRecord * {
      // Field accessors are stored by offset and method accessors by name, hence the two searches.
      if (isField) return FieldAt(cls, offset);
      return method ? FindMember(cls, method) : nullptr;
    };
    // A property with only one accessor leaves the identifier of the other direction as it was.
    bool reads = pr->ReadIsField || pr->ReadMethod, writes = pr->WriteIsField || pr->WriteMethod;
    if (reads) pr->ReadIdent = accessor(pr->ReadIsField, pr->ReadMethod, pr->ReadOffset);
    if (writes) pr->WriteIdent = accessor(pr->WriteIsField, pr->WriteMethod, pr->WriteOffset);
    auto *info = heap_.New<PropertyInfo>();
    info->reader = pr->ReadIdent;
    info->writer = pr->WriteIdent;
    info->firstParam = pr->IndexParams;
    info->paramCount = pr->IndexParamCount;
    info->index = pr->IndexValue;
    SetPropertyInfo(p, info);
  }
}

int32_t MethodKind(uint8_t code) {
  static const int32_t kinds[] = {tkObjectProcedure, tkObjectFunction, tkClassProcedure,
                                  tkClassFunction,   tkConstructorId,  tkDestructorId};
  // The codes are consecutive from 45, so 47 gives entry 2, tkClassProcedure. The caller must have
  // checked that the code is between 45 and 50.
  return kinds[code - kMethodObjProc];
}

void PoolReader::ReadMethod(ByteReader &r, uint8_t code, IdentRecord *cls, TypeRecord *t) {
  IdentRecord *m = sym_.NewIdent(MethodKind(code), Name(r), nullptr);
  m->Serial = sym_.NextSerial();
  m->SavedKind = kNoSavedKind;
  m->UnitNo = readAhead_ ? 0 : s_.unitNo;
  m->UnitRef = readAhead_ ? uint8_t(slot_) : 0;
  m->Level = 2;
  m->Owner = cls;
  int32_t ownerSerial = int32_t(r.U32());
  uint8_t visibility = r.U8();
  uint8_t flags = r.U8();
  // The class information takes the owner serial stored with the method, not the one of `cls`.
  Member(m, cls, t, ownerSerial, visibility);
  RoutineExtra *x = EnsureExtra(heap_, m);
  x->ClassType = cls;
  if (flags & 2) {
    m->MixedName = Name(r);
    m->Flags |= kIdentPublished;
  }
  // The optional fields come in the order published name, message number, virtual index. Bit 8 is
  // therefore tested before bit 4.
  if (flags & 8) x->MessageNo = int32_t(r.U32());
  if (flags & 4) x->VirtualIndex = uint16_t(r.U32());
  // Keeps the highest slot used so far; a method that overrides an inherited slot leaves it
  // unchanged.
  if (ClassData *data = ClassDataOf(cls); data && x->VirtualIndex > data->MaxVirtual) data->MaxVirtual = x->VirtualIndex;
  m->ProcFlags = r.U32();
  m->Locals.table = sym_.NewScopeTable();
  int unnamed = 0;
  while (r.Peek() != kListEnd) {
    if (r.U8() != kParamOrField) Bad("Illegal object/class procedure parameter type descriptor in unit");
    uint8_t which = r.U8();
    InternedName name;
    // Only parameters of this sort take a number, so the first one after SELF is still "?A".
    if (which == 0) name = sym_.Intern(ParamName(unnamed++));
    else if (which == 1) name = sym_.Intern("!CLASSINFO");
    else if (which == 2) name = sym_.Intern("SELF");
    else Bad("Illegal object/class procedure parameter descriptor in unit");
    uint8_t mode = r.U8();
    IdentRecord *p = AddParam(m, name, mode, ReadTypeEntry(r));
    if (which == 2) m->SelfVar = p;
  }
  r.U8();
  if (m->Kind == tkConstructorId) {
    // No result type is stored for a constructor: it is the class itself. Procedures and
    // destructors get none.
    m->Type = t;
    m->Aux = cls;
  } else if (m->Kind == tkObjectFunction || m->Kind == tkClassFunction) {
    SetResult(m, ReadTypeEntry(r));
  }
  // Entered last, when parameters and result are complete.
  t->Members->Enter(m);
}

void PoolReader::ReadProperty(ByteReader &r, IdentRecord *cls, TypeRecord *t) {
  IdentRecord *type = ReadTypeEntry(r);
  IdentRecord *p = sym_.NewIdent(tkProperty, Name(r), TypeOf(type));
  p->Serial = sym_.NextSerial();
  p->SavedKind = kNoSavedKind;
  p->UnitNo = readAhead_ ? 0 : s_.unitNo;
  p->UnitRef = readAhead_ ? uint8_t(slot_) : 0;
  p->Level = 2;
  p->Owner = cls;
  p->Aux = type;
  auto *pr = heap_.New<PropertyRecord>();
  pr->Type = type->Type;
  pr->TypeIdent = type;
  pr->IndexValue = -32768;
  // Properties carry no owner serial in the pool, so it comes from the class, whose own member
  // information ReadClass has set beforehand.
  Member(p, cls, t, MemberOf(cls)->OwnerSerial, r.U8());
  pr->IsDefault = r.U8();
  pr->ReadIsField = r.U8();
  pr->WriteIsField = r.U8();
  uint8_t flags = r.U8();
  if (flags & 2) {
    p->MixedName = Name(r);
    p->Flags |= kIdentPublished;
  }
  if (flags & 4) {
    pr->ReadOffset = int32_t(r.U32());
    // The offset is present for either sort of accessor, but a name follows only when the accessor
    // is a method.
    if (!pr->ReadIsField) pr->ReadMethod = Name(r);
  }
  if (flags & 8) {
    pr->WriteOffset = int32_t(r.U32());
    if (!pr->WriteIsField) pr->WriteMethod = Name(r);
  }
  // The sub-field values follow both accessors, so they cannot be read in the branches above.
  if (flags & 0x20) pr->ReadSubField = int32_t(r.U32());
  if (flags & 0x40) pr->WriteSubField = int32_t(r.U32());
  p->Locals.table = sym_.NewScopeTable();
  // Without this flag there is not even an end mark for the index parameters, so the list must not
  // be looked for.
  if (flags & 0x10) {
    while (r.Peek() != kListEnd) {
      IdentRecord *it = ReadTypeEntry(r);
      IdentRecord *v = AddParam(p, sym_.NewTempName('P'), pmValue, it);
      if (!pr->IndexParams) pr->IndexParams = v;
      ++pr->IndexParamCount;
    }
    r.U8();
  }
  // Present in every property record, whatever the flags.
  pr->IndexValue = int32_t(r.U32());
  p->Further[4] = reinterpret_cast<uintptr_t>(pr);
  t->Members->Enter(p);
}

void PoolReader::ReadRoutine(ByteReader &r, bool function) {
  IdentRecord *id = NewDeclaration(function ? tkFunctionId : tkProcedureId, Name(r));
  uint8_t flags = r.U8();
  if (flags & kDeclFlagPublished) {
    id->MixedName = Name(r);
    id->Flags |= kIdentPublished;
  }
  if (flags & kDeclFlagImported) {
    auto *imp = heap_.New<ImportRecord>();
    // The pool names the DLL because numbers belong to one module's table; the name gets its
    // number in the table of the module being compiled.
    imp->DllNo = s_.env.DllNumber(std::string(NameText(Name(r))));
    // The flag decides which of the two is stored, an entry name or a 32-bit ordinal.
    if (flags & kDeclFlagImportByName) imp->ImportedName = Name(r);
    else imp->Ordinal = r.U32();
    EnsureExtra(heap_, id)->Import = imp;
  }
  id->ProcFlags = r.U32();
  id->Locals.table = sym_.NewScopeTable();
  // Here a count byte leads the parameters, unlike the lists of the type pool that end in a mark.
  int n = r.U8();
  for (int i = 0; i < n; ++i) {
    uint8_t mode = r.U8();
    AddParam(id, sym_.Intern(ParamName(i)), mode, GetTVUTyp(r));
  }
  if (function) SetResult(id, GetTVUTyp(r));
  EnterDeclaration(id);
  // Operators are linked after being entered, when parameters and result are known.
  if (id->ProcFlags & kOperatorMask) sym_.LinkToScope(id);
}

void PoolReader::ReadVariable(ByteReader &r) {
  IdentRecord *id = NewDeclaration(tkVariable, Name(r));
  uint8_t flags = r.U8();
  if (flags & kDeclFlagPublished) {
    id->MixedName = Name(r);
    id->Flags |= kIdentPublished;
  }
  if (flags & kDeclFlagThreadVar) id->Flags |= kIdentThreadVar;
  if (flags & kDeclFlagAux2) id->Value2 = 1;
  if (flags & kDeclFlagAbsolute) {
    // A stand-alone variable represents the one overlaid. It is not entered into a scope, so it
    // adds no second declaration of that name.
    IdentRecord *target = sym_.NewIdent(tkVariable, Name(r), nullptr);
    target->Level = 2;
    target->SavedKind = kNoSavedKind;
    uint32_t unitRef = r.U32();
    int unitNo = s_.unitNo;
    if (unitRef != 0) {
      // The reference is a name-pool offset, with 0 for the unit being read. The name is turned
      // into this module's own number, so the target's unit must be in its USES list.
      unitNo = s_.env.UsedUnitNumber(std::string(NameText(NameAt(unitRef))));
      if (unitNo == 0) Bad("Illegal absolute unit reference");
    }
    target->UnitNo = uint8_t(unitNo);
    uint32_t serial = r.U32();
    if (serial) {
      target->Serial = int32_t(serial);
      target->Value2 = 1;
    } else {
      // A record without a serial gets a fresh one, and Value2 is then not set to 1.
      target->Serial = sym_.NextSerial();
    }
    id->Value2 = r.U32();  // the offset into the target
    id->ResultVar = id->SelfVar = target;
    id->Flags |= kIdentAliased;
  }
  IdentRecord *type = GetTVUTyp(r);
  id->Type = TypeOf(type);
  id->Aux = type;
  // The type is stored once, after the absolute part, so the target receives it only now.
  if (id->SelfVar) id->SelfVar->Type = id->Type;
  EnterDeclaration(id);
}

void PoolReader::ReadConstant(ByteReader &r) {
  InternedName name = Name(r);
  // Unlike the flags of routines and variables, this byte is compared as a whole: only the value 2
  // is followed by a name.
  uint8_t published = r.U8();
  InternedName mixed = published == 2 ? Name(r) : nullptr;
  IdentRecord *type = GetTVUTyp(r);
  TypeRecord *t = TypeOf(type);
  // The type is read before the identifier is made because it decides the kind.
  IdentRecord *id = NewDeclaration(t->Kind == tySet ? tkSetConstant : tkConstant, name);
  id->Type = t;
  id->Aux = type;
  if (mixed) {
    id->MixedName = mixed;
    id->Flags |= kIdentPublished;
  }
  int k = t->Kind;
  // These kinds keep their value in a single 32-bit word.
  if (k >= 1 && k <= 13) {
    id->Value = r.U32();
  } else if (IsRealKind(k)) {
    // Real values take ten bytes, spread over two 32-bit words and one 16-bit word.
    id->Value = r.U32();
    id->Value2 = r.U32();
    id->Locals.word = r.U16();
  } else if (k == tyShortString || k == tyCString || k == tyAnsiString || IsCharArray(t)) {
    std::string text = r.PText();
    SetConstText(id, sym_.Intern(text));
  } else if (k == tySet) {
    uint32_t n = r.U32();
    // Checked before anything is allocated: three elements need 12 bytes left, and 256 is the most
    // a set constant may list.
    if (n > r.Left() / 4 || n > 256) Bad("ReadConstant error");
    auto *value = heap_.New<SetValue>();
    // An empty set still gets room for one element, so no zero-sized request reaches the arena.
    auto *elements = static_cast<int32_t *>(heap_.Allocate(sizeof(int32_t) * (n ? n : 1), alignof(int32_t)));
    for (uint32_t i = 0; i < n; ++i) elements[i] = int32_t(r.U32());
    value->Count = n;
    value->Elements = elements;
    SetConstSet(id, value);
  } else {
    // Constants of other types have no stored form, so the length of the record would be unknown.
    Bad("ReadConstant error");
  }
  EnterDeclaration(id);
}

}  // namespace

void PreloadTypePool(UnitCache &cache, int slot, PoolReaderSetup &setup) {
  CachedUnit &unit = cache.Slot(slot);
  // A unit already read ahead or entered needs no second pass, as its types can be found by
  // offset. Only states above 2 are errors.
  if (unit.TypeState() != kPoolNotEntered) {
    if (unit.TypeState() > kPoolEntered) throw UnitFormatError("Illegal type pool");
    return;
  }
  unit.SetTypeState(kPoolReadAhead);  // set first: a reference back must not loop
  PoolReader(cache, slot, setup, true).ReadTypePool();
}

void EnterUnitInterface(UnitCache &cache, int slot, PoolReaderSetup &setup) {
  CachedUnit &unit = cache.Slot(slot);
  // Five bytes are the least a pool can have: the state byte and the four-byte end mark.
  if (unit.typePool.size() < 5 || unit.declPool.size() < 5 || unit.namePool.empty())
    throw UnitFormatError("pools too short");
  switch (unit.TypeState()) {
    // The types are already in the offset table, so only the declarations remain to be read.
    case kPoolEntered: break;
    case kPoolReadAhead:
      // The types were built earlier; they are numbered and placed now and not read again, which
      // keeps pointers to them from other units valid.
      PoolReader(cache, slot, setup, false).EnterReadAhead();
      break;
    case kPoolNotEntered:
      // Set before reading, so that a type reference leading back to this unit does not start a
      // read-ahead of it.
      unit.SetTypeState(kPoolEntered);
      PoolReader(cache, slot, setup, false).ReadTypePool();
      break;
    default: throw UnitFormatError("Illegal type pool");
  }
  unit.SetTypeState(kPoolEntered);
  // Declarations are entered once per cached interface; a second pass would declare each name
  // again.
  if (unit.DeclState() != kPoolNotEntered) throw UnitFormatError("Illegal variable pool");
  unit.SetDeclState(kPoolEntered);
  // A new reader suffices because the types are found through the cached unit. It must come after
  // the type pool, whose entries these references name.
  PoolReader(cache, slot, setup, false).ReadDeclPool();
}

}  // namespace tv::unit
