/*
 * Builds the compiler's built-in types and standard identifiers and decides which types may be
 * used together. InitPredefinedTypes fills a StdTypes record and enters the type names;
 * InitStdIdents must run after it, because TRUE and FALSE take their type from there.
 * Compatibility questions enter through TypesCompatible, which splits on whether the two kinds are
 * equal and comes back to itself for pointer targets, array indexes and elements, set elements and
 * function results. CompareTypes turns a negative answer into a fatal error, while
 * CompareParamLists applies its own rules to two routine headers.
 */
#include "frontend/sema/types.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/sema/scopes.h"

namespace tv {

// ---- kind classes ------------------------------------------------------

bool IsCharArray(const TypeRecord *t) {
  return t && t->Kind == tyArray && t->ElemType && t->ElemType->Kind == tyChar;
}
// True only for one character array and one string, in either order. Two strings or two character
// arrays give false.
bool CharArrayMeetsString(const TypeRecord *a, const TypeRecord *b) {
  auto isString = [](const TypeRecord *t) {
    return t && (t->Kind == tyShortString || t->Kind == tyCString || t->Kind == tyAnsiString);
  };
  return (IsCharArray(a) && isString(b)) || (isString(a) && IsCharArray(b));
}
bool IsStringLike(const TypeRecord *t) {
  if (!t) return false;
  return t->Kind == tyShortString || t->Kind == tyCString || t->Kind == tyAnsiString || IsCharArray(t);
}
bool IsOrdinal(const TypeRecord *t) {
  if (!t) return false;
  return IsIntegerKind(t->Kind) || t->Kind == tyChar || t->Kind == tyEnum || IsBooleanKind(t->Kind);
}

// Number of values in an index type, which must not be null. The arithmetic is 64-bit because a
// full 32-bit range has 4294967296 values, one more than 32 bits can hold.
int64_t OrdinalCount(const TypeRecord *index) {
  if (index->Kind == tyEnum) return int64_t(index->High) + 1;  // High = count - 1
  // Bounds are stored as signed 32-bit values, so an unsigned range reaching past 2147483647 shows
  // up with High below Low. LONGWORD is stored as 0..-1; read as unsigned this is 4294967295 - 0 +
  // 1 = 4294967296.
  bool isUnsigned = index->Kind == tyLongWord || (IsIntegerKind(index->Kind) && index->High < index->Low);
  if (isUnsigned) return int64_t(uint32_t(index->High)) - int64_t(uint32_t(index->Low)) + 1;
  return int64_t(index->High) - int64_t(index->Low) + 1;
}

// ---- constructors -------------------------------------------------------

TypeRecord *NewTypeDesc(Arena &heap, int32_t size, int32_t kind, IdentRecord *owner) {
  auto *t = heap.New<TypeRecord>();
  t->Size = size;
  t->Kind = kind;
  // An owner that already has a type keeps it. The link goes one way only: the TypeIdent of the
  // new type is left for the caller to set.
  if (owner && !owner->Type) owner->Type = t;
  return t;
}

// Note the argument order: high comes before low.
TypeRecord *NewRangeTypeDesc(Arena &heap, int32_t size, int32_t kind, int32_t high, int32_t low,
                             IdentRecord *owner) {
  TypeRecord *t = NewTypeDesc(heap, size, kind, owner);
  t->Low = low;
  t->High = high;
  return t;
}

TypeRecord *NewEnumTypeDesc(Arena &heap, IdentRecord *owner) { return NewTypeDesc(heap, 4, tyEnum, owner); }

// The target is held as an identifier, not as a type, so its Type can still be empty when the
// pointer is made. A null target makes an untyped pointer.
TypeRecord *NewPointerTypeDesc(Arena &heap, IdentRecord *target, IdentRecord *owner) {
  TypeRecord *t = NewTypeDesc(heap, 4, tyPointer, owner);
  t->Target = target;
  return t;
}

// Size starts as -1, since neither the element count nor the element size is worked out here.
TypeRecord *NewArrayTypeDesc(Arena &heap, TypeRecord *index, TypeRecord *element, IdentRecord *owner) {
  TypeRecord *t = NewTypeDesc(heap, -1, tyArray, owner);
  t->IndexType = index;
  t->ElemType = element;
  return t;
}

TypeRecord *NewRecordTypeDesc(Arena &heap, IdentRecord *owner) {
  TypeRecord *t = NewTypeDesc(heap, -1, tyRecord, owner);
  // The member table comes from the same heap as the type record, so both have the same lifetime.
  t->Members = static_cast<ScopeTable *>(heap.Allocate(sizeof(ScopeTable), alignof(ScopeTable)));
  return t;
}

// ---- predefined types ---------------------------------------------------

namespace {

// One row per built-in type. The number is added to kPredefinedTypeBase to form the type's ids and
// does not follow the row order: SMALLINT is the third row but has number 6. Through the member
// pointer in slot, one loop can fill every StdTypes field named in the table.
struct PredefinedEntry {
  const char *name;
  const char *written;  // nullptr: no mixed-case name
  int32_t kind;
  int32_t size;
  int32_t low;
  int32_t high;
  uint32_t number;
  uint8_t managed;
  TypeRecord *StdTypes::*slot;
};

// In creation order.  LONGINT's low bound is the full -2147483648, so that
// Low(LongInt) and range checks see every value of the type.
const PredefinedEntry kPredefined[] = {
    {"SHORTINT", "ShortInt", tyShortInt, 1, -128, 127, 0, 0, &StdTypes::shortInt},
    {"INTEGER", "Integer", tyInteger, 2, -32768, 32767, 1, 0, &StdTypes::integer},
    {"SMALLINT", "SmallInt", tyInteger, 2, -32768, 32767, 6, 0, &StdTypes::smallInt},
    {"LONGINT", "LongInt", tyLongInt, 4, INT32_MIN, INT32_MAX, 2, 0, &StdTypes::longInt},
    {"BYTE", "Byte", tyByte, 1, 0, 255, 3, 0, &StdTypes::byte},
    {"WORD", "Word", tyWord, 2, 0, 65535, 4, 0, &StdTypes::word},
    {"LONGWORD", "LongWord", tyLongWord, 4, 0, -1, 5, 0, &StdTypes::longWord},
    {"BOOLEAN", "Boolean", tyBoolean, 1, 0, 1, 7, 0, &StdTypes::boolean},
    {"BYTEBOOL", nullptr, tyByteBool, 1, 0, 1, 8, 0, &StdTypes::byteBool},
    {"WORDBOOL", "WordBool", tyWordBool, 2, 0, 1, 9, 0, &StdTypes::wordBool},
    {"LONGBOOL", "LongBool", tyLongBool, 4, 0, 1, 10, 0, &StdTypes::longBool},
    {"VARIANT", "Variant", tyVariant, 16, 0, 0, 17, 1, &StdTypes::variant},
    {"COMP", "Comp", tyComp, 8, 0, 0, 15, 0, &StdTypes::comp},
    {"CURRENCY", "Currency", tyCurrency, 8, 0, 0, 24, 0, &StdTypes::currency},
    {"CHAR", "Char", tyChar, 1, 0, 255, 16, 0, &StdTypes::chr},
    {"SINGLE", "Single", tySingle, 4, 0, 0, 12, 0, &StdTypes::single},
    {"REAL", "Real", tyReal, 8, 0, 0, 11, 0, &StdTypes::real},
    {"DOUBLE", "Double", tyReal, 8, 0, 0, 13, 0, &StdTypes::dbl},
    {"EXTENDED", "Extended", tyExtended, 10, 0, 0, 14, 0, &StdTypes::extended},
    {"POINTER", "Pointer", tyPointer, 4, 0, 0, 18, 0, &StdTypes::pointer},
};

IdentRecord *NewTypeIdent(SymbolTable &symbols, const PredefinedEntry &e) {
  Arena &heap = symbols.Heap();
  IdentRecord *id = symbols.EnterID(symbols.Intern(e.name));
  id->Kind = tkTypDesc;
  if (e.written) id->MixedName = symbols.Intern(e.written);
  // Passing id as the owner sets id->Type, which InitPredefinedTypes reads from the returned
  // identifier. The next line adds the link back from the type to its name.
  TypeRecord *t = NewRangeTypeDesc(heap, e.size, e.kind, e.high, e.low, id);
  t->TypeIdent = id;
  t->Managed = e.managed;
  id->TypeId = kPredefinedTypeBase + e.number;
  id->UnitTypeIndex = kPredefinedTypeBase + e.number;
  return id;
}

// A type identifier made without being entered by name (keyword types).
IdentRecord *NewHiddenTypeIdent(SymbolTable &symbols, const char *name, const char *written, TypeRecord *t,
                                uint32_t number) {
  // NewIdent takes the type directly and the name is not entered in a scope here, so the serial
  // number is drawn by hand below.
  IdentRecord *id = symbols.NewIdent(tkTypDesc, symbols.Intern(name), t);
  id->MixedName = written ? symbols.Intern(written) : nullptr;
  id->Serial = symbols.NextSerial();
  id->TypeId = kPredefinedTypeBase + number;
  id->UnitTypeIndex = kPredefinedTypeBase + number;
  // The first identifier given to a type stays its TypeIdent; later names are aliases. This makes
  // the order of calls in InitPredefinedTypes matter.
  if (!t->TypeIdent) t->TypeIdent = id;
  return id;
}

// An entered alias or entered type identifier of an existing type.
IdentRecord *EnterTypeName(SymbolTable &symbols, const char *name, const char *written, TypeRecord *t,
                           uint32_t number) {
  IdentRecord *id = symbols.EnterID(symbols.Intern(name));
  id->Kind = tkTypDesc;
  id->Type = t;
  id->MixedName = symbols.Intern(written);
  id->TypeId = kPredefinedTypeBase + number;
  id->UnitTypeIndex = kPredefinedTypeBase + number;
  if (!t->TypeIdent) t->TypeIdent = id;
  return id;
}

// Builds a string type indexed 0..255 by a one-byte range that borrows INTEGER's identifier.
// std.integer and std.chr must already be set.
TypeRecord *StringType(SymbolTable &symbols, StdTypes &std, int32_t kind, int32_t size) {
  Arena &heap = symbols.Heap();
  TypeRecord *index = NewRangeTypeDesc(heap, 1, tyInteger, 255, 0, nullptr);
  index->TypeIdent = std.integer->TypeIdent;
  TypeRecord *t = NewTypeDesc(heap, size, kind, nullptr);
  t->IndexType = index;
  t->ElemType = std.chr;
  return t;
}

}  // namespace

void InitPredefinedTypes(SymbolTable &symbols, StdTypes &std) {
  // Clears every pointer first, so nothing is left over from an earlier file's heap.
  std = StdTypes{};
  // This loop has to come first: the string types below use the integer, longInt and chr entries,
  // and the nil type uses pointer.
  for (const PredefinedEntry &e : kPredefined) std.*e.slot = NewTypeIdent(symbols, e)->Type;
  Arena &heap = symbols.Heap();

  std.string = StringType(symbols, std, tyShortString, 256);
  // Made before SHORTSTRING so that the shared type is known by the name STRING; SHORTSTRING then
  // becomes an alias with the same number.
  std.stringIdent = NewHiddenTypeIdent(symbols, "STRING", "String", std.string, 19);
  EnterTypeName(symbols, "SHORTSTRING", "ShortString", std.string, 19);

  // Unlike the 0..255 strings, an ANSISTRING is indexed from 1, and its own size is 4 bytes
  // whatever the length of its text.
  TypeRecord *ansiIndex = NewRangeTypeDesc(heap, 4, tyLongInt, INT32_MAX, 1, nullptr);
  ansiIndex->TypeIdent = std.longInt->TypeIdent;
  std.ansiString = NewTypeDesc(heap, 4, tyAnsiString, nullptr);
  std.ansiString->IndexType = ansiIndex;
  std.ansiString->ElemType = std.chr;
  std.ansiString->Managed = 1;
  EnterTypeName(symbols, "ANSISTRING", "AnsiString", std.ansiString, 21);

  std.cstring = StringType(symbols, std, tyCString, 256);
  std.cstringIdent = NewHiddenTypeIdent(symbols, "CSTRING", "CString", std.cstring, 20);

  std.text = NewTypeDesc(heap, 312, tyText, nullptr);
  EnterTypeName(symbols, "TEXT", "Text", std.text, 22);
  std.file = NewTypeDesc(heap, 312, tyFile, nullptr);
  std.fileIdent = EnterTypeName(symbols, "FILE", "File", std.file, 23);

  // The internal type is compatible with every other kind, and CompareParamLists treats a
  // parameter of this type as untyped. It is entered under a generated name.
  std.internal = NewTypeDesc(heap, 4, tyInternal, nullptr);
  IdentRecord *hidden = symbols.EnterID(symbols.NewTempName('u'));
  hidden->Kind = tkTypDesc;
  hidden->Type = std.internal;
  hidden->TypeId = hidden->UnitTypeIndex = kPredefinedTypeBase + 25;
  std.internal->TypeIdent = hidden;

  // NIL has its own pointer type without a target. It therefore counts as an untyped pointer and
  // matches other pointers as well as class, object, class reference and procedural types.
  std.nilType = NewTypeDesc(heap, 4, tyPointer, nullptr);
  std.nilType->TypeIdent = std.pointer->TypeIdent;
  std.nilIdent = symbols.NewIdent(tkNil, symbols.Intern("NIL"), std.nilType);

  // Indexed by size in bytes; only the entries 1, 2 and 4 are set here.
  std.signedBySize[1] = std.shortInt;
  std.signedBySize[2] = std.integer;
  std.signedBySize[4] = std.longInt;
  std.unsignedBySize[1] = std.byte;
  std.unsignedBySize[2] = std.word;
  std.unsignedBySize[4] = std.longWord;
}

// ---- standard identifiers -----------------------------------------------

const StdIdentEntry kStdIdents[kStdIdentCount] = {
    {"WRITELN", tkStdProc, 0},   {"WRITE", tkStdProc, 1},      {"READ", tkStdProc, 3},
    {"READLN", tkStdProc, 2},    {"NEW", tkStdProc, 4},        {"ORD", tkStdFunc, 5},
    {"CHR", tkStdFunc, 6},       {"ADDR", tkStdFunc, 7},       {"SUCC", tkStdFunc, 8},
    {"PRED", tkStdFunc, 9},      {"FAIL", tkStdProc, 10},      {"SIN", tkStdFunc, 12},
    {"COS", tkStdFunc, 13},      {"TAN", tkStdFunc, 14},       {"COT", tkStdFunc, 15},
    {"ARCSIN", tkStdFunc, 16},   {"ARCCOS", tkStdFunc, 17},    {"ARCTAN", tkStdFunc, 18},
    {"ARCCOT", tkStdFunc, 19},   {"SINH", tkStdFunc, 20},      {"COSH", tkStdFunc, 21},
    {"TANH", tkStdFunc, 22},     {"COTH", tkStdFunc, 23},      {"FRAC", tkStdFunc, 24},
    {"ROUND", tkStdFunc, 25},    {"INT", tkStdFunc, 26},       {"TRUNC", tkStdFunc, 27},
    {"SQR", tkStdFunc, 28},      {"SQRT", tkStdFunc, 29},      {"EXP", tkStdFunc, 30},
    {"LN", tkStdFunc, 31},       {"LG", tkStdFunc, 32},        {"LB", tkStdFunc, 33},
    {"ON", tkStdProc, 11},       {"DISPOSE", tkStdProc, 34},   {"INC", tkStdProc, 35},
    {"DEC", tkStdProc, 36},      {"SIZEOF", tkStdFunc, 37},    {"STR", tkStdProc, 38},
    {"VAL", tkStdProc, 39},      {"EXIT", tkStdProc, 40},      {"UPCASE", tkStdFunc, 41},
    {"LENGTH", tkStdFunc, 42},   {"LO", tkStdFunc, 43},        {"HI", tkStdFunc, 44},
    {"TOSTR", tkStdFunc, 45},    {"INCLUDE", tkStdProc, 46},   {"EXCLUDE", tkStdProc, 47},
    {"LOW", tkStdFunc, 48},      {"HIGH", tkStdFunc, 49},      {"ABS", tkStdFunc, 50},
    {"BREAK", tkStdProc, 51},    {"CONTINUE", tkStdProc, 52},  {"ODD", tkStdFunc, 53},
    {"EVEN", tkStdFunc, 54},     {"CONCAT", tkStdFunc, 55},    {"TYPEOF", tkStdFunc, 56},
    {"SLICE", tkStdFunc, 57},    {"ASSIGNED", tkStdFunc, 58},  {"TRUE", tkConstant, 1},
    {"FALSE", tkConstant, 0},
};

void InitStdIdents(SymbolTable &symbols, StdTypes &std) {
  for (const StdIdentEntry &e : kStdIdents) {
    IdentRecord *id = symbols.EnterID(symbols.Intern(e.name));
    id->Kind = e.kind;
    // For routines this is the number that tells them apart; for TRUE and FALSE it is the ordinal
    // value, 1 or 0.
    id->Value = static_cast<uint32_t>(e.number);
    if (e.kind == tkConstant) id->Type = std.boolean;
  }
}

// ---- compatibility -------------------------------------------------------

namespace {

bool IsStringKind(const TypeRecord *t) { return IsStringLike(t); }

// Expects a non-null type. The type of NIL also passes this test.
bool IsUntypedPointer(const TypeRecord *t) { return t->Kind == tyPointer && !t->Target; }

bool TakesUntypedPointer(const TypeRecord *t) {
  return IsProcKind(t->Kind) || t->Kind == tyObject || t->Kind == tyClass || t->Kind == tyClassRef;
}

// The rules for two different kinds.
bool DifferentKindsCompatible(const TypeRecord *a, const TypeRecord *b) {
  // Each rule is tested in both directions, so the order of the operands does not matter. Pairs
  // that no rule names are refused, for example Char with a string, or an enumeration with an
  // integer.
  int ka = a->Kind, kb = b->Kind;
  bool av = ka == tyVariant, bv = kb == tyVariant;
  // Width and sign play no part: a Byte and a LongInt are compatible, and any range check is left
  // to others.
  if (IsIntegerKind(ka) && (IsIntegerKind(kb) || IsRealKind(kb) || bv)) return true;
  if (av && IsIntegerKind(kb)) return true;
  // At least one side has to be a boolean kind; the other may be a boolean of another size or a
  // Variant.
  if ((IsBooleanKind(ka) || av) && (IsBooleanKind(kb) || bv) && (IsBooleanKind(ka) || IsBooleanKind(kb))) return true;
  if (IsRealKind(ka) && (IsRealKind(kb) || IsIntegerKind(kb) || bv)) return true;
  if (IsRealKind(kb) && av) return true;
  if (ka == tyInternal || kb == tyInternal) return true;
  if (IsUntypedPointer(a) && TakesUntypedPointer(b)) return true;
  if (IsUntypedPointer(b) && TakesUntypedPointer(a)) return true;
  bool as = IsStringKind(a), bs = IsStringKind(b);
  // Covers strings of different kinds and a string with a character array.
  if (as && bs) return true;
  if ((as && bv) || (bs && av)) return true;
  if ((ka == tyChar && bv) || (kb == tyChar && av)) return true;
  if (IsFileKind(ka) && IsFileKind(kb)) return true;
  // TVarData is recognised by its upper-case name alone, whichever unit declares it.
  auto isVarData = [](const TypeRecord *t) {
    return t->Kind == tyRecord && t->TypeIdent && NameText(t->TypeIdent->Name) == "TVARDATA";
  };
  if ((av && isVarData(b)) || (bv && isVarData(a))) return true;
  return false;
}

// Element names of an enumeration from its low value on.
std::vector<InternedName> EnumNames(const TypeRecord *t) {
  std::vector<InternedName> names;
  // High limits the walk to High + 1 names. The limit is needed because the constants of a
  // following enumeration would pass the test below as well: for three elements High is 2, and the
  // walk stops after the third name.
  for (IdentRecord *e = t->FirstElem; e && int64_t(names.size()) <= t->High; e = e->NextDecl) {
    if (e->Kind != tkConstant || e->Type == nullptr || e->Type->Kind != tyEnum) break;
    names.push_back(e->Name);
  }
  return names;
}

// The shorter list must be a contiguous part of the longer one.
bool EnumsCompatible(const TypeRecord *a, const TypeRecord *b) {
  // Types that share their first element come from the same declaration, so their names need no
  // comparison.
  if (a->FirstElem && a->FirstElem == b->FirstElem) return true;
  std::vector<InternedName> na = EnumNames(a), nb = EnumNames(b);
  const std::vector<InternedName> &longer = na.size() >= nb.size() ? na : nb;
  const std::vector<InternedName> &shorter = na.size() >= nb.size() ? nb : na;
  // Tries every offset at which the shorter list still fits. (B, C) matches (A, B, C, D) at offset
  // 1, while (A, C) matches nowhere. Lists of equal length are compared at offset 0 only, and an
  // empty list matches at once.
  for (size_t start = 0; start + shorter.size() <= longer.size(); ++start)
    if (std::equal(shorter.begin(), shorter.end(), longer.begin() + static_cast<ptrdiff_t>(start))) return true;
  return false;
}

// Compares structure: equal total size, then the same field names in the same order, with types of
// equal kind and size. Field types are not followed further, so a record that holds a pointer to
// itself does not lead back here.
bool RecordsCompatible(const TypeRecord *a, const TypeRecord *b) {
  if (a == b) return true;
  if (a->Size != b->Size || !a->Members || !b->Members) return false;
  IdentRecord *fa = a->Members->FirstDecl(), *fb = b->Members->FirstDecl();
  for (; fa && fb; fa = fa->NextDecl, fb = fb->NextDecl) {
    if (fa->Name != fb->Name || !fa->Type || !fb->Type) return false;
    if (fa->Type->Kind != fb->Type->Kind || fa->Type->Size != fb->Type->Size) return false;
  }
  // Both lists must end together; otherwise one record has extra fields.
  return fa == nullptr && fb == nullptr;
}

bool SameKindsCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag);

bool ArraysCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag) {
  // If either array is open, index types and total sizes are not compared and only the elements
  // count.
  bool open = a->Open || b->Open;
  if (!open) {
    if (!a->IndexType || !b->IndexType || a->IndexType->Kind != b->IndexType->Kind) return false;
    if (!TypesCompatible(a->IndexType, b->IndexType, diag)) return false;
  }
  // Stricter than plain compatibility: Integer and LongInt values mix freely, but an array of one
  // does not match an array of the other, since their elements differ in kind.
  if (!a->ElemType || !b->ElemType || a->ElemType->Kind != b->ElemType->Kind) return false;
  if (!TypesCompatible(a->ElemType, b->ElemType, diag)) return false;
  return open || a->Size == b->Size;
}

// Both types have the same kind here, so a procedure is never compared with a function. A missing
// Routine on either side skips the checks that need it.
bool ProcTypesCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag) {
  if (a->Routine && b->Routine && !ProcTypeParamsMatch(a->Routine, b->Routine)) return false;
  if (a->Kind == tyFuncType || a->Kind == tyMethodFunc) {
    const IdentRecord *ra = a->Routine, *rb = b->Routine;
    if (ra && rb) {
      if (!ra->Type || !rb->Type || !TypesCompatible(ra->Type, rb->Type, diag)) return false;
      // Where both result types were recorded by identifier, the names must agree too. Integer and
      // SmallInt have the same kind and pass the test above, but are refused here.
      const auto *ia = static_cast<const IdentRecord *>(ra->Aux), *ib = static_cast<const IdentRecord *>(rb->Aux);
      if (ia && ib && ia->Name != ib->Name) return false;
    }
  }
  return true;
}

bool SameKindsCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag) {
  switch (a->Kind) {
    case tyEnum: return EnumsCompatible(a, b);
    case tyPointer:
      // A pointer without a target, or whose target has no type yet, matches any pointer.
      if (a->Target && b->Target && a->Target->Type && b->Target->Type)
        return a->Target->Type == b->Target->Type || TypesCompatible(a->Target->Type, b->Target->Type, diag);
      return true;
    case tyArray: return ArraysCompatible(a, b, diag);
    case tyRecord: return RecordsCompatible(a, b);
    case tySet:
      // A set with no element type matches every set.
      if (!a->ElemType || !b->ElemType) return true;
      return TypesCompatible(a->ElemType, b->ElemType, diag);
    case tyProcType:
    case tyFuncType:
    case tyMethodProc:
    case tyMethodFunc: return ProcTypesCompatible(a, b, diag);
    // For the remaining kinds an equal kind is enough. Two classes pass here whatever their
    // ancestry; IsDescendantOf is the test for that.
    default: return true;
  }
}

// Relies on the order of ParamMode: pmVar, pmValue and pmConst are adjacent, so the range leaves
// out plain variables and fields. The result variable is excluded by address.
bool IsParameter(const IdentRecord *v, const IdentRecord *routine) {
  return v->Kind == tkVariable && v != routine->ResultVar && v->ProcFlags >= pmVar && v->ProcFlags <= pmConst;
}

// Starts with v itself, so a caller moves on by passing v->NextDecl. Returns null at the end of
// the list.
const IdentRecord *NextParam(const IdentRecord *v, const IdentRecord *routine) {
  while (v && !IsParameter(v, routine)) v = v->NextDecl;
  return v;
}

// Prefers the type identifier in Aux to the type's own TypeIdent, which keeps two names of one
// type apart. Returns null if neither is present.
InternedName ParamTypeName(const IdentRecord *v) {
  const auto *typeIdent = static_cast<const IdentRecord *>(v->Aux);
  if (!typeIdent && v->Type) typeIdent = v->Type->TypeIdent;
  return typeIdent ? typeIdent->Name : nullptr;
}

}  // namespace

// Compares parameters by position and type name; their own names do not matter. A routine without
// a local table counts as having no parameters.
bool ProcTypeParamsMatch(const IdentRecord *a, const IdentRecord *b) {
  const IdentRecord *pa = a->Locals.table ? NextParam(a->Locals.table->FirstDecl(), a) : nullptr;
  const IdentRecord *pb = b->Locals.table ? NextParam(b->Locals.table->FirstDecl(), b) : nullptr;
  for (; pa && pb; pa = NextParam(pa->NextDecl, a), pb = NextParam(pb->NextDecl, b)) {
    // Self pairs only with Self, and its type is not compared, so methods of different classes can
    // match.
    if (pa == a->SelfVar || pb == b->SelfVar) {
      if (pa == a->SelfVar && pb == b->SelfVar) continue;
      return false;
    }
    if (ParamTypeName(pa) != ParamTypeName(pb)) return false;
  }
  // One list may have run out before the other. A Self left over is accepted; any other parameter
  // left over means the counts differ.
  if (pa && pa != a->SelfVar) return false;
  if (pb && pb != b->SelfVar) return false;
  return true;
}

namespace {

// Accepts every variable, unlike NextParam, which takes parameters only.
const IdentRecord *NextVariable(const IdentRecord *v) {
  while (v && v->Kind != tkVariable) v = v->NextDecl;
  return v;
}

}  // namespace

// Checks two headers of one routine against each other. The first pair that differs decides the
// outcome, so at most one error is reported for each call.
void CompareParamLists(const IdentRecord *a, const IdentRecord *b, Diagnostics &diag) {
  const IdentRecord *pa = a->Locals.table ? NextVariable(a->Locals.table->FirstDecl()) : nullptr;
  const IdentRecord *pb = b->Locals.table ? NextVariable(b->Locals.table->FirstDecl()) : nullptr;
  for (; pa && pb; pa = NextVariable(pa->NextDecl), pb = NextVariable(pb->NextDecl)) {
    bool untyped = (pa->Type && pa->Type->Kind == tyInternal) || (pb->Type && pb->Type->Kind == tyInternal);
    std::string_view na = NameText(pa->Name), nb = NameText(pb->Name);
    // A name that starts with '?' matches any name.
    bool namesMatch = pa->Name == pb->Name || na.starts_with('?') || nb.starts_with('?');
    // An untyped parameter on either side is accepted without looking at its name or mode.
    // Otherwise name, type name and mode must all agree.
    if (untyped || (namesMatch && ParamTypeName(pa) == ParamTypeName(pb) && pa->ProcFlags == pb->ProcFlags)) continue;
    // Reached only when the two Self entries differ in some way; the comparison then ends without
    // an error. The !CLASSINFO entries below are treated alike.
    if (pa == a->SelfVar && pb == b->SelfVar) return;
    if (na == "!CLASSINFO" && nb == "!CLASSINFO") return;
    // The names differ but mode, kind and size agree, so the types themselves decide. CompareTypes
    // raises a fatal error if they are incompatible; otherwise the headers are accepted.
    if (pa->ProcFlags == pb->ProcFlags && pa->Type && pb->Type && pa->Type->Kind == pb->Type->Kind &&
        pa->Type->Size == pb->Type->Size) {
      CompareTypes(pa->Type, pb->Type, diag, kErrHeaderMismatch);
      return;
    }
    diag.CompileError(kErrHeaderMismatch);
    return;
  }
  // One header has more variables than the other.
  if (pa || pb) diag.CompileError(kErrHeaderMismatch);
}

// The type itself counts as its own descendant. The name must be in upper case, and a negative
// unitNo accepts any unit.
bool IsDescendantOf(const IdentRecord *typeIdent, std::string_view name, int unitNo) {
  for (const IdentRecord *t = typeIdent; t; t = t->Type ? t->Type->Ancestor : nullptr) {
    if (NameText(t->Name) == name && (unitNo < 0 || t->UnitNo == unitNo)) return true;
    if (!t->Type) break;
    // A class at the top of its chain counts as a descendant of TOBJECT even if its own name is
    // different; unitNo is not consulted in this case.
    if (!t->Type->Ancestor && t->Type->Kind == tyClass && name == "TOBJECT") return true;
  }
  return false;
}

bool TypesCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag) {
  // The lines below read both types, so they depend on FatalError not returning.
  if (!a || !b) diag.FatalError(kErrInternal256, "Illegal type in CompareTypes");
  if (a == b) return true;
  // Equal kinds never reach DifferentKindsCompatible, so its rules need not cover them.
  if (a->Kind != b->Kind) return DifferentKindsCompatible(a, b);
  return SameKindsCompatible(a, b, diag);
}

// Stops with the caller's error number, so each use can report the conflict in its own terms.
void CompareTypes(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag, int conflictError) {
  if (!TypesCompatible(a, b, diag)) diag.FatalError(conflictError);
}

}  // namespace tv
