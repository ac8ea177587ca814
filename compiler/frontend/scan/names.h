// Identifier interning.
//
// Every name is interned once per compiled file, so that names are compared
// by address everywhere.  An interned name is a pointer to its stored text:
// zero-terminated for convenience, but the length stored in front of it is
// what counts, so texts with zero bytes (string literals with #0) are kept
// whole.
//
// The records that names are declared in (IdentRecord, ScopeTable) are in
// frontend/sema/ident_record.h.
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

}  // namespace tv
