// The record of every declared name and literal (IdentRecord) and the
// hash table of a scope (ScopeTable).  The token reader enters literals
// into IdentRecords; the symbol tables (scopes.h: scope stack, EnterID,
// LookupIdent) build on both.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/scan/names.h"

namespace tv {

struct TypeRecord;  // type descriptors come with the type system
struct ScopeTable;

// One declaration: identifiers of every kind, literals.  Zeroed at
// creation.  What each field holds depends on `Kind`:
//
// | Field         | literals (44, 45, 52, 125)                      | others            |
// |---------------|--------------------------------------------------|-------------------|
// | Name          | the literal's interned text (with its length)    | upper-case name   |
// | Level         | 2                                                | scopes at decl.   |
// | Type          | CHAR, array of CHAR, BYTE/WORD/LONGWORD, EXTENDED | its type          |
// | Serial        | the literal serial number                        | declaration no.   |
// | Value         | character code, integer value, extended bytes 0-3 | const value, offset, ... |
// | Value2        | extended bytes 4-7                               | second word       |
// | Locals.word   | extended bytes 8-9                               | scope table / size|
struct IdentRecord {
  int32_t Kind;                  // a TokenCode of identifier kinds
  InternedName Name;             // interned upper-case name
  IdentRecord *Owner;            // owner of the scope it was declared in
  int32_t Level;                 // scopes on the stack at declaration
  TypeRecord *Type;
  void *Aux;                     // type identifier named in the declaration, ...
  int32_t Serial;
  IdentRecord *NextDecl;         // next in declaration order
  IdentRecord *NextInBucket;
  uintptr_t UnitTypeIndex;       // unit-file type reference; shared-load node
  void *ClassInfo;               // member information of class members
  InternedName MixedName;        // as written in the declaration; nullptr = Name
  int32_t SavedKind;             // kind before it became 43; 185 = none
  uint8_t UnitNo;                // 0 = this file, else the used unit's number
  uint8_t Flags;                 // bit 0 interface, 1 referenced, 2 published, ...
  uint16_t Line;
  uint32_t TypeId;
  uint8_t UnitRef;
  uint32_t Value;
  uint32_t Value2;
  union {
    ScopeTable *table;           // routines, properties: their own scope
    uint32_t word;               // variables, temporaries: size; reals: bytes 8-9
  } Locals;
  uint32_t ProcFlags;
  IdentRecord *ResultVar;
  IdentRecord *SelfVar;
  uintptr_t Further[6];
};

// Flags bits used by the token reader.
constexpr uint8_t kIdentReferenced = 0x02;
constexpr int32_t kNoSavedKind = 185;

// A scope's hash table: slot 0 heads the link list of operator routines,
// slots 1..256 are buckets chosen by the interned name's address, slot 257
// the first and 258 the last identifier in declaration order.  Texts of
// equal length are stored at equal distances, so the address is mixed
// multiplicatively before its top byte picks the bucket.
struct ScopeTable {
  static constexpr size_t kSlots = 259;
  static constexpr size_t kFirstDecl = 257;
  static constexpr size_t kLastDecl = 258;
  void *slot[kSlots];

  static size_t Bucket(InternedName name) {
    uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
    return ((low * 2654435761u) >> 24) + 1;
  }
  // The entry of `name` in this table, or nullptr.
  IdentRecord *Find(InternedName name) const;
  // Puts `ident` at the head of its bucket and at the end of the
  // declaration order.
  void Enter(IdentRecord *ident);
  IdentRecord *FirstDecl() const { return static_cast<IdentRecord *>(slot[kFirstDecl]); }
};

}  // namespace tv
