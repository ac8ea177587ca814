// Type descriptors, the predefined types and standard identifiers, and the
// type compatibility check.
//
// A type is a TypeRecord in the compiler heap; a type identifier (an
// IdentRecord of kind 51 "TypDesc") points to it and it points back.  What
// the kind-dependent fields hold is tabled in README.md ("TypeRecord").
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/sema/ident_record.h"

namespace tv {

class SymbolTable;

enum TypeKind : int32_t {
  tyNone = 0,
  tyBoolean = 1,
  tyByteBool = 2,
  tyWordBool = 3,
  tyLongBool = 4,
  tyChar = 5,
  tyShortInt = 6,
  tyInteger = 7,  // Integer, SmallInt and the index ranges of strings
  tyLongInt = 8,
  tyByte = 9,
  tyWord = 10,
  tyLongWord = 11,
  tyEnum = 12,
  tyPointer = 13,
  tyArray = 14,
  tyShortString = 15,
  tyRecord = 16,
  tyFrame = 17,  // a routine's locals laid out like a record
  tySingle = 18,
  tyReal = 20,  // Real and Double
  tyExtended = 21,
  tyObject = 22,
  tyClass = 23,
  tySet = 24,
  tyInternal = 25,  // 4-byte type compatible with everything
  tyCString = 26,
  tyProcType = 27,
  tyFuncType = 28,
  tyMethodProc = 29,
  tyMethodFunc = 30,
  tyClassRef = 31,
  tyFile = 32,
  tyText = 33,
  tyAnsiString = 34,
  tyVariant = 35,
  tyComp = 36,
  tyCurrency = 37,
};

// One type.  Zeroed at creation.  Fields besides Kind/Size/TypeIdent are
// meaningful only for the kinds named beside them.
struct TypeRecord {
  int32_t Kind;
  int32_t Size;             // bytes; -1 while not yet known
  IdentRecord *TypeIdent;   // the identifier that names it
  uint8_t Managed;          // needs initialisation and finalisation
  uint8_t InfoDone;         // type information has been emitted
  uint8_t Open;             // array: open array (no index check)
  int32_t Low;              // ordinals, enumerations: low bound / first value
  int32_t High;             // ordinals: high bound; enumerations: count - 1
  TypeRecord *IndexType;    // array, string kinds: index range
  TypeRecord *ElemType;     // array, string kinds, set, file of T: element
  ScopeTable *Members;      // record, frame, object, class: member table
  IdentRecord *Target;      // pointer: target type identifier (nil: untyped)
  IdentRecord *ClassIdent;  // class reference: the class type identifier
  IdentRecord *Routine;     // procedural types: hidden routine identifier
  IdentRecord *FirstElem;   // enumeration: identifier of its low value
  IdentRecord *Ancestor;    // object, class: parent type identifier
};

// ---- kind classes ------------------------------------------------------
inline bool IsIntegerKind(int k) { return k >= tyShortInt && k <= tyLongWord; }
inline bool IsSignedKind(int k) { return k >= tyShortInt && k <= tyLongInt; }
inline bool IsUnsignedKind(int k) { return k >= tyByte && k <= tyLongWord; }
inline bool IsBooleanKind(int k) { return k >= tyBoolean && k <= tyLongBool; }
inline bool IsRealKind(int k) {
  return (k >= tySingle && k <= tyExtended) || k == tyComp || k == tyCurrency;
}
inline bool IsFloatKind(int k) { return k >= tySingle && k <= tyExtended; }
inline bool IsProcKind(int k) { return k >= tyProcType && k <= tyMethodFunc; }
inline bool IsFileKind(int k) { return k == tyFile || k == tyText; }
bool IsStringLike(const TypeRecord *t);  // 15, 26, 34, array of Char
bool IsOrdinal(const TypeRecord *t);     // integer, Char, enumeration, Boolean
bool IsCharArray(const TypeRecord *t);
// An array of Char meeting a ShortString, CString or AnsiString as a
// value: the string routines take no such source or destination, so the
// conversion is refused (comparisons and Write take arrays themselves).
bool CharArrayMeetsString(const TypeRecord *a, const TypeRecord *b);
// Values of an ordinal index type (enumerations: High + 1).
int64_t OrdinalCount(const TypeRecord *index);
// Elements of an array type (its index type's values).
inline int64_t ElementCountOf(const TypeRecord *array) {
  return array && array->IndexType ? OrdinalCount(array->IndexType) : 0;
}

// The predefined types of one compiled file, with their identifiers.
struct StdTypes {
  TypeRecord *shortInt, *integer, *smallInt, *longInt, *byte, *word, *longWord;
  TypeRecord *boolean, *byteBool, *wordBool, *longBool;
  TypeRecord *variant, *comp, *currency, *chr, *single, *real, *dbl, *extended;
  TypeRecord *pointer, *string, *ansiString, *cstring, *text, *file, *internal;
  TypeRecord *nilType;  // NIL's own untyped pointer type
  // Identifiers of the keyword types (not entered by name) and NIL.
  IdentRecord *stringIdent, *cstringIdent, *fileIdent, *nilIdent;
  // Integer types by size 1, 2, 4 (index = size; 0 and 3 are nil).
  TypeRecord *signedBySize[5];
  TypeRecord *unsignedBySize[5];

  TypeRecord *SignedOfSize(int size) const { return size >= 1 && size <= 4 ? signedBySize[size] : nullptr; }
  TypeRecord *UnsignedOfSize(int size) const { return size >= 1 && size <= 4 ? unsignedBySize[size] : nullptr; }
};

// Predefined type numbers (TypeId = kPredefinedTypeBase + number).
constexpr uint32_t kPredefinedTypeBase = 0xF0000000u;

// ---- constructors (NewTypeDesc and friends) -----------------------------
// When `owner` is given and has no type yet, it gets the new one.
TypeRecord *NewTypeDesc(Arena &heap, int32_t size, int32_t kind, IdentRecord *owner);
TypeRecord *NewRangeTypeDesc(Arena &heap, int32_t size, int32_t kind, int32_t high, int32_t low,
                             IdentRecord *owner);
TypeRecord *NewEnumTypeDesc(Arena &heap, IdentRecord *owner);
TypeRecord *NewPointerTypeDesc(Arena &heap, IdentRecord *target, IdentRecord *owner);
TypeRecord *NewArrayTypeDesc(Arena &heap, TypeRecord *index, TypeRecord *element, IdentRecord *owner);
TypeRecord *NewRecordTypeDesc(Arena &heap, IdentRecord *owner);

// Creates the predefined types and enters the standard identifiers into
// the top scope (the outermost one at the start of a file).
void InitPredefinedTypes(SymbolTable &symbols, StdTypes &std);
void InitStdIdents(SymbolTable &symbols, StdTypes &std);

// The standard routines and constants: name, kind (49, 50, 45), number.
struct StdIdentEntry {
  const char *name;
  int32_t kind;
  int32_t number;
};
constexpr int kStdIdentCount = 61;
extern const StdIdentEntry kStdIdents[kStdIdentCount];

// ---- compatibility ------------------------------------------------------
// The verdict of the compatibility rules: true when `b` may be used where
// `a` is expected.  Nil types are fatal error 256.
class Diagnostics;
bool TypesCompatible(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag);
// CompareTypes: as above, but an incompatible pair is a fatal error whose
// number is `conflictError` (19 "Type conflict" unless a caller compares
// method headings, 43).
void CompareTypes(const TypeRecord *a, const TypeRecord *b, Diagnostics &diag, int conflictError = 19);
// The parameter lists of two headings of one routine (a forward or
// interface heading and its implementation): a difference is the counted
// error 43 "Header does not match previous definition".
void CompareParamLists(const IdentRecord *a, const IdentRecord *b, Diagnostics &diag);
// True when the class or object type `typeIdent` is named `name` (and,
// unless `unitNo` is negative, comes from that unit) or descends from such
// a type; a class without ancestor descends from "TOBJECT".
bool IsDescendantOf(const IdentRecord *typeIdent, std::string_view name, int unitNo);
// The parameters of two procedural types' routines (by type identifier
// name, in declaration order; a surplus Self is ignored).
bool ProcTypeParamsMatch(const IdentRecord *a, const IdentRecord *b);

}  // namespace tv
