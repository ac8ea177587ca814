// Identifier interning and the records the token reader enters literals
// into.
//
// Every name is interned once per compiled file, so that names are compared
// by address everywhere.  An interned name is a pointer to its stored text:
// zero-terminated for convenience, but the length stored in front of it is
// what counts, so texts with zero bytes (string literals with #0) are kept
// whole.
//
// The symbol tables (scope stack, EnterID, LookupIdent) build on these
// records; this header holds only what the token reader needs.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "support/memory.h"

namespace tv {

// Interned name: compare by address.  nullptr = no name.
using InternedName = const char *;

// The stored length of an interned name.
inline uint32_t NameLength(InternedName name) {
  uint32_t length;
  std::memcpy(&length, name - sizeof(uint32_t), sizeof length);
  return length;
}
inline std::string_view NameText(InternedName name) {
  return name ? std::string_view(name, NameLength(name)) : std::string_view();
}

// The names of one compiled file, stored in the compiler heap.  ResetNames
// must accompany every reset of that heap.
class NameTable {
 public:
  // Open addressing over a slot array that doubles whenever it is half
  // full; each slot keeps the hash and length beside the text, so a lookup
  // touches the text only to confirm a match.
  static constexpr size_t kInitialSlots = 4096;
  static constexpr size_t kBlockSlack = 4096;

  explicit NameTable(Arena &heap) : heap_(heap), slots_(kInitialSlots) {}

  // The interned pointer of `text` (any bytes, zero bytes included).
  InternedName Intern(std::string_view text);
  // The decimal text of a signed 32-bit value ("-" for negatives).
  InternedName InternInt(int32_t value);
  // Empties the table and forgets the string block.
  void ResetNames();

  static uint32_t Hash(std::string_view text);

 private:
  struct Slot {
    uint32_t hash;
    uint32_t length;
    const char *text;  // nullptr = free
  };
  char *StoreText(std::string_view text);
  void Grow();

  Arena &heap_;
  std::vector<Slot> slots_;  // host memory; the texts live in the heap
  size_t count_ = 0;
  char *block_ = nullptr;  // current string block
  size_t blockLeft_ = 0;
};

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
